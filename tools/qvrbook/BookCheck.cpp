/*
 * Checks the files of a book folder against each other and returns one sentence for each problem
 * found. CheckBook runs a Checker, whose stages build on one another: Load fills book_,
 * CheckCounts proves that the files agree on the number of records, and CheckRecordsInside proves
 * that each record's text can be read. Only then do the checks of tree, front matter, topics and
 * tips run, and they index and dereference without asking again. OutlineEntries and SectionMarks
 * parse the texts' backslash codes, so that CheckOutline can match each outline entry with its
 * mark.
 */
#include "tools/qvrbook/BookCheck.h"

#include "content/TipsFile.h"
#include "platform/AnsiText.h"
#include "tools/qvrbook/BookFiles.h"

#include <algorithm>
#include <optional>

namespace qvr::book {
namespace {

// The three pairs stay empty when their files cannot be read. The checks after Load dereference
// them untested, which holds because Load then returns false and Run stops.
struct Book {
    std::optional<PairedRecords> titles;
    std::optional<PairedRecords> shortTexts;
    std::optional<PairedRecords> topicTexts;
    std::vector<std::uint32_t> tree;
    // Set by CheckCounts from the titles. Records are numbered from 1 to this value, while the
    // tree has one entry more, its entry 0.
    std::size_t records = 0;
};

class Checker {
public:
    Checker(const std::string& folder, const FileSystem& files)
        : root_(WithSlash(folder)), files_(files) {}

    std::vector<std::string> Run() {
        if (!Load()) {
            return problems_;
        }
        CheckCounts();
        if (!problems_.empty()) {
            return problems_; // record-by-record checks would only repeat the count's fault
        }
        CheckRecordsInside();
        // Only unreadable records stop the run here. A wrong length word or a byte from 0x80 up is
        // reported too, but the text is still there for the later checks.
        if (recordsOutside_) {
            return problems_; // the checks of the texts would only repeat the lost records
        }
        CheckTree();
        CheckFrontMatter();
        CheckTopics();
        CheckTips();
        return problems_;
    }

private:
    void Problem(std::string text) { problems_.push_back(std::move(text)); }

    std::optional<PairedRecords> LoadPair(std::string_view name) {
        const std::string base = root_ + std::string(name);
        auto data = ReadBytes(files_, base + ".MED");
        auto index = ReadBytes(files_, base + ".MDX");
        if (!data || !index) {
            // When both files are missing, only the .MED file is named.
            Problem("cannot read " + base + (data ? ".MDX" : ".MED"));
            return std::nullopt;
        }
        // An odd size does not keep the pair from being built, but the recorded problem makes Load
        // return false, so its records are not examined.
        if (index->size() % 4 != 0) {
            Problem(std::string(name) + ".MDX: size " + std::to_string(index->size()) +
                    " is not a multiple of 4");
        }
        return PairedRecords(std::move(*data), std::move(*index));
    }

    // Tries all the files before it gives up, so one run names every one that cannot be read.
    // Success means that no problem at all was recorded, not merely that the files opened.
    bool Load() {
        book_.titles = LoadPair(kTitlesFile);
        book_.shortTexts = LoadPair(kShortTextFile);
        book_.topicTexts = LoadPair(kTopicTextFile);
        const auto tree = ReadBytes(files_, root_ + std::string(kChapterTreeFile));
        if (!tree) {
            Problem("cannot read " + root_ + std::string(kChapterTreeFile));
        } else {
            if (tree->size() % 4 != 0) {
                Problem("ChptTree.MED: size " + std::to_string(tree->size()) +
                        " is not a multiple of 4");
            }
            // Entries are stored low byte first: the bytes 01 02 00 00 give 0x0201, which is 513.
            // The bound leaves out an incomplete entry at the end, already reported above.
            for (std::size_t at = 0; at + 4 <= tree->size(); at += 4) {
                book_.tree.push_back(static_cast<std::uint32_t>((*tree)[at]) |
                                     static_cast<std::uint32_t>((*tree)[at + 1]) << 8 |
                                     static_cast<std::uint32_t>((*tree)[at + 2]) << 16 |
                                     static_cast<std::uint32_t>((*tree)[at + 3]) << 24);
            }
        }
        return problems_.empty();
    }

    void CheckCounts() {
        const std::size_t n = book_.titles->Count();
        book_.records = n;
        // Testing for too few records first keeps the unsigned subtraction from wrapping round.
        // With 9 front records, two topics make 15 records, and the tree must then have 16
        // entries.
        if (n < kFrontRecords || (n - kFrontRecords) % 3 != 0) {
            Problem("CHTITLE holds " + std::to_string(n) +
                    " records; a book holds 9 + 3 per topic");
        }
        if (n > kMaxRecords) {
            Problem("CHTITLE holds " + std::to_string(n) + " records; at most 65535 fit");
        }
        if (book_.shortTexts->Count() != n || book_.topicTexts->Count() != n) {
            Problem("record counts differ: CHTITLE " + std::to_string(n) + ", KBXSmall " +
                    std::to_string(book_.shortTexts->Count()) + ", KBXLarge " +
                    std::to_string(book_.topicTexts->Count()));
        }
        if (book_.tree.size() != n + 1) {
            Problem("ChptTree.MED has " + std::to_string(book_.tree.size()) +
                    " entries; the titles call for " + std::to_string(n + 1));
        }
    }

    void CheckRecordsInside() {
        const std::pair<std::string_view, const PairedRecords*> files[] = {
            {kTitlesFile, &*book_.titles},
            {kShortTextFile, &*book_.shortTexts},
            {kTopicTextFile, &*book_.topicTexts}};
        for (const auto& [name, records] : files) {
            std::size_t firstOutside = 0;
            std::size_t outside = 0;
            for (std::size_t n = 1; n <= book_.records; ++n) {
                const auto text = records->Text(n);
                if (!text) {
                    // The postfix increment counts the record and yields the old count, so only
                    // the first lost record is remembered: with 7, 8 and 9 lost, firstOutside
                    // stays 7 and outside ends at 3.
                    firstOutside = outside++ == 0 ? n : firstOutside;
                    continue;
                }
                // The length word counts the closing zero, so a text of 5 characters needs 6.
                // Anything longer than kLongRecordLength is expected to carry that value instead
                // of its true length.
                const std::size_t length = text->size() + 1;
                const std::uint16_t expected = length > kLongRecordLength
                                                   ? kLongRecordLength
                                                   : static_cast<std::uint16_t>(length);
                if (*records->LengthWord(n) != expected) {
                    Problem(std::string(name) + " record " + std::to_string(n) + ": length word " +
                            std::to_string(*records->LengthWord(n)) + ", text needs " +
                            std::to_string(expected));
                }
                // The cast matters where plain char is signed: such a byte would be negative there
                // and the comparison would never hold. One problem is reported for a record,
                // however many such bytes it has.
                const auto bad = std::find_if(text->begin(), text->end(), [](char c) {
                    return static_cast<unsigned char>(c) >= 0x80;
                });
                if (bad != text->end()) {
                    Problem(std::string(name) + " record " + std::to_string(n) +
                            " holds a byte from 0x80 up");
                }
            }
            // A file cut short loses every record behind the cut: one problem, not one a record.
            recordsOutside_ = recordsOutside_ || outside > 0;
            if (outside == 1) {
                Problem(std::string(name) + " record " + std::to_string(firstOutside) +
                        " lies outside its file or has no closing zero byte");
            } else if (outside > 1) {
                Problem(std::string(name) + ".MED: " + std::to_string(outside) +
                        " records, the first of them record " + std::to_string(firstOutside) +
                        ", lie outside the file or have no closing zero byte; the file may be "
                        "cut short");
            }
        }
    }

    void CheckTree() {
        if (book_.tree[0] != 0) {
            Problem("chapter tree entry 0 is not 0");
        }
        for (std::size_t e = 1; e < book_.tree.size(); ++e) {
            const ChapterEntry got = DecodeEntry(book_.tree[e]);
            const auto number = static_cast<std::uint32_t>(e);
            ChapterEntry want;
            if (e <= kFrontRecords) {
                const bool used = e % 3 == 1;
                // The icon is copied from the entry itself, so the comparison below cannot fail on
                // it; its range is checked on its own, and for front matter only in the used
                // entries, the first of each three.
                want = {number, kFrontMatterKind, got.icon, 1, used, false};
                if (used && (got.icon < 1 || got.icon > 6)) {
                    Problem("chapter tree entry " + std::to_string(e) + ": icon " +
                            std::to_string(got.icon) + " is not one of 1 to 6");
                }
            } else {
                // A topic takes three entries: the first stands at level 0 and the two after it at
                // level 1, all of them listable.
                want = {number, kTopicKind, got.icon, e % 3 == 1 ? 0u : 1u, true, false};
                if (got.icon < 1 || got.icon > 6) {
                    Problem("chapter tree entry " + std::to_string(e) + ": icon " +
                            std::to_string(got.icon) + " is not one of 1 to 6");
                }
            }
            if (got != want) {
                Problem("chapter tree entry " + std::to_string(e) + " is " + Describe(got) +
                        "; expected " + Describe(want));
            }
        }
    }

    static std::string Describe(const ChapterEntry& entry) {
        return "number " + std::to_string(entry.number) + " kind " + std::to_string(entry.kind) +
               " icon " + std::to_string(entry.icon) + " level " + std::to_string(entry.level) +
               (entry.listable ? " listable" : " not listable") +
               (entry.iconVariant ? " variant" : "");
    }

    // These run after CheckRecordsInside has found every text, so an empty result means a text
    // that is really empty. The views point into book_ and are good only as long as it is.
    std::string_view Title(std::size_t n) const { return book_.titles->Text(n).value_or(""); }
    std::string_view Short(std::size_t n) const { return book_.shortTexts->Text(n).value_or(""); }
    std::string_view Large(std::size_t n) const { return book_.topicTexts->Text(n).value_or(""); }

    void CheckTitle(std::size_t n) {
        const std::string_view title = Title(n);
        if (title.empty() || !IsAsciiLetter(title.front())) {
            Problem("record " + std::to_string(n) + ": the title \"" + std::string(title) +
                    "\" does not start with a letter");
        }
    }

    // The outline of record n must list every part of record n's text, and each entry must
    // reach a section mark.
    void CheckOutline(std::size_t n) {
        const std::string_view outline = Short(n);
        const std::vector<std::string> entries = OutlineEntries(outline);
        if (entries.size() < 2) {
            Problem("record " + std::to_string(n) + ": the outline gives " +
                    std::to_string(entries.size()) + " Quick Find entries; at least 2 expected");
        }
        const std::string_view text = Large(n);
        const std::vector<int> marks = SectionMarks(text);
        // Entries are matched by position: three entries need the marks 0, 1 and 2, in any order
        // in the text. Marks beyond the entries raise no problem.
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (std::find(marks.begin(), marks.end(), static_cast<int>(i)) == marks.end()) {
                Problem("record " + std::to_string(n) + ": Quick Find entry \"" + entries[i] +
                        "\" has no section mark " + std::to_string(i) + " in the text");
            }
        }
        // The first mark must fall below the title line: line 0 reads as "no section".
        const std::size_t firstMark = std::min(text.find("\\S"), text.find("\\s"));
        const std::size_t firstBreak = std::min(text.find("\\R"), text.find("\\r"));
        if (firstMark != std::string_view::npos && firstBreak > firstMark) {
            Problem("record " + std::to_string(n) + ": a section mark sits on the title line");
        }
    }

    void CheckFrontMatter() {
        for (std::size_t n = 1; n <= kFrontRecords; ++n) {
            // Only the first record of each group of three carries front matter; the other two are
            // not checked for content.
            if (n % 3 == 1) {
                CheckTitle(n);
                CheckOutline(n);
                if (Large(n).empty()) {
                    Problem("record " + std::to_string(n) + ": the front matter has no text");
                }
            }
        }
    }

    void CheckTopics() {
        std::string previous;
        // key is the topic's first record and the next two are its sections. The short texts are
        // laid out differently: the topic at 13 has its preview in record 12, its outline in 13
        // and its Extra! Extra! preview in 14, so the next topic's preview lies in 15.
        for (std::size_t key = kFirstTopicKey; key + 2 <= book_.records; key += 3) {
            const std::string where = "topic " + std::to_string(key);
            CheckTitle(key);
            const std::string title(Title(key));
            if (Title(key + 1) != title + std::string(kHelloSuffix) ||
                Title(key + 2) != title + std::string(kExtraSuffix)) {
                Problem(where + ": section titles are not \"" + title + "\" with the suffixes");
            }
            const std::string upper = AsciiUpper(title);
            // Equal titles fail as well, so duplicates are caught here. Each title is compared
            // only with the one just before it: in the order A, Z, B, C only B is reported.
            if (!previous.empty() && upper <= previous) {
                Problem(where + ": \"" + title + "\" is out of order (titles sort upper-cased)");
            }
            previous = upper;
            CheckOutline(key);
            if (Short(key - 1).empty()) {
                Problem(where + ": no preview in short record " + std::to_string(key - 1));
            }
            if (Short(key + 1).empty()) {
                Problem(where + ": no Extra! Extra! preview in short record " +
                        std::to_string(key + 1));
            }
            for (std::size_t section = 1; section <= 2; ++section) {
                // The size leaves out the closing zero, so 66 characters is the shortest text that
                // passes.
                if (Large(key + section).size() <= 65) {
                    Problem(where + ": section record " + std::to_string(key + section) +
                            " is too short for the program to offer it");
                }
            }
        }
    }

    void CheckTips() {
        const TipsReadResult tips = ReadTipsFile(files_, root_ + std::string(kTipsFileName));
        if (!tips.table) {
            Problem(std::string(kTipsFileName) + ":" + std::to_string(tips.line) + ": " +
                    tips.error);
            return;
        }
        for (int id = kFirstTipEntry; id <= kLastTipEntry; ++id) {
            const std::string_view tip = *tips.table->Entry(id);
            // The tip's first three characters are its record number in decimal: "013" gives 0 +
            // 10 + 3 = 13.
            const auto key = static_cast<std::size_t>((tip[0] - '0') * 100 + (tip[1] - '0') * 10 +
                                                      (tip[2] - '0'));
            // Info records are those that leave 1 when divided by 3, so 13 passes and 14 does not.
            // CheckCounts has made the number of records a multiple of 3 past the front matter, so
            // a key that passes also has its two section records.
            if (key < kFirstTopicKey || key % 3 != 1 || key > book_.records) {
                Problem("tip " + std::to_string(id) + " points at record " + std::to_string(key) +
                        ", which is no topic's Info record");
            }
        }
    }

    std::string root_;
    // Not owned; it must outlive the checker, which CheckBook keeps only for the length of one
    // call.
    const FileSystem& files_;
    Book book_;
    std::vector<std::string> problems_;
    bool recordsOutside_ = false;
};

} // namespace

std::vector<std::string> CheckBook(const std::string& folder, const FileSystem& files) {
    return Checker(folder, files).Run();
}

// Text before the first \r is a heading and gives no entry. Each piece between two \r codes is an
// entry, but the first is always named "Introduction", and the piece after the last \r counts only
// up to \m0. So "T\rA\rB\rC\m0" gives Introduction, B and C; without the \m0, C would be dropped.
std::vector<std::string> OutlineEntries(std::string_view outline) {
    std::vector<std::string> entries;
    std::size_t at = outline.find("\\r");
    if (at == std::string_view::npos) {
        return entries;
    }
    at += 2;
    for (std::size_t next = outline.find("\\r", at); next != std::string_view::npos;
         next = outline.find("\\r", at)) {
        entries.emplace_back(entries.empty() ? "Introduction" : outline.substr(at, next - at));
        at = next + 2;
    }
    const std::string_view rest = outline.substr(at);
    const std::size_t end = rest.find("\\m0");
    if (!rest.empty() && end != std::string_view::npos) {
        entries.emplace_back(rest.substr(0, end));
    }
    return entries;
}

// Returns the marks in text order, duplicates included. A mark is \S or \s followed by a number or
// a single letter, where a stands for 0: \S12 gives 12 and \Sc gives 2. With neither behind it,
// the code adds nothing.
std::vector<int> SectionMarks(std::string_view raw) {
    std::vector<int> marks;
    for (std::size_t i = 0; i + 1 < raw.size(); ++i) {
        if (raw[i] != '\\') {
            continue;
        }
        const char letter = raw[i + 1];
        if (letter == 'B' || letter == 'b' || letter == 'C' || letter == 'c') {
            i += 2; // the one character these take is never an escape of its own
            continue;
        }
        if (letter != 'S' && letter != 's') {
            // Stepping over the letter keeps a doubled backslash from starting a code: in \\S1 the
            // second backslash is used up here and the S is plain text.
            ++i;
            continue;
        }
        std::size_t at = i + 2;
        if (at < raw.size() && IsAsciiDigit(raw[at])) {
            int number = 0;
            // The limit keeps number within an int: the last digit is added to at most 99999, so
            // the result is at most 999999. Digits left over are passed as ordinary text.
            while (at < raw.size() && IsAsciiDigit(raw[at]) && number < 100000) {
                number = number * 10 + (raw[at++] - '0');
            }
            marks.push_back(number);
        } else if (at < raw.size() && IsAsciiLetter(raw[at])) {
            marks.push_back(AsciiLower(raw[at]) - 'a');
            ++at;
        }
        // The loop's own increment then lands on the first character not yet read, so a code
        // directly behind the mark is still seen.
        i = at - 1;
    }
    return marks;
}

} // namespace qvr::book
