// Bookmarks, highlights and notes are on disk the moment their command returns, a note even
// before its dialog is hidden: the program is killed (SIGKILL) right then, and the files are
// read afresh.

#include "personal/RecordKinds.h"
#include "platform/posix/PosixFileSystem.h"
#include "tests/gui/NavigationBook.h"
#include "textengine/AnnotationRecords.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace qvr::test {
namespace {

// Runs the child on folder with the command; true once it said "done" and was killed.
bool RunAndKillAfterCommand(const std::string& folder, const char* command) {
    // The pipe carries the child's standard output back, which is how the test learns that the
    // command has returned.
    int out[2];
    if (::pipe(out) != 0) {
        return false;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::execl(QVR_KILL_CHILD, QVR_KILL_CHILD, folder.c_str(), command, nullptr);
        ::_exit(127);
    }
    ::close(out[1]);
    std::string said;
    char buffer[64];
    ssize_t got = 0;
    // One read may bring only part of the word, so the pieces are gathered. With the parent's
    // write end closed, a child that exits early ends the loop with a read of 0.
    while (said.find("done\n") == std::string::npos &&
           (got = ::read(out[0], buffer, sizeof buffer)) > 0) {
        said.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(out[0]);
    const bool done = said.find("done\n") != std::string::npos;
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child that left by itself, for instance with code 4, has an exit status and not a signal,
    // so it counts as a failure even if the kill was sent.
    return done && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// The cases share one book folder and run in order, so each child starts over the files the killed
// one before it left behind.
TEST(NavigationKill, EachCommandSurvivesAKillRightAfterIt) {
    NavigationBook book;
    struct Case {
        const char* command;
        std::function<void()> check;
    };
    const auto userDat = [&book] { return book.folder.Read("USER.DAT"); };
    const Case cases[] = {
        {"bookmark",
         [&book] {
             // A new ProfileFile reads the settings from disk, with nothing carried over from the
             // killed process.
             PosixFileSystem files;
             ProfileFile settings(files, book.folder.File("QUILLORY.INI"));
             EXPECT_EQ(settings.ReadText("Bookmarks", "number"), "1");
             // The stored number is decimal: 0x3000D is 196621, so the entry reads "196621,Acne".
             EXPECT_EQ(settings.ReadText("Bookmarks", "book1"), std::to_string(0x3000D) + ",Acne");
         }},
        {"highlight",
         [&] { EXPECT_NE(userDat().find(PersonalKey('D', 14, 2)), std::string::npos); }},
        {"note",
         [&] {
             // Both the anchor table and the text record have to be there, and the typed words
             // too, since a key alone would not prove the note's content.
             const std::string bytes = userDat();
             EXPECT_NE(bytes.find(PersonalKey('D', 14, 1)), std::string::npos);
             EXPECT_NE(bytes.find(PersonalKey('N', 14, 1)), std::string::npos);
             EXPECT_NE(bytes.find("Ask about the cream"), std::string::npos);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // The files mean nothing if the child never finished its command, so a failure here ends
        // the test before the check.
        ASSERT_TRUE(RunAndKillAfterCommand(book.folder.Path(), c.command));
        c.check();
    }
}

// OK stores the note before it closes the dialog: killed at the moment the dialog is hidden,
// before OK has returned, the program has the note and its table on disk.
TEST(NavigationKill, ANoteSurvivesAKillAsItsDialogIsHidden) {
    NavigationBook book;
    ASSERT_TRUE(RunAndKillAfterCommand(book.folder.Path(), "note-at-hide"));
    const std::string bytes = book.folder.Read("USER.DAT");
    EXPECT_NE(bytes.find(PersonalKey('D', 14, 1)), std::string::npos);
    EXPECT_NE(bytes.find(PersonalKey('N', 14, 1)), std::string::npos);
    EXPECT_NE(bytes.find("Ask about the cream"), std::string::npos);
}

} // namespace
} // namespace qvr::test
