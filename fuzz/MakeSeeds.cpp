// Writes the seed corpus of every fuzz target: small inputs in each target's own layout, built
// from the compiled sample book and the test builders.
// Usage: qvr_fuzz_seeds BOOK_FOLDER CORPUS_FOLDER   (BOOK_FOLDER holds CHTITLE.MED and the rest)

#include "content/ChapterTree.h"
#include "content/RecordFile.h"
#include "fuzz/FuzzInput.h"
#include "personal/RecordKinds.h"
#include "tests/support/BookFileBuilder.h"
#include "tests/support/FakeSystemInfo.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/UserDataBuilder.h"
#include "textengine/AnnotationRecords.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using qvr::fuzz::SeedWriter;
using Bytes = std::vector<std::uint8_t>;

// The root folder for every Save; main sets it before the first seed is written.
std::filesystem::path corpus;

// Creates the target's folder when needed and replaces a seed of the same name. Binary mode keeps
// newline bytes in the seed from being translated.
void Save(const std::string& target, const std::string& name, const SeedWriter& seed) {
    const auto folder = corpus / target;
    std::filesystem::create_directories(folder);
    std::ofstream out(folder / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(seed.Bytes().data()),
              static_cast<std::streamsize>(seed.Bytes().size()));
}

// A file that cannot be opened gives an empty vector.
Bytes ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> chars{std::istreambuf_iterator<char>(in), {}};
    return Bytes(chars.begin(), chars.end());
}

// Interesting() reads a kind byte and a delta byte; kind 0 gives a small number.
SeedWriter& Small(SeedWriter& seed, int value) {
    // The reader takes the delta byte modulo 16 and subtracts 8, so -8 to 7 come back unchanged: 3
    // is stored as 11 and read as 3. Other values wrap, 9 being read as -7.
    return seed.Byte(0).Byte(static_cast<std::uint8_t>(value + 8));
}

// The sample book's records, read through the program's own reader.
class Book {
public:
    // The files are copied into memory under their bare names before the readers open them there.
    // ChptTree.MED has no partner and is kept only as raw bytes.
    explicit Book(const std::filesystem::path& folder) {
        for (const char* name : {"CHTITLE", "KBXSmall", "KBXLarge"}) {
            for (const char* ext : {".MED", ".MDX"}) {
                files_.files[std::string(name) + ext] =
                    ReadFile(folder / (std::string(name) + ext));
            }
        }
        files_.files["ChptTree.MED"] = ReadFile(folder / "ChptTree.MED");
        titles_.OpenPaired("CHTITLE.MED", "CHTITLE.MDX");
        shorts_.OpenPaired("KBXSmall.MED", "KBXSmall.MDX");
        topics_.OpenPaired("KBXLarge.MED", "KBXLarge.MDX");
    }
    std::string Title(int n) const { return std::string(titles_.RecordText(n).value_or("")); }
    std::string Outline(int n) const { return std::string(shorts_.RecordText(n).value_or("")); }
    // The limit keeps seeds small; a shorter text is returned whole and an unreadable record as an
    // empty string.
    std::string Topic(int n, std::size_t limit) const {
        return std::string(topics_.RecordText(n).value_or("").substr(0, limit));
    }
    // Looking up an unknown name adds an empty file, so this cannot be const and ChapterTreeSeeds
    // needs a Book it may change.
    const Bytes& File(const std::string& name) { return files_.files[name]; }

private:
    qvr::test::MemoryFileSystem files_;
    qvr::test::FakeSystemInfo system_;
    // The readers are built from files_ and system_, which must therefore stay declared above
    // them.
    qvr::CRecordFile titles_{files_, system_};
    qvr::CRecordFile shorts_{files_, system_};
    qvr::CRecordFile topics_{files_, system_};
};

void RecordFileSeeds(const Book& book) {
    qvr::test::PairedFileBuilder paired;
    for (int n = 1; n <= 6; ++n) {
        paired.AddText(book.Title(n));
    }
    paired.AddRaw(0xFFFF, "no zero byte at the end");
    // One offset lies before the data and the next far beyond its end.
    paired.AddOffset(-4);
    paired.AddOffset(1 << 30);
    SeedWriter seed;
    seed.Byte(0).Byte(0).Chunk(paired.Data()).Chunk(paired.Offsets());
    // Runs past both ends of the records added above, to ask for missing ones too.
    for (int n = -1; n <= 10; ++n) {
        Small(seed, n);
        Small(seed, n * 4);
        seed.Byte(static_cast<std::uint8_t>(n + 1));
        seed.Byte(16);
    }
    Save("record_file", "paired_titles", seed);

    SeedWriter fixed;
    // The empty chunk still writes its two length bytes, which keeps the values after it in step
    // for the reader.
    fixed.Byte(1).Byte(4).Chunk(qvr::test::Words32({1, 2, 3, 0x80000000u, 5})).Chunk({});
    for (int n = -1; n <= 6; ++n) {
        Small(fixed, n);
        Small(fixed, n * 4 + 1);
        fixed.Byte(static_cast<std::uint8_t>(n + 3)).Byte(3);
    }
    Save("record_file", "fixed_words", fixed);
}

void RecordFileSetSeeds() {
    SeedWriter seed;
    seed.Byte(3);
    // The three files hold 3, 5 and 2 records of 4, 2 and 4 bytes, ten in all, so the loop from -1
    // to 12 asks beyond both ends and across each join.
    seed.Byte(4).Chunk(qvr::test::Words32({1, 2, 3})).Byte(1);
    seed.Byte(2).Chunk(qvr::test::Words16({7, 8, 9, 10, 11})).Byte(1);
    seed.Byte(4).Chunk(qvr::test::Words32({4, 5})).Byte(1);
    for (int n = -1; n <= 12; ++n) {
        Small(seed, n);
        Small(seed, n * 3);
        seed.Byte(static_cast<std::uint8_t>(n + 1)).Byte(9).Byte(1);
    }
    Save("record_file_set", "three_files", seed);
}

void ChapterTreeSeeds(Book& book) {
    const Bytes& tree = book.File("ChptTree.MED");
    // One filter word for each four-byte entry, all 1 except the third. The tree must have at
    // least three entries for the next line to be valid.
    std::vector<std::uint16_t> filter(tree.size() / 4, 1);
    filter[2] = 0;
    SeedWriter seed;
    // 7 sets all three mode bits and 1 is the filter mask, so the third entry's word shares no bit
    // with it. The chunks must follow in the order the target reads them: tree, filter, titles,
    // title offsets.
    seed.Byte(7).Word16(1).Chunk(tree).Chunk(qvr::test::Words16(filter));
    // A chunk's length is written in 16 bits, so each file must stay under 65536 bytes to be read
    // back whole.
    seed.Chunk(book.File("CHTITLE.MED")).Chunk(book.File("CHTITLE.MDX"));
    Save("chapter_tree", "sample_book", seed);

    using qvr::ChapterTreeEntry;
    const auto entry = [](std::uint32_t key, int level) {
        return ChapterTreeEntry::Compose({key, 3, static_cast<std::uint8_t>(level), true, false})
            .Value();
    };
    // Levels that jump, an entry of a placeholder kind and keys past the titles.
    const Bytes broken =
        qvr::test::Words32({entry(0x30001, 0), entry(0x30002, 2), entry(0x40003, 1),
                            entry(0x50004, 1), entry(0x3FFFF, 3), entry(0x30005, 0)});
    // Includes a title with trailing spaces and an empty one.
    qvr::test::PairedFileBuilder titles{"One", "Two  ", "Three", "", "Five"};
    SeedWriter odd;
    // Four filter words stand against six entries, so the last two have none, and a mask of 0
    // shares no bit with any word.
    odd.Byte(7).Word16(0).Chunk(broken).Chunk(qvr::test::Words16({1, 1, 0, 1}));
    odd.Chunk(titles.Data()).Chunk(titles.Offsets());
    Save("chapter_tree", "broken_levels", odd);
}

void TextSeeds(const Book& book) {
    const std::string words[] = {"fever", "cold|rest", "water"};
    for (int t = 0; t < 3; ++t) {
        SeedWriter seed;
        seed.Byte(static_cast<std::uint8_t>(t))
            .Byte(100)
            .Byte(75)
            .Word16(static_cast<std::uint16_t>(200 + 100 * t));
        // The three seeds use topics 10, 13 and 16, each cut to 1500 bytes; only the middle one
        // has two search words, parted by a bar.
        seed.Text(words[t]).Text(t == 1 ? "1|2" : "").Text(book.Topic(10 + 3 * t, 1500));
        Small(seed, 10 + 3 * t);
        // Steps: keys, a double click, a selection drag, a relayout, copying.
        for (int k = 0; k < 13; ++k) {
            // k is at most 12, so it fits below the 0x40 bit: 5 gives 0x45.
            seed.Word16(40).Word16(20).Byte(0).Byte(static_cast<std::uint8_t>(k | 0x40));
        }
        seed.Word16(60).Word16(40).Byte(3);
        seed.Word16(20).Word16(20).Byte(4).Byte(140).Byte(140);
        seed.Word16(0).Word16(0).Byte(5).Word16(17);
        seed.Word16(0).Word16(0).Byte(9);
        Save("text_view", "topic_" + std::to_string(t), seed);
    }
    SeedWriter markup;
    // The text ends in a lone backslash, a code cut short by the end of the text.
    markup.Byte(1).Byte(50).Byte(50).Word16(120).Text("a|\\").Text("45").Text(
        "\\S0\\F001Head\\F000\\R\\M12\\T40tab\\I3 icon \\N2 \\S44end\\R\\B1\\C2x\\");
    Save("text_view", "markup", markup);
}

void AnnotationSeeds(const Book& book) {
    qvr::AnchorTableFields fields;
    fields.count = 3;
    for (int k = 1; k <= 3; ++k) {
        fields.anchor[static_cast<std::size_t>(k)] = 40 * k;
        fields.number[static_cast<std::size_t>(k)] = k;
    }
    // Slot 50 lies beyond the count of 3 and has a negative anchor.
    fields.anchor[50] = -7;
    fields.number[50] = 50;
    const auto table = qvr::EncodeAnchorTable(fields);
    // One ordinary range, one reversed, one starting before the text and one ending far past it.
    const std::vector<qvr::CharRange> ranges{{5, 20}, {30, 25}, {-3, 4}, {100, 100000}};
    SeedWriter seed;
    seed.Text(book.Topic(13, 1200));
    // The 1 makes the target take the table as a raw chunk instead of building one from draws; the
    // same choice is made for the ranges below.
    seed.Byte(1).Chunk(Bytes(table.begin(), table.end()));
    seed.Byte(1).Chunk(qvr::SerialiseRanges(ranges));
    seed.Byte(0); // notes from 1
    // With a start of 1 these become notes 1, 3 and 5. The explicit length of 11 keeps the zero
    // byte of the first; the other two have none.
    seed.Text(std::string("First note\0", 11)).Text("Second").Text(std::string(10, 'x'));
    // No faults, then a layout width of 17 + 300 = 317.
    seed.Byte(0).Word16(300);
    // Step 0 marks a selection from the four small numbers, and the 1 after them chooses to
    // highlight it.
    seed.Byte(0);
    Small(seed, 1);
    Small(seed, 2);
    Small(seed, 1);
    Small(seed, 9);
    seed.Byte(1);
    // Step 2 adds a note: answer 0 is OK, followed by the editor's text and the caret place. Step
    // 4 below deletes at that same place.
    seed.Byte(2).Byte(0).Text("added");
    Small(seed, 0);
    Small(seed, 3);
    seed.Byte(3);
    Small(seed, 2);
    seed.Byte(4);
    Small(seed, 0);
    Small(seed, 3);
    // Lays the text out again at width 117.
    seed.Byte(7).Word16(100);
    Save("annotations", "three_notes", seed);
}

void OutlineSeeds(const Book& book) {
    for (int n : {10, 13, 16}) {
        SeedWriter seed;
        // Written raw, without a length word, because the outline target takes its whole input as
        // the text.
        seed.Raw(qvr::test::BytesOf(book.Outline(n)));
        Save("outline", "record_" + std::to_string(n), seed);
    }
    SeedWriter odd;
    odd.Raw(qvr::test::BytesOf("Title only\\m0"));
    Save("outline", "title_only", odd);
}

void ProfileSeeds() {
    SeedWriter seed;
    // Mixes CRLF and bare LF line ends, a comment line and spaces around a value.
    seed.Byte(0).Text("[OPTIONS]\r\nhilite=255\r\n; a comment\r\nwcount= 12 \r\n[PATHS]\r\n"
                      "program_data=/opt/q/\r\n[Bookmarks]\nnumber=1\nbook1=196618,Colds\n");
    // Write a number and read it back, then a text, then delete.
    seed.Byte(0).Byte(0).Byte(0).Byte(0).Byte(1).Byte(3).Word32(42);
    seed.Byte(0).Byte(0).Byte(0).Byte(0).Byte(1).Byte(0).Word32(7);
    seed.Byte(1).Byte(2).Byte(3).Byte(1).Byte(2).Byte(4).Byte(2).Byte(5).Byte(6).Byte(7);
    seed.Byte(0xE0).Text("OPTIONS").Byte(0xE0).Text("hilite").Byte(0x77).Byte(3).Word32(1);
    seed.Byte(0).Byte(0).Byte(0).Byte(0).Byte(1).Byte(5);
    Save("profile", "settings", seed);
}

void BookmarkSeeds() {
    SeedWriter seed;
    // Besides a plain entry there is one without a comma, one with a negative key and one with the
    // largest 32-bit key.
    seed.Text("[Bookmarks]\r\nnumber=4\r\nbook1=196618,Colds\r\nbook2=no comma\r\n"
              "book3=-5,Negative\r\nbook4=4294967295,Wide\r\n");
    seed.Byte(1);
    seed.Byte(1).Word16(13).Byte(1).Text("Toggled");
    // Key 10 equals the low word of 196618, the key of Colds, so this adds a key that matches an
    // entry by its low word.
    seed.Byte(1).Word16(10).Byte(0).Text("Added");
    // The 3 picks the save and reload step; the line after it removes entry 1.
    seed.Byte(1).Word16(10).Byte(3);
    seed.Byte(0).Word32(7).Byte(2);
    Small(seed, 1);
    Save("bookmarks", "four_entries", seed);
}

// The store image shared by two targets: an anchor table, highlight ranges, notes with and without
// a closing zero, and a freed record between live ones.
Bytes UserData() {
    const auto ranges = qvr::SerialiseRanges(std::vector<qvr::CharRange>{{8, 16}, {18, 23}});
    qvr::AnchorTableFields fields;
    fields.count = 1;
    fields.anchor[1] = 12;
    fields.number[1] = 1;
    const auto table = qvr::EncodeAnchorTable(fields);
    return qvr::test::UserDataBuilder()
        .Live("D0032101", std::string(table.begin(), table.end()))
        .Live("D0032102", std::string(ranges.begin(), ranges.end()))
        .Live("N0032101", std::string("A note\0", 7))
        .Record("N0032102", 40, 0, "", 0, 0) // a freed record
        .Live("N0032103", "no zero")
        .Bytes();
}

void UserDataSeeds() {
    SeedWriter seed;
    seed.Chunk(UserData());
    seed.Byte(2).Byte(0).Text("a new table value");                           // write
    seed.Byte(3).Byte(11);                                                    // check it
    seed.Byte(4).Byte(3).Byte(2);                                             // delete
    seed.Byte(2).Byte(4).Byte(4);                                             // rename
    seed.Byte(0).Byte(5).Word16(2).Word16(3).Byte(0).Byte(1).Byte(2).Byte(3); // write part
    seed.Byte(0).Byte(6).Byte(0).Byte(7).Byte(0).Byte(8).Byte(0);             // walk, seek, readers
    seed.Byte(1).Byte(9).Byte(0).Byte(1).Byte(10);                            // compact, reopen
    Save("user_data", "small_store", seed);

    SeedWriter damaged;
    Bytes cut = UserData();
    // Dropping three bytes makes the image end before its last data is complete.
    cut.resize(cut.size() - 3);
    damaged.Chunk(cut).Byte(0).Byte(0).Text("x");
    Save("user_data", "torn_tail", damaged);
}

void QvrdatSeeds(const Book& book) {
    SeedWriter seed;
    seed.Chunk(UserData()).Byte(4);
    for (int n = 1; n <= 4; ++n) {
        // Four pairs of a title and the first 300 bytes of its topic.
        seed.Text(book.Title(n)).Text(book.Topic(n, 300));
    }
    seed.Byte(1);
    Save("qvrdat", "small_store", seed);
    SeedWriter bad;
    bad.Chunk(qvr::test::BytesOf("KBX FOR WINDOWS but short"));
    Save("qvrdat", "short_header", bad);
}

void SearchSeeds(const Book& book) {
    for (int t = 0; t < 3; ++t) {
        SeedWriter seed;
        // Bit 0x40 is set only for the last seed, the one whose search text has two words.
        seed.Byte(static_cast<std::uint8_t>(t == 2 ? 0x7F : 0x3F))
            .Text(t == 0   ? "fever"
                  : t == 1 ? "the"
                           : "rest in");
        seed.Byte(10);
        for (int n = 1; n <= 11; ++n) {
            seed.Byte(0).Text(book.Topic(n, 250));
        }
        Save("search", "book_" + std::to_string(t), seed);
    }
    SeedWriter long_front;
    long_front.Byte(0x07).Text("edge");
    long_front.Byte(0);
    // The 58 letters and a space put "edge" at offset 59 of an otherwise unbroken text.
    long_front.Byte(0xFF).Text(std::string(58, 'a') + " edge ");
    Save("search", "front_matter_parts", long_front);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: qvr_fuzz_seeds BOOK_FOLDER CORPUS_FOLDER\n";
        return 2;
    }
    // Must precede the seed functions, since each of them saves below this folder.
    corpus = argv[2];
    Book book(argv[1]);
    RecordFileSeeds(book);
    RecordFileSetSeeds();
    ChapterTreeSeeds(book);
    TextSeeds(book);
    AnnotationSeeds(book);
    OutlineSeeds(book);
    ProfileSeeds();
    BookmarkSeeds();
    UserDataSeeds();
    QvrdatSeeds(book);
    SearchSeeds(book);
    return 0;
}
