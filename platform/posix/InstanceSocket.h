#pragma once
// The single-copy guard's socket, on plain Unix-domain sockets: the first copy listens at the
// path (InstanceSocketPath.h says where and why it is private); a later start connects, asks it
// to come to the front and waits a moment for its answer. No socket library is needed for it.

#include "platform/posix/FileDescriptor.h"

#include <string>

namespace qvr {

inline constexpr char kRaiseRequest[] = "raise\n";
inline constexpr char kRaisedAnswer[] = "ok\n";

// Connects to a copy listening at path and asks it to come to the front. True when a copy
// answered the connection (even if no answer came in waitMs: a copy that hangs still holds the
// settings file); false when nobody listens there.
bool AskRunningCopy(const std::string& path, int waitMs);

// A listening socket at a path, non-blocking; the socket file is removed with it.
class InstanceListener {
public:
    enum class Outcome { Listening, Taken, Failed };

    // Binds and listens at path. A socket file left by a copy that is gone (nobody answers on
    // it) is removed and the name taken; Taken when a copy answers there after all.
    Outcome Listen(const std::string& path, int waitMs);
    ~InstanceListener();

    int Fd() const { return socket_.Get(); }
    // Takes each waiting connection and answers its request; the number answered. Called when
    // the socket reads as ready; waits at most waitMs for each connection's request.
    int AnswerWaitingRequests(int waitMs);

private:
    bool BindAndListen();

    std::string path_; // removed at the end; empty when not listening
    FileDescriptor socket_;
};

} // namespace qvr
