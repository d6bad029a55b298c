#include "platform/posix/PosixFolders.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace qvr {
namespace {

mode_t FolderMode(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// Restores the process's umask when it goes.
class Umask {
public:
    explicit Umask(mode_t mask) : saved_(::umask(mask)) {}
    ~Umask() { ::umask(saved_); }

private:
    mode_t saved_;
};

// A umask of 000 would otherwise open the new folders to every account, and one that takes the
// owner's own bits would leave them unusable.
TEST(PosixFoldersTest, FoldersMadeForTheUserArePrivateWhateverTheUmask) {
    for (const mode_t mask : {mode_t{0}, mode_t{022}, mode_t{0277}}) {
        SCOPED_TRACE(mask);
        test::TempFolder base;
        ASSERT_EQ(::mkdir(base.File("kept").c_str(), 0755), 0);
        ASSERT_EQ(::chmod(base.File("kept").c_str(), 0755), 0);
        const std::string deep = base.File("kept/config/quillory");
        {
            const Umask umask(mask);
            ASSERT_TRUE(CreatePrivateFolders(deep));
            EXPECT_TRUE(CreatePrivateFolders(deep)); // already there
        }
        EXPECT_EQ(FolderMode(base.File("kept")), 0755u);
        EXPECT_EQ(FolderMode(base.File("kept/config")), 0700u);
        EXPECT_EQ(FolderMode(deep), 0700u);
    }
    test::TempFolder base;
    base.Write("file", "x");
    EXPECT_FALSE(CreatePrivateFolders(base.File("file/below")));
    EXPECT_FALSE(CreatePrivateFolders(""));
}

} // namespace
} // namespace qvr
