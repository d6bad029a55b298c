/*
 * Forks a child that writes counts to a pipe, waits the given delay, kills it and reaps it, then
 * reads what it left behind. The parent closes its own writing end first; otherwise its final read
 * would never see the end of the pipe.
 */
#include "tests/support/KilledChild.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace qvr::test {

KilledChild RunAndKill(const std::function<void(int reportFd)>& child, unsigned delayMicroseconds) {
    KilledChild result;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        return result;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return result;
    }
    if (pid == 0) {
        ::close(pipeFds[0]);
        child(pipeFds[1]);
        ::_exit(0);
    }
    result.forked = true;
    ::close(pipeFds[1]);
    ::usleep(delayMicroseconds);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &result.status, 0);
    result.killed = WIFSIGNALED(result.status);
    std::uint32_t count = 0;
    // The counts have waited in the pipe, and each overwrites the one before, so the last complete
    // one remains. With none, reported stays 0.
    while (::read(pipeFds[0], &count, sizeof count) == sizeof count) {
        result.reported = count;
    }
    ::close(pipeFds[0]);
    return result;
}

void ReportProgress(int reportFd, std::uint32_t count) {
    // A parent that is gone cannot kill its child: the child ends instead of running on.
    if (::write(reportFd, &count, sizeof count) != sizeof count) {
        ::_exit(5);
    }
}

} // namespace qvr::test
