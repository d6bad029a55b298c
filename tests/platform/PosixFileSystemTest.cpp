/*
 * These tests pin down how ReplaceAtomically swaps a file's contents: the new text goes into a
 * temporary beside the target, which is then renamed over it. Most work on real files, links and
 * modes in temporary folders and compare the whole folder afterwards, so that a leftover temporary
 * shows. Where the system cannot easily be brought into a state, they swap entries in the table
 * from ActivePosixCalls; the process shares that table, so each such test has to put it back. The
 * last test feeds made-up owners and modes straight to LinkIsTrusted, the rule about which links
 * may be followed.
 */
#include "platform/posix/PosixFileSystem.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include "platform/posix/LinkWalk.h"
#include "platform/posix/PosixCalls.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qvr {
namespace {

// A process number that was just in use and is now free.
pid_t GonePid() {
    // _exit ends the child without running the test program's exit handlers or flushing its copied
    // output buffers. The parent must then wait for it, since an ended child keeps its process
    // number until it is collected.
    const pid_t child = ::fork();
    if (child == 0) {
        _exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

// A sorted set makes the comparison independent of the order in which the system lists the folder.
std::set<std::string> Names(const test::TempFolder& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// The result only points into text, so the characters must outlive its use; the callers pass
// literals or a named string.
std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

mode_t ModeOf(const std::string& path) {
    // lstat describes a link itself and not its target, which the S_ISLNK checks below rely on. If
    // it fails, the test is marked failed and the mode returned is 0.
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode;
}

TEST(PosixFileSystemTest, AReplaceClearsTemporariesOfWritersThatAreGone) {
    test::TempFolder folder;
    const std::string gonePid = std::to_string(GonePid());
    // The parent process is alive throughout the test, so its number stands for a writer still at
    // work.
    const std::string running = "S.INI.tmp" + std::to_string(::getppid()) + ".0123abcd";
    const std::string otherFile = "T.INI.tmp" + gonePid + ".0123abcd";
    const std::string runningOld = "S.INI.tmp" + std::to_string(::getppid());
    // Of these seven names only the two that join S.INI to the ended process may go, one with and
    // one without the part after the dot. The others have a live writer, belong to T.INI, or have
    // no plain number after ".tmp".
    for (const std::string& name :
         {"S.INI.tmp" + gonePid + ".0123abcd", "S.INI.tmp" + gonePid, running, runningOld,
          otherFile, std::string("S.INI.tmpx"), std::string("S.INI.tmp12ab")}) {
        folder.Write(name, "half a settings file");
    }
    PosixFileSystem files;
    const std::string text = "[OPTIONS]\nwelcome=0\n";
    ASSERT_TRUE(files.ReplaceAtomically(folder.File("S.INI"), Bytes(text)));
    EXPECT_EQ(folder.Read("S.INI"), text);
    EXPECT_EQ(Names(folder), (std::set<std::string>{"S.INI", running, runningOld, otherFile,
                                                    "S.INI.tmpx", "S.INI.tmp12ab"}));
}

// Another account that can write the folder plants links where the temporary may be made.
TEST(PosixFileSystemTest, LinksPlantedAtTheTemporaryNamesAreNeverFollowed) {
    test::TempFolder folder;
    folder.Write("victim", "the user's own file\n");
    const std::string path = folder.File("S.INI");
    // A process number of 500 gives links from tmp498 to tmp508, among them the one with this
    // process's own number.
    for (int pid = ::getpid() - 2; pid <= ::getpid() + 8; ++pid) {
        const std::string stem = path + ".tmp" + std::to_string(pid);
        ASSERT_EQ(::symlink(folder.File("victim").c_str(), stem.c_str()), 0);
    }
    PosixFileSystem files;
    ASSERT_TRUE(files.ReplaceAtomically(path, Bytes("[OPTIONS]\nwelcome=0\n")));
    // Had any link been written through, the new text would stand in this file.
    EXPECT_EQ(folder.Read("victim"), "the user's own file\n");
    EXPECT_EQ(folder.Read("S.INI"), "[OPTIONS]\nwelcome=0\n");
}

// Every create of a temporary is exclusive and refuses links; a name that is taken is skipped.
TEST(PosixFileSystemTest, TheTemporaryIsCreatedExclusivelyUnderAFreshNameEachTry) {
    // The table holds plain function pointers, so the lambda below can capture nothing and has to
    // record into statics. They are cleared because they would keep their contents if the test ran
    // again in the same process.
    static std::vector<std::string> names;
    static std::vector<int> flags;
    names.clear();
    flags.clear();
    PosixCalls& calls = ActivePosixCalls();
    const PosixCalls saved = calls;
    calls.openat = [](int folder, const char* name, int openFlags, mode_t mode) {
        // The name is recorded before the size is tested, so tries one and two fail with EEXIST
        // and the third goes to the real call.
        names.push_back(name);
        flags.push_back(openFlags);
        if (names.size() <= 2) {
            errno = EEXIST; // as if someone had planted these two names
            return -1;
        }
        return RealPosixCalls().openat(folder, name, openFlags, mode);
    };
    test::TempFolder folder;
    PosixFileSystem files;
    const bool written = files.ReplaceAtomically(folder.File("S.INI"), Bytes("a=1\n"));
    // The table is restored before the first ASSERT, because a failing one returns at once and
    // would leave the fake call to later tests.
    calls = saved;
    ASSERT_TRUE(written);
    // Two refusals and one success make three; a further openat through the table would break this
    // count too.
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 3u);
    const std::string stem = "S.INI.tmp" + std::to_string(::getpid()) + ".";
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_TRUE(names[i].starts_with(stem)) << names[i];
        EXPECT_GE(names[i].size(), stem.size() + 16) << names[i];
        // Comparing with the whole mask demands all three flags on each try; a test for a nonzero
        // result would pass with one.
        EXPECT_EQ(flags[i] & (O_CREAT | O_EXCL | O_NOFOLLOW), O_CREAT | O_EXCL | O_NOFOLLOW);
    }
    EXPECT_EQ(folder.Read("S.INI"), "a=1\n");
}

TEST(PosixFileSystemTest, TheReplacedFileIsPrivateOrKeepsItsModeWithoutWriteForOthers) {
    struct Case {
        const char* label;
        std::optional<mode_t> before; // nothing: the file does not exist yet
        mode_t after;
    };
    // An existing mode loses the write bits of group and others, that is 022: 0666 becomes 0644
    // and 0660 becomes 0640, while 0200 has none to lose. A new file gets 0600.
    const Case cases[] = {
        {"new file", std::nullopt, 0600}, {"private", 0600, 0600},
        {"readable by all", 0644, 0644},  {"writable by all", 0666, 0644},
        {"group writable", 0660, 0640},   {"owner write only", 0200, 0200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        test::TempFolder folder;
        const std::string path = folder.File("S.INI");
        if (c.before) {
            folder.Write("S.INI", "old\n");
            // chmod sets the mode exactly, whereas the mode given at creation would be cut by the
            // umask.
            ASSERT_EQ(::chmod(path.c_str(), *c.before), 0);
        }
        PosixFileSystem files;
        ASSERT_TRUE(files.ReplaceAtomically(path, Bytes("new\n")));
        EXPECT_EQ(ModeOf(path) & 07777, c.after);
    }
    test::TempFolder folder;
    // The constructor's argument takes the place of 0600 as the mode of a file that did not exist
    // before.
    PosixFileSystem shared(0644);
    ASSERT_TRUE(shared.ReplaceAtomically(folder.File("BOOK.MED"), Bytes("b")));
    EXPECT_EQ(ModeOf(folder.File("BOOK.MED")) & 07777, 0644u);
}

TEST(PosixFileSystemTest, AReadOnlyFileOrOneThatIsNoRegularFileIsNotReplaced) {
    test::TempFolder folder;
    const std::string readOnly = folder.File("RO.INI");
    folder.Write("RO.INI", "[OPTIONS]\nwelcome=1\n");
    // A rename needs write permission on the folder only, so the system itself would let a
    // read-only file be replaced; the refusal has to come from a check of its mode.
    ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
    const std::string fifo = folder.File("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    const std::string toFifo = folder.File("LINKED.INI");
    // The link itself is ordinary, so the refusal must rest on what it leads to.
    ASSERT_EQ(::symlink(fifo.c_str(), toFifo.c_str()), 0);
    ASSERT_EQ(::mkdir(folder.File("DIR.INI").c_str(), 0700), 0);

    PosixFileSystem files;
    for (const std::string& path : {readOnly, toFifo, folder.File("DIR.INI")}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(files.ReplaceAtomically(path, Bytes("[OPTIONS]\nwelcome=0\n")));
    }
    EXPECT_EQ(folder.Read("RO.INI"), "[OPTIONS]\nwelcome=1\n");
    EXPECT_EQ(ModeOf(readOnly) & 07777, 0444u);
    EXPECT_TRUE(S_ISFIFO(ModeOf(fifo)));
    EXPECT_TRUE(S_ISLNK(ModeOf(toFifo)));
    // The refused replaces must leave no temporary behind either.
    EXPECT_EQ(Names(folder), (std::set<std::string>{"RO.INI", "fifo", "LINKED.INI", "DIR.INI"}));
}

// A settings file kept elsewhere and linked in: the link stays, its target gets the new text,
// and the temporary is made beside the target, where the rename can reach it.
TEST(PosixFileSystemTest, ALinkedFileIsWrittenAtItsTarget) {
    test::TempFolder here;
    test::TempFolder there;
    there.Write("REAL.INI", "old\n");
    ASSERT_EQ(::chmod(there.File("REAL.INI").c_str(), 0640), 0);
    // A relative link, resolved from the link's own folder.
    const std::string relative =
        "../" + std::filesystem::path(there.Path()).parent_path().filename().string() + "/REAL.INI";
    // S.INI leads to hop by a full path, and hop leads on by a relative one. That works because
    // the two temporary folders lie side by side.
    ASSERT_EQ(::symlink(relative.c_str(), here.File("hop").c_str()), 0);
    ASSERT_EQ(::symlink(here.File("hop").c_str(), here.File("S.INI").c_str()), 0);
    // NEW.INI does not exist yet, so the replace has to create the link's target and not put a
    // file in place of the link.
    ASSERT_EQ(::symlink(here.File("NEW.INI").c_str(), here.File("DANGLING.INI").c_str()), 0);

    PosixFileSystem files;
    ASSERT_TRUE(files.ReplaceAtomically(here.File("S.INI"), Bytes("new\n")));
    EXPECT_TRUE(S_ISLNK(ModeOf(here.File("S.INI"))));
    EXPECT_TRUE(S_ISLNK(ModeOf(here.File("hop"))));
    EXPECT_EQ(there.Read("REAL.INI"), "new\n");
    // The mode comes from the target, 0640, and not from the link or the default for new files.
    EXPECT_EQ(ModeOf(there.File("REAL.INI")) & 07777, 0640u);
    EXPECT_EQ(Names(there), std::set<std::string>{"REAL.INI"});

    ASSERT_TRUE(files.ReplaceAtomically(here.File("DANGLING.INI"), Bytes("made\n")));
    EXPECT_TRUE(S_ISLNK(ModeOf(here.File("DANGLING.INI"))));
    EXPECT_EQ(here.Read("NEW.INI"), "made\n");

    // Two links that name each other have no end, so the walk must give up and report failure.
    ASSERT_EQ(::symlink(here.File("LOOP2").c_str(), here.File("LOOP1").c_str()), 0);
    ASSERT_EQ(::symlink(here.File("LOOP1").c_str(), here.File("LOOP2").c_str()), 0);
    EXPECT_FALSE(files.ReplaceAtomically(here.File("LOOP1"), Bytes("x")));
}

// Makes path (a link or a folder) another account's. Run as root, the test chowns it to an
// account that is not the user; otherwise it pretends, through the calls table, to be an account
// that owns none of the test's files.
class AnotherAccount {
public:
    static constexpr uid_t kOther = 65534;
    // Restoring in the destructor also covers a test that a failed ASSERT leaves early.
    ~AnotherAccount() { ActivePosixCalls().geteuid = RealPosixCalls().geteuid; }
    void Owns(const std::string& path) {
        if (::geteuid() == 0) {
            // lchown changes the link itself; chown would follow it and give away the file it
            // points to.
            ASSERT_EQ(::lchown(path.c_str(), kOther, kOther), 0) << path;
        } else {
            // The pretence does not single out path: from here on the user differs from the owner
            // of every file the test made. The lambda calls the system's geteuid and not the
            // table's entry, which would call itself.
            ActivePosixCalls().geteuid = [] { return ::geteuid() + 1; };
        }
    }
};

// A shared folder without the sticky bit: whoever may write it can swap any link in it.
TEST(PosixFileSystemTest, ALinkAnotherAccountCouldHaveMadeIsNeverWrittenThrough) {
    enum class Plant { TheirLinkInShared, MyLinkInShared, TheirLinkInMine, SecondHop, Folder };
    const struct {
        const char* label;
        Plant plant;
    } cases[] = {
        {"another account's link in a shared folder", Plant::TheirLinkInShared},
        {"the user's own link, but in a folder others may write", Plant::MyLinkInShared},
        {"another account's link in the user's own folder", Plant::TheirLinkInMine},
        {"a trusted link whose next hop sits in a shared folder", Plant::SecondHop},
        {"a folder on the way that is a link in a shared folder", Plant::Folder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        test::TempFolder home;
        home.Write(".profile", "the user's start-up file\n");
        const std::string victim = home.File(".profile");
        const std::string shared = home.File("shared");
        const std::string mine = home.File("mine");
        ASSERT_EQ(::mkdir(shared.c_str(), 0700), 0);
        // mkdir's mode is subject to the umask, so the open mode is set in a second step.
        ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);
        ASSERT_EQ(::mkdir(mine.c_str(), 0700), 0);
        // It lives until the end of the round, so a pretended account still holds during the
        // replace below and is gone before the next case.
        AnotherAccount other;
        std::string path = shared + "/QUILLORY.INI";
        switch (c.plant) {
        case Plant::TheirLinkInShared:
        case Plant::MyLinkInShared:
            ASSERT_EQ(::symlink(victim.c_str(), path.c_str()), 0);
            // In the other case link and folder both belong to the user, and only the folder's
            // 0777 is left as a reason to refuse.
            if (c.plant == Plant::TheirLinkInShared) {
                other.Owns(path);
            }
            break;
        case Plant::TheirLinkInMine:
            path = mine + "/QUILLORY.INI";
            ASSERT_EQ(::symlink(victim.c_str(), path.c_str()), 0);
            other.Owns(path);
            break;
        case Plant::SecondHop:
            path = mine + "/QUILLORY.INI";
            // The first link passes, being the user's in a folder with mode 0700, so each hop has
            // to be judged where it lies.
            ASSERT_EQ(::symlink((shared + "/hop").c_str(), path.c_str()), 0);
            ASSERT_EQ(::symlink(victim.c_str(), (shared + "/hop").c_str()), 0);
            break;
        case Plant::Folder:
            // Here the last part of the path is a regular file and the link is a folder before it,
            // so looking at the final name alone would miss it.
            ASSERT_EQ(::symlink(home.Path().c_str(), (shared + "/dir").c_str()), 0);
            path = shared + "/dir/.profile";
            break;
        }
        PosixFileSystem files;
        std::vector<std::string> refused;
        files.OnUntrustedLink([&refused](const std::string& at) { refused.push_back(at); });
        EXPECT_FALSE(files.ReplaceAtomically(path, Bytes("[DOCUMENT1]\nsearch=$(sh)\n")));
        // The report names the path the caller asked for, once, even where a later hop was the one
        // refused, as with shared/hop.
        EXPECT_EQ(refused, std::vector<std::string>{path});
        EXPECT_EQ(home.Read(".profile"), "the user's start-up file\n");
        EXPECT_EQ(Names(home), (std::set<std::string>{".profile", "shared", "mine"}));
    }
}

TEST(PosixFileSystemTest, OnlyLinksNoOtherAccountCouldChangeAreTrusted) {
    constexpr uid_t kUser = 1000;
    // Link and folder must each belong to the user or to root, and the folder may not be writable
    // by group or others: 0770 fails by its 020 bit and 0757 by its 002 bit. The sticky bit does
    // not help, as 01777 is refused even with root owning both.
    const struct {
        uid_t link;
        uid_t folder;
        mode_t folderMode;
        bool trusted;
    } cases[] = {
        {kUser, kUser, 0700, true},  {0, 0, 0755, true},         {kUser, 0, 0755, true},
        {1001, kUser, 0700, false},  {kUser, 1001, 0755, false}, {kUser, kUser, 0770, false},
        {kUser, kUser, 0757, false}, {0, 0, 01777, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.link) + " " + std::to_string(c.folder) + " " +
                     std::to_string(c.folderMode));
        // Filled in by hand, these structures allow owners that a test without root rights could
        // not create on disk.
        struct stat link {};
        struct stat folder {};
        link.st_uid = c.link;
        // A link usually shows mode 0777 whoever made it, so its own mode must not count against
        // it.
        link.st_mode = S_IFLNK | 0777;
        folder.st_uid = c.folder;
        folder.st_mode = S_IFDIR | c.folderMode;
        EXPECT_EQ(LinkIsTrusted(link, folder, kUser), c.trusted);
    }
}

} // namespace
} // namespace qvr
