// The order of the system calls behind every replace and every store change, watched at the
// POSIX seam: data written to a file is synced before the file is renamed or linked into
// place, and before the next write to it; nothing written is left unsynced.

#include "personal/UserDataCheck.h"
#include "personal/UserDataFile.h"
#include "platform/Profile.h"
#include "platform/posix/PosixCalls.h"
#include "platform/posix/PosixFileSystem.h"
#include "platform/posix/PosixRandomAccessFile.h"

#include "tests/support/TempFolder.h"
#include "tests/support/UserDataBuilder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace qvr {
namespace {

// What the recording calls saw. Static: the table holds plain function pointers.
struct Recorder {
    // Closing is not recorded. When the system hands out the same number again, the next
    // successful open overwrites the entry.
    std::map<int, std::string> pathOf; // open descriptors
    // The key is the text given to the call: the whole path for open, only the name for openat. A
    // rename is matched with earlier writes by that same text.
    std::map<std::string, bool> dirty; // per path: written since its last sync
    std::vector<std::string> faults;
    int writes = 0;
    int syncs = 0;
    int renames = 0;

    // Only pwrite is held to one write per sync, as a new file may be filled by several plain
    // writes before a single sync. So pwrite, pwrite is a fault, while pwrite, fdatasync, pwrite
    // is not.
    void Wrote(int fd, const char* call) {
        const auto it = pathOf.find(fd);
        if (it == pathOf.end()) {
            return; // not a file this test opened
        }
        if (dirty[it->second] && std::string(call) == "pwrite") {
            faults.push_back("a second write to " + it->second + " before a sync");
        }
        dirty[it->second] = true;
        ++writes;
    }
    // Counts syncs of every descriptor opened through the table, folders included, so tests
    // compare this count with a lower bound.
    void Synced(int fd) {
        if (const auto it = pathOf.find(fd); it != pathOf.end()) {
            dirty[it->second] = false;
            ++syncs;
        }
    }
    // A path not seen before gets a clean entry and raises no fault. Links are counted in renames
    // too.
    void Named(const char* from, const char* call) {
        if (dirty[from]) {
            faults.push_back(std::string(call) + " of " + from + " before its data was synced");
        }
        ++renames;
    }
};

Recorder recorder;

// Starts from a copy of the real table, so calls not replaced here go straight through. The
// replacements forward to RealPosixCalls() and not to the active table, which holds these very
// functions during a test and would call them without end.
PosixCalls RecordingCalls() {
    PosixCalls calls = RealPosixCalls();
    calls.open = [](const char* path, int flags, mode_t mode) {
        const int fd = RealPosixCalls().open(path, flags, mode);
        // A failed open returns -1 and must not leave an entry behind.
        if (fd >= 0) {
            recorder.pathOf[fd] = path;
        }
        return fd;
    };
    calls.openat = [](int folder, const char* name, int flags, mode_t mode) {
        const int fd = RealPosixCalls().openat(folder, name, flags, mode);
        if (fd >= 0) {
            recorder.pathOf[fd] = name;
        }
        return fd;
    };
    calls.write = [](int fd, const void* data, size_t size) {
        recorder.Wrote(fd, "write");
        return RealPosixCalls().write(fd, data, size);
    };
    calls.pwrite = [](int fd, const void* data, size_t size, off_t offset) {
        recorder.Wrote(fd, "pwrite");
        return RealPosixCalls().pwrite(fd, data, size, offset);
    };
    calls.fsync = [](int fd) {
        recorder.Synced(fd);
        return RealPosixCalls().fsync(fd);
    };
    calls.fdatasync = [](int fd) {
        recorder.Synced(fd);
        return RealPosixCalls().fdatasync(fd);
    };
    calls.rename = [](const char* from, const char* to) {
        recorder.Named(from, "rename");
        return RealPosixCalls().rename(from, to);
    };
    calls.renameat = [](int fromFolder, const char* from, int toFolder, const char* to) {
        recorder.Named(from, "rename");
        return RealPosixCalls().renameat(fromFolder, from, toFolder, to);
    };
    calls.link = [](const char* from, const char* to) {
        recorder.Named(from, "link");
        return RealPosixCalls().link(from, to);
    };
    return calls;
}

class PosixSyncOrderTest : public ::testing::Test {
protected:
    void SetUp() override {
        recorder = Recorder{};
        // The save must come before the swap, or TearDown would put the recording table back for
        // later tests.
        saved_ = ActivePosixCalls();
        ActivePosixCalls() = RecordingCalls();
    }
    void TearDown() override {
        ActivePosixCalls() = saved_;
        for (const auto& fault : recorder.faults) {
            ADD_FAILURE() << fault;
        }
        // Catches a last write that no rename or further write follows, which the checks made
        // during the calls cannot see.
        for (const auto& [path, dirty] : recorder.dirty) {
            EXPECT_FALSE(dirty) << path << " was left with unsynced data";
        }
    }

    test::TempFolder folder;

private:
    PosixCalls saved_{};
};

// A view and not a copy: the text must outlive the call. The callers here pass literals.
std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST_F(PosixSyncOrderTest, EverySettingsReplaceSyncsBeforeItRenames) {
    PosixFileSystem files;
    ProfileFile settings(files, folder.File("QUILLORY.INI"));
    ASSERT_TRUE(settings.WriteText("OPTIONS", "welcome", "0"));
    ASSERT_TRUE(settings.WriteInt("MAINWIN", "top", -1));
    ASSERT_TRUE(settings.DeleteKey("OPTIONS", "welcome"));
    ASSERT_TRUE(files.ReplaceAtomically(folder.File("CHTITLE.MED"), Bytes("book bytes")));
    // Three settings changes and one direct replace, each ending in exactly one rename; deleting a
    // key rewrites the file as well.
    EXPECT_EQ(recorder.renames, 4);
    EXPECT_GE(recorder.syncs, 4);
}

TEST_F(PosixSyncOrderTest, EveryStoreChangeIsSyncedBeforeTheNext) {
    PosixRandomAccessFiles files;
    CUserDataFile store(files);
    const std::string path = folder.File("USER.DAT");
    ASSERT_TRUE(store.Create(path, "KBX FOR WINDOWS", 2, 8, 16));
    // Takes exactly 8 characters, the key length given to Create above.
    const auto key = [](const char* text) { return Bytes(std::string_view(text, 8)); };
    ASSERT_TRUE(store.Write(key("N0000101"), Bytes("first")));
    ASSERT_TRUE(store.Write(key("N0000101"), Bytes("FIRST")));              // in place
    ASSERT_TRUE(store.Write(key("N0000101"), Bytes("fir")));                // shorter, in place
    ASSERT_TRUE(store.Write(key("N0000101"), Bytes("a longer first one"))); // append, free
    ASSERT_TRUE(store.Write(key("N0000102"), Bytes("second")));
    ASSERT_TRUE(store.Rename(key("N0000102"), key("N0000103")));
    ASSERT_TRUE(store.Delete(key("N0000101")));
    store.Close();
    // The seven changes need one write each, and the growing one needs a second to free the old
    // record, which makes 8 even without counting Create.
    EXPECT_GE(recorder.writes, 8);
    EXPECT_GE(recorder.syncs, recorder.writes);
}

TEST_F(PosixSyncOrderTest, ARepairSyncsItsBackupBeforeNamingIt) {
    const std::string path = folder.File("USER.DAT");
    // The lone byte after the record is a cut-off header, which gives the repair something to
    // remove.
    folder.Write("USER.DAT", test::UserDataBuilder().Live("N0000101", "a").Raw("\xCD").Bytes());
    PosixRandomAccessFiles files;
    ASSERT_EQ(RepairUserDataFile(files, path).outcome, RepairOutcome::Repaired);
    // Just one file is renamed or linked into place during the whole repair; the fixture's checks
    // make sure its data was synced by then.
    EXPECT_EQ(recorder.renames, 1);
}

} // namespace
} // namespace qvr
