#include "platform/posix/InstanceSocketPath.h"

#include "platform/posix/PosixCalls.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace qvr {
namespace {

// Another account that shares a runtime folder (or plants one) could bind the socket's name
// first and make every start of the user's end at once; such a folder is never used.
TEST(InstanceSocketPathTest, OnlyTheUsersOwnClosedRuntimeFolderIsUsed) {
    test::TempFolder temp;
    const std::string fallback = temp.File("quillory-") + std::to_string(::geteuid());
    const std::string runtime = temp.File("runtime");
    ASSERT_EQ(PrivateSocketFolder(runtime + "/", temp.Path()), fallback)
        << "the temporary folder's trailing slash";
    (void)::rmdir(fallback.c_str());
    const struct {
        const char* label;
        mode_t mode; // 0: no folder at all
        bool link;   // runtime names a link to a private folder
        bool theirs; // the folder belongs to another account
        bool used;
    } cases[] = {
        {"private", 0700, false, false, true},
        {"readable by others", 0755, false, false, false},
        {"shared without sticky bit", 0777, false, false, false},
        {"sticky shared", 01777, false, false, false},
        {"a link to a private folder", 0700, true, false, false},
        {"another account's", 0700, false, true, false},
        {"missing", 0, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        (void)::rmdir(fallback.c_str());
        (void)::unlink(runtime.c_str());
        (void)::rmdir(runtime.c_str());
        (void)::rmdir(temp.File("elsewhere").c_str());
        if (c.mode != 0) {
            const std::string made = c.link ? temp.File("elsewhere") : runtime;
            ASSERT_EQ(::mkdir(made.c_str(), 0700), 0);
            ASSERT_EQ(::chmod(made.c_str(), c.mode), 0);
            if (c.link) {
                ASSERT_EQ(::symlink(made.c_str(), runtime.c_str()), 0);
            }
        }
        if (c.theirs) {
            // As root the folder is given away; otherwise the process pretends to be someone
            // else, for whom the test's folders are another account's.
            if (::geteuid() == 0) {
                ASSERT_EQ(::chown(runtime.c_str(), 65534, 65534), 0);
            } else {
                ActivePosixCalls().geteuid = [] { return ::getuid() + 1; };
            }
        }
        const std::string chosen = PrivateSocketFolder(runtime, temp.Path());
        const bool pretended = ActivePosixCalls().geteuid != RealPosixCalls().geteuid;
        ActivePosixCalls().geteuid = RealPosixCalls().geteuid;
        if (c.used) {
            EXPECT_EQ(chosen, runtime);
        } else if (!pretended) {
            EXPECT_EQ(chosen, fallback);
            struct stat info {};
            ASSERT_EQ(::lstat(fallback.c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 07777, 0700u);
        } else {
            EXPECT_NE(chosen, runtime);
        }
    }
    (void)::rmdir(fallback.c_str());
    EXPECT_EQ(PrivateSocketFolder("relative/run", temp.Path()), fallback);
    ASSERT_EQ(::chmod(fallback.c_str(), 0755), 0);
    EXPECT_EQ(PrivateSocketFolder("", temp.Path()), "") << "a fallback others can enter";
}

// Every write renames a new file over the settings file, so only its path can key the guard.
TEST(InstanceSocketPathTest, EverySpellingOfOneSettingsFileGivesOneKey) {
    test::TempFolder temp;
    const std::string real = temp.File("real");
    ASSERT_EQ(::mkdir(real.c_str(), 0700), 0);
    ASSERT_EQ(::symlink(real.c_str(), temp.File("alias").c_str()), 0);
    const std::string canonical = CanonicalSettingsPath(real + "/QUILLORY.INI");
    for (const std::string& spelling :
         {temp.File("alias/QUILLORY.INI"), temp.File("real/./QUILLORY.INI"),
          temp.File("alias/../real//QUILLORY.INI")}) {
        SCOPED_TRACE(spelling);
        EXPECT_EQ(CanonicalSettingsPath(spelling), canonical) << "before the file exists";
    }
    temp.Write("real/QUILLORY.INI", "[OPTIONS]\n");
    ASSERT_EQ(::symlink((real + "/QUILLORY.INI").c_str(), temp.File("linked.ini").c_str()), 0);
    EXPECT_EQ(CanonicalSettingsPath(temp.File("linked.ini")), canonical);
    EXPECT_EQ(CanonicalSettingsPath(temp.File("alias/not/yet/made.ini")),
              CanonicalSettingsPath(real) + "/not/yet/made.ini");

    const std::string socket = InstanceSocketPath(temp.File("alias/QUILLORY.INI"), "", temp.Path());
    EXPECT_EQ(socket, InstanceSocketPath(real + "/QUILLORY.INI", "", temp.Path()));
    EXPECT_NE(socket, InstanceSocketPath(real + "/OTHER.INI", "", temp.Path()));
    EXPECT_TRUE(socket.starts_with(temp.File("quillory-")));
    (void)::rmdir((temp.File("quillory-") + std::to_string(::geteuid())).c_str());
}

} // namespace
} // namespace qvr
