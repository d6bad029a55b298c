/*
 * These tests play both ends of the socket by which a later copy of the program finds the running
 * one. The listener answers only while AnswerWaitingRequests is being called, so a test that
 * expects an answer asks from a second thread and serves the listener on its own. The others cover
 * the cases without an answer: nobody listening, a name already taken on disk, and a client that
 * never completes its request.
 */
#include "platform/posix/InstanceSocket.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace qvr {
namespace {

using Clock = std::chrono::steady_clock;

// Answers on listener until asked stops waiting; the number of requests answered.
int AnswerWhile(InstanceListener& listener, std::future<bool>& asked) {
    int answered = 0;
    // A wait of zero only looks at the state. The future must come from std::launch::async: a
    // deferred one never becomes ready, and the loop would not end.
    while (asked.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
        // The 20 ms limit lets the loop notice soon that the asker has finished, even when no
        // further connection arrives.
        pollfd one{listener.Fd(), POLLIN, 0};
        if (::poll(&one, 1, 20) > 0) {
            answered += listener.AnswerWaitingRequests(200);
        }
    }
    return answered;
}

TEST(InstanceSocketTest, ALaterCopyAsksTheListeningOneAndIsAnswered) {
    test::TempFolder folder;
    const std::string path = folder.File("quillory-key");
    InstanceListener listener;
    ASSERT_EQ(listener.Listen(path, 500), InstanceListener::Outcome::Listening);
    struct stat info {};
    ASSERT_EQ(::lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 077, 0u) << "the socket is the user's alone";

    // The second round shows that the listener still serves after its first answer.
    for (int copy = 0; copy < 2; ++copy) {
        std::future<bool> asked =
            std::async(std::launch::async, [&] { return AskRunningCopy(path, 1500); });
        EXPECT_EQ(AnswerWhile(listener, asked), 1);
        EXPECT_TRUE(asked.get());
    }
}

TEST(InstanceSocketTest, NobodyListeningIsToldAtOnce) {
    test::TempFolder folder;
    const auto start = Clock::now();
    EXPECT_FALSE(AskRunningCopy(folder.File("none"), 1500));
    // 200 characters do not fit in sun_path, which holds 108 bytes on Linux, so no such address
    // can be formed.
    EXPECT_FALSE(AskRunningCopy(folder.File(std::string(200, 'x')), 1500)) << "too long a name";
    // Both calls together must take less than 500 ms although each may wait 1500, so neither may
    // sit out its limit.
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500));
}

TEST(InstanceSocketTest, ASocketLeftByADeadCopyIsTakenOverButNothingElse) {
    test::TempFolder folder;
    const std::string path = folder.File("quillory-key");
    {
        // Bound, never listened on, as a killed copy leaves it.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
        // bind creates the name on disk and closing the descriptor does not remove it.
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
    }
    {
        // The inner block destroys the listener before the check that its socket is gone.
        InstanceListener listener;
        EXPECT_EQ(listener.Listen(path, 500), InstanceListener::Outcome::Listening);
    }
    EXPECT_NE(::access(path.c_str(), F_OK), 0) << "the listener removes its socket";

    folder.Write("quillory-key", "a file of the user's");
    InstanceListener refused;
    EXPECT_EQ(refused.Listen(path, 500), InstanceListener::Outcome::Failed);
    EXPECT_EQ(::access(path.c_str(), F_OK), 0) << "a file that is no socket stays";
}

TEST(InstanceSocketTest, AConnectionThatSendsNoRequestIsDroppedWithoutAnAnswer) {
    test::TempFolder folder;
    const std::string path = folder.File("quillory-key");
    InstanceListener listener;
    ASSERT_EQ(listener.Listen(path, 500), InstanceListener::Outcome::Listening);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    // The kernel queues the connection on the listening socket, so connect returns before anyone
    // accepts it and one thread can play both sides.
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The descriptor stays open during the call below, so the listener sees neither a whole line
    // nor an end of input and has to give up on time.
    ASSERT_EQ(::send(fd, "hello", 5, 0), 5); // no line end
    const auto start = Clock::now();
    EXPECT_EQ(listener.AnswerWaitingRequests(100), 0);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1000));
    ::close(fd);
}

} // namespace
} // namespace qvr
