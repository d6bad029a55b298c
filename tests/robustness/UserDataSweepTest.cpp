// Every single-bit flip and every truncation of a small USER.DAT, as the program writes it (two
// topics' anchor tables, note texts and highlight tables, and a freed record). Each damaged copy
// either opens or is refused cleanly; the program's open never writes; what opens is read key
// by key through the note and highlight readers; qvrdat list, check, export and repair run on
// every copy and agree with the store about which copies are sound.

#include "personal/NoteStore.h"
#include "personal/RecordKinds.h"
#include "personal/UserDataAnnotations.h"
#include "personal/UserDataFile.h"
#include "tools/qvrdat/Qvrdat.h"

#include "tests/support/FaultyFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>

namespace qvr {
namespace {

using test::FaultyFiles;
using test::FileOp;

constexpr const char* kPath = "/data/USER.DAT";

bool OpenStore(CUserDataFile& store) {
    return store.Open(kPath, kUserDataSignature, kUserDataVersion, kUserDataKeyLength);
}

// The fixture, written by the program's own writers.
std::vector<std::uint8_t> Fixture() {
    FaultyFiles files;
    CUserDataFile store(files);
    EXPECT_TRUE(store.Create(kPath, kUserDataSignature, kUserDataVersion, kUserDataKeyLength,
                             kUserDataInitialCapacity));
    CNoteStore notes(&store);
    NoteAnchorTable table;
    table.count = 2;
    table.anchor[1] = 120;
    table.number[1] = 1;
    table.anchor[2] = 4;
    table.number[2] = 2;
    EXPECT_TRUE(notes.WriteNote(17, 1, "short"));
    EXPECT_TRUE(notes.WriteNote(17, 1, "a longer first note")); // leaves a freed record
    EXPECT_TRUE(notes.WriteNote(17, 2, "second"));
    EXPECT_TRUE(notes.SaveAnchorTable(17, table));
    EXPECT_TRUE(notes.SaveHighlights(
        17, HighlightTable{TableLoad::Absent, {{0, 9}, {30, 31}, {200, 260}}}));
    EXPECT_TRUE(notes.SaveHighlights(300, HighlightTable{TableLoad::Absent, {{5, 5}}}));
    store.Close();
    return files.Bytes(kPath);
}

struct Tally {
    int copies = 0;
    int opened = 0;
    int repaired = 0;
    int keysRead = 0;
    int salvagedRecords = 0; // records behind the damage that repair kept
    // Over the repaired copies with one flipped bit: the fixture's live records, and how many of
    // them the repaired file still holds under their key.
    int recordsPresent = 0;
    int recordsKept = 0;
};

// Reads every key of an open store the way the program does; the number of tables the program
// could not read.
int ReadEveryKey(CUserDataFile& store, Tally& tally) {
    int unreadable = 0;
    CNoteStore notes(&store);
    UserDataAnnotationStore annotations(store);
    // The keys are taken first: every read moves the store's cursor, so reading a topic's
    // notes in the middle of the walk would skip the keys between.
    std::vector<UserDataKey> keys;
    UserDataKey next{};
    for (bool more = store.First(next); more; more = store.Next(next)) {
        keys.push_back(next);
    }
    for (const UserDataKey& key : keys) {
        ++tally.keysRead;
        (void)annotations.Read(
            std::string_view(reinterpret_cast<const char*>(key.data()), key.size()));
        const auto parsed = ParseUserDataKey(key);
        if (!parsed) {
            continue;
        }
        const auto topic = static_cast<std::int32_t>(parsed->record);
        if (parsed->kind == kTableKind && parsed->sub == kAnchorTableSub) {
            const NoteAnchorTable table = notes.LoadAnchorTable(topic);
            unreadable += table.origin == TableLoad::Unreadable ? 1 : 0;
            for (int k = 1; k <= kMaxNotes; ++k) {
                if (table.Used(k)) {
                    (void)notes.ReadNote(topic, k);
                }
            }
        } else if (parsed->kind == kTableKind && parsed->sub == kHighlightTableSub) {
            const HighlightTable highlights = notes.LoadHighlights(topic);
            unreadable += highlights.origin == TableLoad::Unreadable ? 1 : 0;
            EXPECT_LE(highlights.ranges.size(), kMaxHighlightRanges);
        } else if (parsed->kind == kNoteKind) {
            std::vector<char> buffer(kNoteBufferSize, 'x');
            if (notes.ReadNote(topic, parsed->sub, buffer)) {
                EXPECT_NE(std::find(buffer.begin(), buffer.end(), '\0'), buffer.end());
            }
        }
    }
    return unreadable;
}

using Values = std::map<std::string, std::vector<std::uint8_t>>;

// The latest live value of each key before the first damage, as the store's walk reads them,
// and where that damage is (the size when there is none).
struct BeforeDamage {
    Values values;
    std::uint64_t damageAt = 0;
};

BeforeDamage ReadBeforeDamage(FaultyFiles& files) {
    BeforeDamage before;
    auto file = files.OpenExisting(kPath, FileAccess::ReadOnly);
    const auto size = file ? file->Size() : std::nullopt;
    if (!size || *size < kUserFileHeaderSize) {
        return before;
    }
    const ScanResult scan = ScanRecords(
        *file, *size, kUserDataKeyLength, [&](std::uint64_t offset, const RecordHeader& header) {
            if (header.used != 0) {
                std::vector<std::uint8_t> value(header.used);
                (void)file->ReadAt(offset + RecordHeaderSize(kUserDataKeyLength), value);
                before.values[std::string(header.key.begin(),
                                          header.key.begin() + kUserDataKeyLength)] = value;
            }
            return true;
        });
    before.damageAt = scan.damage == ScanDamage::None ? *size : scan.offset;
    return before;
}

Values ReadStore(CUserDataFile& store) {
    Values values;
    std::uint8_t key[kUserDataKeyLength];
    for (bool more = store.First(key); more; more = store.Next(key)) {
        std::vector<std::uint8_t> value(store.GetSize(key));
        EXPECT_TRUE(store.Read(key, value));
        values[std::string(key, key + sizeof key)] = value;
    }
    return values;
}

// A key whose bytes occur in the image at or after offset: a later copy may be there.
bool KeyOccursFrom(const std::vector<std::uint8_t>& image, const std::string& key,
                   std::uint64_t offset) {
    return offset < image.size() && std::search(image.begin() + static_cast<std::ptrdiff_t>(offset),
                                                image.end(), key.begin(), key.end()) != image.end();
}

std::string CheckText(FaultyFiles& files) {
    std::ostringstream out;
    std::ostringstream err;
    (void)RunQvrdat({"check", kPath}, files, out, err);
    return out.str();
}

int Qvrdat(FaultyFiles& files, std::vector<std::string> args) {
    std::ostringstream out;
    std::ostringstream err;
    return RunQvrdat(args, files, out, err);
}

// original: the fixture's live values when image differs from it by one flipped bit; such a
// flip damages at most one record, so repair may lose at most that one.
void Sweep(const std::vector<std::uint8_t>& image, const std::string& label, Tally& tally,
           const Values* original = nullptr) {
    SCOPED_TRACE(label);
    ++tally.copies;
    FaultyFiles files;
    files.Put(kPath, image);
    bool opened = false;
    int unreadableTables = 0;
    {
        CUserDataFile store(files);
        files.ClearCalls();
        opened = OpenStore(store);
        for (const auto& call : files.Calls()) {
            ASSERT_TRUE(call.op == FileOp::Read || call.op == FileOp::Size) << "open wrote";
        }
        ASSERT_EQ(files.Bytes(kPath), image) << "open changed the file";
        if (opened) {
            ++tally.opened;
            unreadableTables = ReadEveryKey(store, tally);
        } else {
            EXPECT_FALSE(store.IsOpen());
            EXPECT_NE(store.LastProblem(), StoreProblem::None);
        }
    }
    ASSERT_EQ(files.OpenHandles(), 0);

    const int check = Qvrdat(files, {"check", kPath});
    // Sound for check is what the program opens and reads whole.
    EXPECT_EQ(check == 0, opened && unreadableTables == 0)
        << "qvrdat check and the program disagree, check " << check << CheckText(files);
    (void)Qvrdat(files, {"list", kPath});
    (void)Qvrdat(files, {"export", kPath, "--format", "json"});
    (void)Qvrdat(files, {"export", kPath, "--format", "md"});
    EXPECT_EQ(files.Bytes(kPath), image) << "a reading command changed the file";

    const BeforeDamage before = ReadBeforeDamage(files);
    const int repair = Qvrdat(files, {"repair", kPath});
    ASSERT_EQ(files.OpenHandles(), 0);
    const std::string backup = std::string(kPath) + ".bak";
    if (repair == 0) {
        if (files.Exists(backup)) {
            ++tally.repaired;
            EXPECT_EQ(files.Bytes(backup), image) << "the backup is not the input";
        } else {
            EXPECT_EQ(files.Bytes(kPath), image) << "a file changed without a backup";
        }
        CUserDataFile store(files);
        EXPECT_TRUE(OpenStore(store)) << "repair reported success but the file does not open";
        if (store.IsOpen()) {
            ReadEveryKey(store, tally);
            // Repair keeps every record before the damage: each such key keeps its value,
            // unless a later copy of it lay behind the damage.
            const Values after = ReadStore(store);
            for (const auto& [key, value] : before.values) {
                const auto it = after.find(key);
                ASSERT_NE(it, after.end()) << "repair dropped " << key << ", which lay before "
                                           << "the damage at " << before.damageAt;
                if (!KeyOccursFrom(image, key, before.damageAt)) {
                    EXPECT_EQ(it->second, value) << "repair changed " << key;
                }
            }
            tally.salvagedRecords += static_cast<int>(after.size() - before.values.size());
            if (original != nullptr && files.Exists(backup)) {
                int kept = 0;
                for (const auto& entry : *original) {
                    kept += after.contains(entry.first) ? 1 : 0;
                }
                tally.recordsPresent += static_cast<int>(original->size());
                tally.recordsKept += kept;
                EXPECT_GE(kept + 1, static_cast<int>(original->size()))
                    << "repair lost more than the one damaged record: " << CheckText(files);
            }
        }
    } else {
        EXPECT_EQ(repair, 1);
        EXPECT_EQ(files.Bytes(kPath), image) << "a refused repair changed the file";
        EXPECT_FALSE(files.Exists(backup));
    }
}

TEST(UserDataSweepTest, EveryBitFlipAndTruncationOpensOrIsRefusedCleanly) {
    const std::vector<std::uint8_t> fixture = Fixture();
    ASSERT_GT(fixture.size(), 85u);
    Tally tally;
    Sweep(fixture, "the fixture itself", tally);
    ASSERT_EQ(tally.opened, 1);
    Values original;
    {
        FaultyFiles files;
        files.Put(kPath, fixture);
        original = ReadBeforeDamage(files).values;
    }
    for (std::size_t byte = 0; byte < fixture.size(); ++byte) {
        for (int bit = 0; bit < 8; ++bit) {
            auto copy = fixture;
            copy[byte] = static_cast<std::uint8_t>(copy[byte] ^ (1u << bit));
            Sweep(copy, "bit " + std::to_string(bit) + " of byte " + std::to_string(byte), tally,
                  &original);
            if (HasFatalFailure()) {
                return;
            }
        }
    }
    for (std::size_t size = 0; size < fixture.size(); ++size) {
        const std::vector<std::uint8_t> copy(fixture.begin(),
                                             fixture.begin() + static_cast<long>(size));
        Sweep(copy, "cut to " + std::to_string(size) + " bytes", tally);
        if (HasFatalFailure()) {
            return;
        }
    }
    std::printf("%zu-byte fixture: %d damaged copies, %d opened, %d repaired, %d keys read, "
                "%d records kept from behind the damage; after one flipped bit, repair kept %d "
                "of %d records present\n",
                fixture.size(), tally.copies - 1, tally.opened - 1, tally.repaired, tally.keysRead,
                tally.salvagedRecords, tally.recordsKept, tally.recordsPresent);
    EXPECT_GT(tally.salvagedRecords, 0);
}

} // namespace
} // namespace qvr
