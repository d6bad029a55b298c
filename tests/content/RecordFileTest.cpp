/*
 * Checks a single record file in its two layouts: zero-ended texts behind 2-byte length words,
 * found through a second file of 32-bit offsets, and plain records of one fixed size. The
 * fixture's helpers place images in memory and open the shared CRecordFile; tests then reach
 * records by number, by offset and by copying into a buffer. Where stray writes matter, buffers
 * start filled with 'x' so that a misplaced byte shows. Opening a paired file does not judge its
 * contents, so damaged images open and the damage shows at lookup, as no record or an altered
 * text.
 */
#include "content/RecordFile.h"

#include "platform/posix/PosixFileSystem.h"
#include "platform/posix/PosixSystemInfo.h"
#include "tests/support/BookFileBuilder.h"
#include "tests/support/FakeSystemInfo.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>

namespace qvr {
namespace {

using namespace std::literals;
using test::PairedFileBuilder;

// Extremes for record numbers and offsets: a step such as n - 1 or offset + 2 would overflow here,
// so range checks have to come before the arithmetic.
constexpr std::int32_t kMaxInt = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMinInt = std::numeric_limits<std::int32_t>::min();

// Keeps the absence of a record apart from an empty one, which becomes an empty string.
std::optional<std::string> AsText(const std::optional<CRecordFile::Bytes>& bytes) {
    if (!bytes) {
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
}

class RecordFileTest : public ::testing::Test {
public: // the case tables below reach the fixture through lambdas
    bool OpenPaired(const PairedFileBuilder& builder) {
        builder.PutInto(files, "/book/T");
        return file.OpenPaired("/book/T.MED", "/book/T.MDX");
    }
    bool OpenFixed(std::string_view bytes, std::uint16_t recordSize) {
        files.Put("/book/F.MED", bytes);
        return file.OpenFixedSize("/book/F.MED", recordSize);
    }
    // The state shared by a closed file and one whose open failed: sizes and counts 0, offset -1,
    // no paths. Both the failure cases and the Close test use it.
    void ExpectClosed() const {
        EXPECT_FALSE(file.IsOpen());
        EXPECT_EQ(file.DataSize(), 0);
        EXPECT_EQ(file.RecordCount(), 0);
        EXPECT_EQ(file.IndexSize(), 0);
        EXPECT_EQ(file.OffsetOf(1), -1);
        EXPECT_FALSE(file.Record(1));
        EXPECT_TRUE(file.DataPath().empty());
        EXPECT_TRUE(file.OffsetPath().empty());
    }

    test::MemoryFileSystem files;
    test::FakeSystemInfo system;
    CRecordFile file{files, system};
};

TEST_F(RecordFileTest, PairedFileServesTextsByNumber) {
    ASSERT_TRUE(OpenPaired({"Alpha", "Beta", "Gamma"}));
    EXPECT_TRUE(file.IsOpen());
    EXPECT_FALSE(file.IsFixedSize());
    EXPECT_EQ(file.RecordCount(), 3);
    EXPECT_EQ(file.IndexSize(), 12);
    // Each text takes its characters, a zero byte and a 2-byte length word: 8 for Alpha, 7 for
    // Beta, 8 for Gamma. Record 2 therefore starts at offset 8.
    EXPECT_EQ(file.DataSize(), 6 + 2 + 5 + 2 + 6 + 2);
    EXPECT_EQ(file.DataPath(), "/book/T.MED");
    EXPECT_EQ(file.OffsetPath(), "/book/T.MDX");
    EXPECT_EQ(file.OffsetOf(2), 8);
    EXPECT_EQ(file.RecordText(2), "Beta");
    EXPECT_EQ(AsText(file.RecordAtOffset(8)), "Beta");
}

TEST_F(RecordFileTest, PairedRecordNumbers) {
    ASSERT_TRUE(OpenPaired({"Alpha", "Beta", "Gamma"}));
    struct Case {
        const char* label;
        std::int32_t n;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {"record 0 is record 1", 0, "Alpha"},
        {"first", 1, "Alpha"},
        {"last", 3, "Gamma"},
        {"past the count", 4, std::nullopt},
        {"negative", -1, std::nullopt},
        {"largest number", kMaxInt, std::nullopt},
        {"smallest number", kMinInt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(AsText(file.Record(c.n)), c.text);
        std::vector<std::uint8_t> buffer(16, 'x');
        EXPECT_EQ(file.CopyRecord(c.n, buffer), c.text.has_value());
        if (c.text) {
            // Reading up to a zero works because the copy ends in one; the 'x' filling would
            // otherwise run on.
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.data())), *c.text);
        }
    }
    // Same address, so record 0 is a second number for record 1 and not a copy.
    EXPECT_EQ(file.Record(0)->data(), file.Record(1)->data());
}

TEST_F(RecordFileTest, OffsetFileRemainderIsIgnored) {
    PairedFileBuilder builder{"one", "two"};
    // Ten bytes hold two 4-byte offsets and two bytes left over, which must not count as a third.
    builder.Offsets().resize(10, 0xAB);
    ASSERT_TRUE(OpenPaired(builder));
    EXPECT_EQ(file.RecordCount(), 2);
    EXPECT_EQ(file.RecordText(2), "two");
    EXPECT_FALSE(file.Record(3));
}

TEST_F(RecordFileTest, OffsetsOutsideTheDataAreNoRecord) {
    ASSERT_TRUE(OpenPaired({"Alpha"}));
    const std::int32_t size = file.DataSize();
    for (const std::int32_t offset : {size, size + 1, -1, -2, kMaxInt, kMinInt}) {
        SCOPED_TRACE(offset);
        EXPECT_FALSE(file.RecordAtOffset(offset));
        std::vector<std::uint8_t> buffer(16, 'x');
        EXPECT_FALSE(file.CopyAtOffset(offset, buffer));
        // A refused copy leaves the buffer as it was.
        EXPECT_EQ(buffer, std::vector<std::uint8_t>(16, 'x'));
    }
}

TEST_F(RecordFileTest, CopyStopsAtTheFirstZeroWhateverTheLengthWordSays) {
    PairedFileBuilder builder;
    // The length word claims 10 bytes, but the text ends at its third byte. The copy writes "ab"
    // and a zero, and the fourth buffer byte keeps its 'x'.
    builder.AddRaw(10, "ab\0cdefgh\0"sv);
    ASSERT_TRUE(OpenPaired(builder));
    EXPECT_EQ(file.RecordText(1), "ab");
    std::vector<std::uint8_t> buffer(12, 'x');
    ASSERT_TRUE(file.CopyRecord(1, buffer));
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 4), "ab\0x"s);
}

TEST_F(RecordFileTest, CopyNeverPassesTheBuffer) {
    ASSERT_TRUE(OpenPaired({"Hello"}));
    struct Case {
        std::size_t size;
        std::string expected; // the buffer's contents afterwards
    };
    // Texts are cut to fit and still end in a zero: 3 bytes take "He" and the zero. With no room
    // nothing is written, yet the copy reports success.
    const Case cases[] = {
        {0, ""}, {1, "\0"s}, {3, "He\0"s}, {5, "Hell\0"s}, {6, "Hello\0"s}, {8, "Hello\0xx"s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        // Four guard bytes follow the part handed over and must survive.
        std::vector<std::uint8_t> storage(c.size + 4, 'x');
        EXPECT_TRUE(file.CopyRecord(1, std::span(storage).first(c.size)));
        EXPECT_EQ(std::string(storage.begin(), storage.begin() + c.size), c.expected);
        EXPECT_EQ(std::string(storage.end() - 4, storage.end()), "xxxx");
    }
}

TEST_F(RecordFileTest, FixedSizeFile) {
    ASSERT_TRUE(OpenFixed("0123456789", 4));
    EXPECT_TRUE(file.IsFixedSize());
    EXPECT_EQ(file.RecordSize(), 4);
    EXPECT_EQ(file.RecordCount(), 2);
    EXPECT_EQ(file.DataSize(), 10);
    EXPECT_EQ(file.OffsetPath(), "");
    struct Case {
        const char* label;
        std::int32_t n;
        std::int32_t offset;
        std::optional<std::string> bytes;
    };
    // The offset is (n - 1) * 4, so record 0 comes out at -4 and not at -1; a caller has to treat
    // both as no record. Unlike in a paired file, 0 does not stand for record 1.
    const Case cases[] = {
        {"record 0 lies before the data", 0, -4, std::nullopt},
        {"first", 1, 0, "0123"},
        {"second", 2, 4, "4567"},
        {"past the count", 3, -1, std::nullopt},
        {"negative", -1, -1, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(file.OffsetOf(c.n), c.offset);
        EXPECT_EQ(AsText(file.Record(c.n)), c.bytes);
        std::vector<std::uint8_t> buffer(4);
        EXPECT_EQ(file.CopyRecord(c.n, buffer), c.bytes.has_value());
    }
    // An offset need not fall on a record boundary: 6 + 4 = 10 just reaches the end of the data, 7
    // + 4 = 11 passes it.
    EXPECT_EQ(AsText(file.RecordAtOffset(6)), "6789");
    EXPECT_FALSE(file.RecordAtOffset(7)) << "a record must lie wholly inside the data";
    EXPECT_FALSE(file.RecordText(1)) << "fixed-size records are not texts";
}

// A fixed-size record is copied whole or not at all, where a text would be cut to fit. A buffer
// one byte short stays untouched.
TEST_F(RecordFileTest, FixedSizeCopyNeedsRoomForTheWholeRecord) {
    ASSERT_TRUE(OpenFixed("abcdefgh", 4));
    std::vector<std::uint8_t> storage(6, 'x');
    EXPECT_FALSE(file.CopyRecord(2, std::span(storage).first(3)));
    EXPECT_EQ(std::string(storage.begin(), storage.end()), "xxxxxx");
    EXPECT_TRUE(file.CopyRecord(2, std::span(storage).first(4)));
    EXPECT_EQ(std::string(storage.begin(), storage.end()), "efghxx");
}

TEST_F(RecordFileTest, FailedOpensLeaveTheFileClosed) {
    struct Case {
        const char* label;
        std::function<bool(RecordFileTest&)> open;
    };
    const Case cases[] = {
        {"offset file missing",
         [](RecordFileTest& t) {
             t.files.Put("/book/A.MED", "\x02\x00x\0"sv);
             return t.file.OpenPaired("/book/A.MED", "/book/A.MDX");
         }},
        {"data file missing",
         [](RecordFileTest& t) {
             t.files.files["/book/A.MDX"] = test::Words32({0});
             return t.file.OpenPaired("/book/A.MED", "/book/A.MDX");
         }},
        {"fixed-size file missing",
         [](RecordFileTest& t) { return t.file.OpenFixedSize("/book/none", 4); }},
        {"record size 0", [](RecordFileTest& t) { return t.OpenFixed("abcd", 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Opened first so that the failure has something to drop: an earlier image left in place
        // would show in ExpectClosed.
        ASSERT_TRUE(OpenPaired({"was open"}));
        EXPECT_FALSE(c.open(*this));
        ExpectClosed();
        // Without this the A.MED of the first case would still be there when the second needs it
        // missing.
        files.files.clear();
    }
}

TEST_F(RecordFileTest, RefusesAnImageLargerThanTheFreeMemory) {
    const PairedFileBuilder builder{"some text", "more text"};
    // 24 bytes: 9 characters, a zero and a length word, twice. Free memory equal to the data size
    // is enough, so the 8-byte offset file is not added to it.
    const auto dataSize = builder.Data().size();
    struct Case {
        std::uint64_t freeMemory;
        bool opens;
    };
    for (const Case c : {Case{dataSize - 1, false}, Case{dataSize, true}, Case{0, false}}) {
        SCOPED_TRACE(c.freeMemory);
        system.freeMemory = c.freeMemory;
        EXPECT_EQ(OpenPaired(builder), c.opens);
        EXPECT_EQ(file.IsOpen(), c.opens);
    }
}

// Reports a file too large for 32-bit offsets; reading it would be a fault.
class HugeFileSystem final : public FileSystem {
public:
    std::optional<std::uint64_t> FileSize(const std::string&) const override {
        // 2147483648, one more than a signed 32-bit size can hold.
        return std::uint64_t{1} << 31;
    }
    bool ReadWhole(const std::string&, std::uint64_t, std::vector<std::uint8_t>&) const override {
        ADD_FAILURE() << "a file past 32-bit sizes must be refused before it is read";
        return false;
    }
    bool ReplaceAtomically(const std::string&, std::span<const std::uint8_t>) override {
        return false;
    }
    bool Remove(const std::string&) override { return false; }
    std::optional<std::uint64_t> FreeSpace(const std::string&) const override { return 0; }
};

TEST(RecordFileLimits, RefusesFilesPast32BitSizes) {
    HugeFileSystem files;
    test::FakeSystemInfo system;
    // Far more than the file size, so the refusal cannot come from the memory check.
    system.freeMemory = std::uint64_t{1} << 40;
    CRecordFile file(files, system);
    EXPECT_FALSE(file.OpenFixedSize("/huge", 4));
    EXPECT_FALSE(file.OpenPaired("/huge.MED", "/huge.MDX"));
    EXPECT_FALSE(file.IsOpen());
}

TEST_F(RecordFileTest, CloseFreesEverything) {
    ASSERT_TRUE(OpenPaired({"Alpha"}));
    file.Close();
    ExpectClosed();
    EXPECT_FALSE(file.IsFixedSize());
}

// The damaged book: each image below is broken in one way, and each gives the outcome listed,
// never a read outside the images.
TEST_F(RecordFileTest, DamagedPairedFiles) {
    // Longer than the 65535 a 16-bit length word can state, so its end has to be found by the zero
    // byte.
    const std::string longText(100000, 'L');
    struct Case {
        const char* label;
        std::function<void(PairedFileBuilder&)> build;
        std::int32_t n;
        std::optional<std::string> text; // nothing: no record
    };
    const Case cases[] = {
        {"data cut inside the last text: the text stops at the end",
         [](PairedFileBuilder& b) {
             b.AddText("First");
             b.AddText("Second");
             // 17 bytes are cut to 13. Record 2 starts at 8, its length word ends at 10, and three
             // characters remain.
             b.Data().resize(b.Data().size() - 4);
         },
         2, "Sec"},
        {"data cut inside the last text: earlier records intact",
         [](PairedFileBuilder& b) {
             b.AddText("First");
             b.AddText("Second");
             b.Data().resize(b.Data().size() - 4);
         },
         1, "First"},
        {"data cut inside a length word",
         [](PairedFileBuilder& b) {
             b.AddText("First");
             b.AddText("Second");
             b.Data().resize(8 + 1);
         },
         2, std::nullopt},
        {"offset past the end",
         [](PairedFileBuilder& b) {
             b.AddText("First");
             b.AddOffset(1000);
         },
         2, std::nullopt},
        {"offset equal to the data size",
         [](PairedFileBuilder& b) {
             b.AddText("First");
             b.AddOffset(static_cast<std::int32_t>(b.Data().size()));
         },
         2, std::nullopt},
        {"negative offset",
         [](PairedFileBuilder& b) {
             b.AddText("First");
             b.AddOffset(-8);
         },
         2, std::nullopt},
        {"length word one byte past the end",
         [](PairedFileBuilder& b) {
             b.AddText("First");
             // At offset 7 of 8 the length word would need bytes 7 and 8, and byte 8 is outside.
             b.AddOffset(static_cast<std::int32_t>(b.Data().size()) - 1);
         },
         2, std::nullopt},
        {"length word as the last two bytes: an empty record",
         [](PairedFileBuilder& b) {
             b.AddText("First");
             // The length word claims 5 bytes and nothing follows; that is an empty text, not a
             // missing record.
             b.AppendData("\x05\x00"sv);
             b.AddOffset(static_cast<std::int32_t>(b.Data().size()) - 2);
         },
         2, ""},
        {"length word past the end of the data",
         [](PairedFileBuilder& b) { b.AddRaw(0x4000, "short"); }, 1, "short"},
        {"last text without its zero byte",
         [](PairedFileBuilder& b) {
             b.AddText("First");
             b.AddRaw(4, "abc");
         },
         2, "abc"},
        {"text without its zero byte runs up to the next zero",
         [](PairedFileBuilder& b) {
             // The missing zero lets the text run into the next length word, stored as 3, 0
             // because it counts the zero of "cd". The 3 is taken as a character and the 0 ends
             // the text.
             b.AddRaw(3, "ab");
             b.AddText("cd");
         },
         1, "ab\x03"},
        {"offset into the middle of a text",
         [](PairedFileBuilder& b) {
             b.AddText("Alphabet");
             // Bytes 4 and 5, "ph", are taken as the length word, so the text starts at 6 with
             // "abet".
             b.AddOffset(4);
         },
         2, "abet"},
        {"text past 64 KB with a saturated length word",
         [&longText](PairedFileBuilder& b) {
             b.AddText(longText);
             b.AddText("after");
         },
         1, longText},
        {"record after a text past 64 KB",
         [&longText](PairedFileBuilder& b) {
             b.AddText(longText);
             b.AddText("after");
         },
         2, "after"},
        {"empty offset file: no records", [](PairedFileBuilder& b) { b.AppendData("junk"); }, 1,
         std::nullopt},
        {"empty offset file: record 0", [](PairedFileBuilder& b) { b.AppendData("junk"); }, 0,
         std::nullopt},
        {"offset file of 3 bytes: no records",
         [](PairedFileBuilder& b) {
             b.AppendData("\x01\x00x");
             b.Offsets() = {0, 0, 0};
         },
         1, std::nullopt},
        {"empty data file", [](PairedFileBuilder& b) { b.AddOffset(0); }, 1, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        PairedFileBuilder builder;
        c.build(builder);
        ASSERT_TRUE(OpenPaired(builder)) << "opening does not check the contents";
        EXPECT_EQ(file.RecordText(c.n), c.text);
        // For a text, the copy gets room for its characters, the zero and three spare bytes; the
        // last four bytes of storage are guards it must not reach.
        std::vector<std::uint8_t> storage(c.text ? c.text->size() + 8 : 8, 'x');
        const auto buffer = std::span(storage).first(storage.size() - 4);
        EXPECT_EQ(file.CopyRecord(c.n, buffer), c.text.has_value());
        if (c.text) {
            // The zero is expected even where the data was cut before it, so the copy has to add
            // it itself.
            EXPECT_EQ(std::string(storage.begin(), storage.begin() + c.text->size() + 1),
                      *c.text + '\0');
        }
        EXPECT_EQ(std::string(storage.end() - 4, storage.end()), "xxxx");
    }
}

TEST_F(RecordFileTest, EmptyOffsetFileOpensWithNoRecords) {
    PairedFileBuilder builder;
    builder.AppendData("junk");
    ASSERT_TRUE(OpenPaired(builder));
    EXPECT_TRUE(file.IsOpen());
    EXPECT_EQ(file.RecordCount(), 0);
    // Record 0 stands for record 1, and with no records it has no offset either.
    EXPECT_EQ(file.OffsetOf(0), -1);
    EXPECT_EQ(file.OffsetOf(1), -1);
}

TEST(RecordFileOnDisk, OpensPairedFilesFromAFolder) {
    test::TempFolder folder;
    PosixFileSystem files;
    PosixSystemInfo system;
    const PairedFileBuilder builder{"On disk", "Second"};
    builder.WriteTo(folder, "DISK");
    CRecordFile file(files, system);
    ASSERT_TRUE(file.OpenPaired(folder.File("DISK.MED"), folder.File("DISK.MDX")));
    EXPECT_EQ(file.RecordText(2), "Second");
    // Failing on a file that was open must close it, on disk as in memory.
    EXPECT_FALSE(file.OpenPaired(folder.File("DISK.MED"), folder.File("NONE.MDX")));
    EXPECT_FALSE(file.IsOpen());
}

} // namespace
} // namespace qvr
