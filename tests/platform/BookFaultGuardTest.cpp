/*
 * These tests change a file while it is mapped and check what later reads through the mapping
 * return and whether the mapping reports the change. The fixture installs the fault handler and
 * clears its flag before each test, because handler and flag belong to the process and not to one
 * mapping. The death tests then raise SIGBUS for reasons that have nothing to do with a mapping
 * made by PosixFileSystem: there the process must end, or a handler installed earlier must get the
 * signal.
 */
#include "platform/posix/BookFaultGuard.h"

#include "platform/posix/PosixFileSystem.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace qvr {
namespace {

// Offsets are built from the real page size because the system faults by whole pages: only a page
// wholly past the end of the file raises SIGBUS, while the rest of a partly filled last page reads
// as zeros.
const std::size_t kPage = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));

// A file of four pages, page n filled with the byte 'a' + n.
std::string FourPages(const test::TempFolder& folder) {
    std::string bytes;
    for (char c = 'a'; c < 'e'; ++c) {
        bytes.append(kPage, c);
    }
    folder.Write("book.MED", bytes);
    return folder.File("book.MED");
}

// Reads one byte through a volatile pointer, so the compiler keeps the access.
std::uint8_t ReadAt(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return *static_cast<const volatile std::uint8_t*>(bytes.data() + offset);
}

class BookFaultGuardTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT in SetUp keeps the test body from running, so no test reads past a
        // file's end without the handler.
        ASSERT_TRUE(InstallBookFaultHandler());
        ResetBookFault();
    }
    void TearDown() override { ResetBookFault(); }
    test::TempFolder folder;
    PosixFileSystem files;
};

TEST_F(BookFaultGuardTest, AFileCutShortUnderItsMappingReadsAsZerosPastItsEnd) {
    const std::string path = FourPages(folder);
    const auto mapped = files.MapReadOnly(path, 4 * kPage);
    ASSERT_NE(mapped, nullptr);
    const auto bytes = mapped->Bytes();
    ASSERT_EQ(ReadAt(bytes, 3 * kPage), 'd'); // every page read in before the cut
    // With pages of 4096 bytes the file is now 4106 bytes long: page 0 is whole, page 1 keeps 10
    // bytes, and pages 2 and 3 lie wholly past the end.
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(kPage + 10)), 0);

    EXPECT_EQ(ReadAt(bytes, 2 * kPage + 5), 0) << "the first page past the end";
    EXPECT_TRUE(BookFaultSeen());
    // Page 3 was read as 'd' before the cut, so a zero here shows that the earlier contents are
    // gone as well.
    EXPECT_EQ(ReadAt(bytes, 4 * kPage - 1), 0) << "the last byte of the mapping";
    EXPECT_EQ(ReadAt(bytes, 0), 'a') << "what the file still holds stays mapped";
    EXPECT_EQ(ReadAt(bytes, kPage + 9), 'b');
    EXPECT_EQ(ReadAt(bytes, kPage + 10), 0) << "the rest of the last page is the system's zeros";
    EXPECT_TRUE(mapped->ChangedSinceMapped());
}

TEST_F(BookFaultGuardTest, ReadingAnUncutFileSetsNoFlag) {
    const std::string path = FourPages(folder);
    const auto mapped = files.MapReadOnly(path, 4 * kPage);
    ASSERT_NE(mapped, nullptr);
    for (std::size_t page = 0; page < 4; ++page) {
        EXPECT_EQ(ReadAt(mapped->Bytes(), page * kPage), 'a' + page);
    }
    EXPECT_FALSE(BookFaultSeen());
    EXPECT_FALSE(mapped->ChangedSinceMapped());
}

TEST_F(BookFaultGuardTest, OnlyAWriteInPlaceIsAChange) {
    struct Case {
        const char* label;
        void (*change)(const std::string& path, const test::TempFolder& folder);
        bool changed;
    };
    const Case cases[] = {
        {"nothing done", [](const std::string&, const test::TempFolder&) {}, false},
        {"same size written over in place, later time",
         [](const std::string& path, const test::TempFolder&) {
             const int fd = ::open(path.c_str(), O_WRONLY);
             ASSERT_GE(fd, 0);
             // Two bytes at offset 100 leave the size as it was, so size alone cannot reveal this
             // change.
             ASSERT_EQ(::pwrite(fd, "zz", 2, 100), 2);
             // The access time is left alone and the modification time is set five seconds ahead;
             // a write soon after the file was made could otherwise fall on the same clock tick
             // and show no new time.
             const struct timespec later[2] = {{0, UTIME_OMIT}, {::time(nullptr) + 5, 0}};
             ASSERT_EQ(::futimens(fd, later), 0);
             ::close(fd);
         },
         true},
        {"grown",
         [](const std::string& path, const test::TempFolder&) {
             ASSERT_EQ(::truncate(path.c_str(), 5 * kPage), 0);
         },
         true},
        {"replaced by a rename",
         [](const std::string& path, const test::TempFolder& in) {
             in.Write("new.MED", std::string(kPage, 'n'));
             // The rename gives the path to another file, while the mapping holds on to the one it
             // was made from.
             ASSERT_EQ(::rename(in.File("new.MED").c_str(), path.c_str()), 0);
         },
         false},
        {"removed",
         [](const std::string& path, const test::TempFolder&) {
             // Only the name goes; the file's contents live on as long as the mapping does.
             ASSERT_EQ(::unlink(path.c_str()), 0);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string path = FourPages(folder);
        // The mapping ends with each round, before the next round writes a file under the same
        // name.
        const auto mapped = files.MapReadOnly(path, 4 * kPage);
        ASSERT_NE(mapped, nullptr);
        c.change(path, folder);
        EXPECT_EQ(mapped->ChangedSinceMapped(), c.changed);
        // The renamed file has a single page of 'n', so a mapping that followed the path could not
        // give 'd' on its fourth page.
        if (!c.changed) {
            EXPECT_EQ(ReadAt(mapped->Bytes(), 3 * kPage), 'd') << "the mapped file is the old one";
        }
    }
}

// Death tests start the program again, so each child installs its own handlers in order. A
// sanitizer build has a SIGBUS handler of its own that would be "the handler before"; the
// children are started without it, so that the system's default is the one before.
void WithoutSanitizerBusHandler() {
    const char* options = std::getenv("ASAN_OPTIONS");
    // The option is added at the end so that it overrides an earlier handle_sigbus in the same
    // variable.
    const std::string joined = std::string(options ? options : "") + ":handle_sigbus=0";
    ::setenv("ASAN_OPTIONS", joined.c_str(), 1);
    // The threadsafe style runs the program afresh for the child, and only a fresh start reads the
    // changed ASAN_OPTIONS; a plain fork would keep the handlers already set.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
}

// Maps the file without the guard, cuts it to nothing and reads its third page.
void ReadPastTheEndOfAnUnguardedMapping(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    // Calling mmap directly leaves the guard unaware of this range, so a fault in it is not the
    // guard's to repair.
    void* raw = ::mmap(nullptr, 4 * kPage, PROT_READ, MAP_PRIVATE, fd, 0);
    (void)::truncate(path.c_str(), 0);
    (void)ReadAt({static_cast<const std::uint8_t*>(raw), 4 * kPage}, 2 * kPage);
}

TEST(BookFaultGuardDeathTest, AFaultOutsideTheBookStillEndsTheProcess) {
    WithoutSanitizerBusHandler();
    test::TempFolder folder;
    const std::string path = FourPages(folder);
    // The exit with 0 is reached only if the fault was swallowed, and it then fails the match on
    // SIGBUS.
    EXPECT_EXIT(
        {
            (void)InstallBookFaultHandler();
            ReadPastTheEndOfAnUnguardedMapping(path);
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGBUS), "");
}

// _Exit may be called inside a signal handler, and 42 differs both from the 0 of a swallowed fault
// and from a death by signal.
void ExitFromEarlierHandler(int, siginfo_t*, void*) {
    std::_Exit(42);
}

TEST(BookFaultGuardDeathTest, AFaultOutsideTheBookGoesToTheHandlerThatWasThereBefore) {
    WithoutSanitizerBusHandler();
    test::TempFolder folder;
    const std::string path = FourPages(folder);
    // The earlier handler has to be in place before InstallBookFaultHandler runs, or there would
    // be none to hand the fault to.
    EXPECT_EXIT(
        {
            struct sigaction earlier {};
            earlier.sa_sigaction = ExitFromEarlierHandler;
            earlier.sa_flags = SA_SIGINFO;
            sigemptyset(&earlier.sa_mask);
            ::sigaction(SIGBUS, &earlier, nullptr);
            (void)InstallBookFaultHandler();
            ReadPastTheEndOfAnUnguardedMapping(path);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(42), "");
}

// A faulting read runs again when the handler returns, but a signal sent with kill does not come
// back, so a handler that only restored the default and returned would let the child reach the
// exit with 0.
TEST(BookFaultGuardDeathTest, ASentBusSignalStillEndsTheProcess) {
    WithoutSanitizerBusHandler();
    EXPECT_EXIT(
        {
            (void)InstallBookFaultHandler();
            ::kill(::getpid(), SIGBUS);
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGBUS), "");
}

} // namespace
} // namespace qvr
