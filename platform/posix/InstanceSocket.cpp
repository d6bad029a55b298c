#include "platform/posix/InstanceSocket.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace qvr {
namespace {

// The address for path; false when it does not fit the system's limit.
bool AddressOf(const std::string& path, sockaddr_un& address) {
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

// Waits until fd is ready for events or waitMs have passed; false on the time running out.
bool WaitFor(int fd, short events, int waitMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              end - std::chrono::steady_clock::now())
                              .count();
        pollfd one{fd, events, 0};
        const int ready = ::poll(&one, 1, static_cast<int>(std::max<long long>(left, 0)));
        if (ready > 0) {
            return true;
        }
        if (ready == 0 || errno != EINTR) {
            return false;
        }
    }
}

// Writes all of text without blocking past waitMs; false when it could not.
bool SendAll(int fd, std::string_view text, int waitMs) {
    while (!text.empty()) {
        const ssize_t n = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
        if (n > 0) {
            text.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) &&
                   WaitFor(fd, POLLOUT, waitMs)) {
            continue;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

bool AskRunningCopy(const std::string& path, int waitMs) {
    sockaddr_un address;
    if (!AddressOf(path, address)) {
        return false;
    }
    const FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!socket.Valid()) {
        return false;
    }
    const int connected =
        ::connect(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    if (connected != 0) {
        // A listener whose queue is full takes a moment; anything else means nobody listens.
        if ((errno != EINPROGRESS && errno != EAGAIN) || !WaitFor(socket.Get(), POLLOUT, waitMs)) {
            return false;
        }
        int error = 0;
        socklen_t length = sizeof error;
        if (::getsockopt(socket.Get(), SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
            return false;
        }
    }
    if (!SendAll(socket.Get(), kRaiseRequest, waitMs)) {
        return false;
    }
    // A copy that accepted the request answers; one that hangs still holds the settings file,
    // so a connection alone counts as running.
    if (WaitFor(socket.Get(), POLLIN, waitMs)) {
        char answer[8];
        (void)::recv(socket.Get(), answer, sizeof answer, 0);
    }
    return true;
}

bool InstanceListener::BindAndListen() {
    sockaddr_un address;
    if (!AddressOf(path_, address)) {
        return false;
    }
    socket_ = FileDescriptor(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!socket_.Valid()) {
        return false;
    }
    // The folder is the user's and closed to others; the socket itself is the user's alone too.
    const mode_t previous = ::umask(0077);
    const int bound =
        ::bind(socket_.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::umask(previous);
    if (bound != 0 || ::listen(socket_.Get(), 8) != 0) {
        socket_.Close();
        return false;
    }
    return true;
}

InstanceListener::Outcome InstanceListener::Listen(const std::string& path, int waitMs) {
    path_ = path;
    if (BindAndListen()) {
        return Outcome::Listening;
    }
    if (errno != EADDRINUSE) {
        path_.clear();
        return Outcome::Failed;
    }
    // Nobody answered before this was called, so a socket left there is a dead copy's; a copy
    // starting at this very moment would answer now or have taken the name first.
    if (AskRunningCopy(path, waitMs)) {
        path_.clear();
        return Outcome::Taken;
    }
    struct stat info {};
    // Only a socket is cleared: anything else at the name is left alone, and the guard is off.
    if (::lstat(path.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode) ||
        ::unlink(path.c_str()) != 0 || !BindAndListen()) {
        path_.clear();
        return Outcome::Failed;
    }
    return Outcome::Listening;
}

InstanceListener::~InstanceListener() {
    if (socket_.Valid() && !path_.empty()) {
        ::unlink(path_.c_str());
    }
}

int InstanceListener::AnswerWaitingRequests(int waitMs) {
    int answered = 0;
    for (;;) {
        const FileDescriptor client(
            ::accept4(socket_.Get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
        if (!client.Valid()) {
            return answered;
        }
        // A later copy sends its request as soon as it is connected; one that sends nothing,
        // or something else, is dropped after waitMs.
        std::string received;
        while (received.find('\n') == std::string::npos && received.size() <= 64 &&
               WaitFor(client.Get(), POLLIN, waitMs)) {
            char buffer[64];
            const ssize_t n = ::recv(client.Get(), buffer, sizeof buffer, 0);
            if (n <= 0 && !(n < 0 && (errno == EINTR || errno == EAGAIN))) {
                break;
            }
            received.append(buffer, static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
        }
        if (received.find('\n') != std::string::npos) {
            (void)SendAll(client.Get(), kRaisedAnswer, waitMs);
            ++answered;
        }
    }
}

} // namespace qvr
