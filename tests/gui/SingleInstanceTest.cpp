// One copy at a time: a second claim on the same settings file reaches the first copy, which
// comes to the front; a socket left by a dead copy is taken over.

#include "shell/ui/SingleInstance.h"
#include "tests/support/TempFolder.h"

#include <QTest>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace qvr {
namespace {

TEST(SingleInstance, SecondClaimRaisesTheFirst) {
    test::TempFolder folder;
    const QString path = QString::fromStdString(folder.File("instance"));
    CSingleInstance first(path);
    int raised = 0;
    first.OnRaise([&] { ++raised; });
    ASSERT_EQ(first.Claim(), CSingleInstance::Outcome::First);
    // The second copy waits for an answer that the first gives from its event loop; a thread
    // would be needed to answer while this one blocks, so the second copy runs in a child.
    const pid_t child = ::fork();
    if (child == 0) {
        CSingleInstance second(path);
        ::_exit(second.Claim() == CSingleInstance::Outcome::OtherRaised ? 0 : 1);
    }
    ASSERT_GT(child, 0);
    QTRY_COMPARE_WITH_TIMEOUT(raised, 1, 5000);
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(SingleInstance, SocketOfADeadCopyIsTakenOver) {
    test::TempFolder folder;
    const std::string file = folder.File("instance");
    // A bound socket nobody listens on, as a killed copy leaves it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", file.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    CSingleInstance copy(QString::fromStdString(file));
    EXPECT_EQ(copy.Claim(), CSingleInstance::Outcome::First);
}

TEST(SingleInstance, SocketPathDependsOnTheSettingsFile) {
    test::TempFolder runtime; // the user's own, closed to others
    QString folder = QString::fromStdString(runtime.Path());
    folder.chop(1); // its trailing slash
    qputenv("XDG_RUNTIME_DIR", folder.toUtf8());
    const QString a = InstanceSocketPath(QStringLiteral("/a/QUILLORY.INI"));
    EXPECT_TRUE(a.startsWith(folder + QStringLiteral("/quillory-"))) << a.toStdString();
    EXPECT_NE(a, InstanceSocketPath(QStringLiteral("/b/QUILLORY.INI")));
    EXPECT_EQ(a, InstanceSocketPath(QStringLiteral("/a/QUILLORY.INI")));
    qunsetenv("XDG_RUNTIME_DIR");
}

} // namespace
} // namespace qvr
