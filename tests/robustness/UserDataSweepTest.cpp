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
};

// Reads every key of an open store the way the program does.
void ReadEveryKey(CUserDataFile& store, Tally& tally) {
    CNoteStore notes(&store);
    UserDataAnnotationStore annotations(store);
    std::uint8_t key[kUserDataKeyLength];
    for (bool more = store.First(key); more; more = store.Next(key)) {
        ++tally.keysRead;
        (void)annotations.Read(std::string_view(reinterpret_cast<const char*>(key), sizeof key));
        const auto parsed = ParseUserDataKey(key);
        if (!parsed) {
            continue;
        }
        const auto topic = static_cast<std::int32_t>(parsed->record);
        if (parsed->kind == kTableKind && parsed->sub == kAnchorTableSub) {
            const NoteAnchorTable table = notes.LoadAnchorTable(topic);
            for (int k = 1; k <= kMaxNotes; ++k) {
                if (table.Used(k)) {
                    (void)notes.ReadNote(topic, k);
                }
            }
        } else if (parsed->kind == kTableKind && parsed->sub == kHighlightTableSub) {
            const HighlightTable highlights = notes.LoadHighlights(topic);
            EXPECT_LE(highlights.ranges.size(), kMaxHighlightRanges);
        } else if (parsed->kind == kNoteKind) {
            std::vector<char> buffer(kNoteBufferSize, 'x');
            if (notes.ReadNote(topic, parsed->sub, buffer)) {
                EXPECT_NE(std::find(buffer.begin(), buffer.end(), '\0'), buffer.end());
            }
        }
    }
}

int Qvrdat(FaultyFiles& files, std::vector<std::string> args) {
    std::ostringstream out;
    std::ostringstream err;
    return RunQvrdat(args, files, out, err);
}

void Sweep(const std::vector<std::uint8_t>& image, const std::string& label, Tally& tally) {
    SCOPED_TRACE(label);
    ++tally.copies;
    FaultyFiles files;
    files.Put(kPath, image);
    bool opened = false;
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
            ReadEveryKey(store, tally);
        } else {
            EXPECT_FALSE(store.IsOpen());
            EXPECT_NE(store.LastProblem(), StoreProblem::None);
        }
    }
    ASSERT_EQ(files.OpenHandles(), 0);

    const int check = Qvrdat(files, {"check", kPath});
    EXPECT_EQ(check == 0, opened) << "qvrdat check and the store disagree, check " << check;
    (void)Qvrdat(files, {"list", kPath});
    (void)Qvrdat(files, {"export", kPath, "--format", "json"});
    (void)Qvrdat(files, {"export", kPath, "--format", "md"});
    EXPECT_EQ(files.Bytes(kPath), image) << "a reading command changed the file";

    const int repair = Qvrdat(files, {"repair", kPath});
    ASSERT_EQ(files.OpenHandles(), 0);
    if (repair == 0) {
        tally.repaired += files.Exists(std::string(kPath) + ".bak") ? 1 : 0;
        CUserDataFile store(files);
        EXPECT_TRUE(OpenStore(store)) << "repair reported success but the file does not open";
        if (store.IsOpen()) {
            ReadEveryKey(store, tally);
        }
    } else {
        EXPECT_EQ(repair, 1);
        EXPECT_EQ(files.Bytes(kPath), image) << "a refused repair changed the file";
        EXPECT_FALSE(files.Exists(std::string(kPath) + ".bak"));
    }
}

TEST(UserDataSweepTest, EveryBitFlipAndTruncationOpensOrIsRefusedCleanly) {
    const std::vector<std::uint8_t> fixture = Fixture();
    ASSERT_GT(fixture.size(), 85u);
    Tally tally;
    Sweep(fixture, "the fixture itself", tally);
    ASSERT_EQ(tally.opened, 1);
    for (std::size_t byte = 0; byte < fixture.size(); ++byte) {
        for (int bit = 0; bit < 8; ++bit) {
            auto copy = fixture;
            copy[byte] = static_cast<std::uint8_t>(copy[byte] ^ (1u << bit));
            Sweep(copy, "bit " + std::to_string(bit) + " of byte " + std::to_string(byte), tally);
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
    std::printf("%zu-byte fixture: %d damaged copies, %d opened, %d repaired, %d keys read\n",
                fixture.size(), tally.copies - 1, tally.opened - 1, tally.repaired, tally.keysRead);
}

} // namespace
} // namespace qvr
