/*
 * Scans the records one after another and marks each match in a flag array indexed by record
 * number. The query is cut and lowered once, then each selected record is fetched, lowered and
 * searched with TestText(). Records 1, 4 and 7 are front matter, searched in parts; from record 10
 * on, the number decides which area a record belongs to. A missing text file or an empty query
 * gives flags that are all 0.
 */
#include "search/ReferenceSearch.h"

#include "platform/AnsiText.h"

#include <string>
#include <string_view>

namespace qvr {
namespace {

// A front matter text of 70,000 characters is tested as parts of 30,000, 30,000 and 10,000. Each
// part is searched alone, so a match has to lie within one part.
constexpr std::size_t kPart = 30000;

// text is already lowered; query is lowered and not empty.
bool TestText(std::string_view text, std::string_view query, bool wholeWord) {
    std::size_t from = 0;
    while (true) {
        const std::size_t at = text.find(query, from);
        if (at == std::string_view::npos) {
            return false;
        }
        if (!wholeWord) {
            return true;
        }
        // Only ASCII letters join a word: digits, accented letters and the ends of the text all
        // count as boundaries.
        const std::size_t end = at + query.size();
        const bool afterLetter = end < text.size() && IsAsciiLetter(text[end]);
        const bool beforeLetter = at >= 1 && IsAsciiLetter(text[at - 1]);
        // A single letter right after a backslash does not count as part of the word. In "\bcat"
        // the query "cat" is found at 2, with a letter at 1 and the backslash at 0, so it matches.
        const bool backslash = at >= 2 && text[at - 2] == '\\';
        if (!afterLetter && (!beforeLetter || backslash)) {
            return true;
        }
        // An occurrence that fails the word test is skipped whole; the search goes on behind it,
        // which also guarantees progress because the query is not empty.
        from = at + query.size();
    }
}

std::string LoweredCopy(std::string_view text) {
    std::string copy(text);
    for (auto& c : copy) {
        c = static_cast<char>(AsciiLower(static_cast<std::uint8_t>(c)));
    }
    return copy;
}

// A record that cannot be read becomes an empty text, which the length test in the callers then
// passes over.
std::string_view RecordText(const CRecordFile& texts, std::int32_t record) {
    const auto bytes = texts.Record(record);
    if (!bytes) {
        return {};
    }
    return std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size());
}

bool TestFrontMatter(std::string_view text, std::string_view query, bool wholeWord) {
    for (std::size_t start = 0; start < text.size(); start += kPart) {
        // The lowered copy is a temporary that lives until the whole condition is evaluated, so
        // the view TestText() takes of it stays valid.
        if (TestText(LoweredCopy(text.substr(start, kPart)), query, wholeWord)) {
            return true;
        }
    }
    return false;
}

} // namespace

std::vector<std::uint8_t> ReferenceSearch(const CContentSet& book, const SearchRequest& request) {
    const CRecordFile* titles = book.TitlesFile();
    const std::int32_t n = titles && titles->RecordCount() > 0 ? titles->RecordCount() : 0;
    // One element more than the record count lets record numbers serve as indexes; element 0 is
    // never set.
    std::vector<std::uint8_t> flags(static_cast<std::size_t>(n) + 1, 0);
    const CRecordFile* texts = book.TopicTextFile();
    // The query ends at its first NUL, if it has one; otherwise find() gives npos and the whole
    // query is kept.
    std::string query(request.query.substr(0, request.query.find('\0')));
    query = AnsiLower(query);
    if (texts == nullptr || query.empty()) {
        return flags;
    }
    const bool wholeWord = request.wordRule == WordRule::WholeWord;
    const SearchAreas& areas = request.areas;
    const std::pair<bool, std::int32_t> frontMatter[] = {
        {areas.credits, 1}, {areas.advisors, 4}, {areas.foreword, 7}};
    for (const auto& [selected, record] : frontMatter) {
        if (!selected || record > n) {
            continue;
        }
        const std::string_view text = RecordText(*texts, record);
        // Texts of 60 bytes or fewer are not searched, here and in the loop below.
        if (text.size() > 60 && TestFrontMatter(text, query, wholeWord)) {
            flags[static_cast<std::size_t>(record)] = 1;
        }
    }
    for (std::int32_t record = 10; record <= n; ++record) {
        // Three sections alternate: record 10 gives 0 (topics), 11 gives 1 (hello), 12 gives 2
        // (extra), and 13 is topics again.
        const int section = (record - 1) % 3;
        const bool selected = section == 0   ? areas.topics
                              : section == 1 ? areas.hello
                                             : areas.extra;
        if (!selected) {
            continue;
        }
        const std::string_view text = RecordText(*texts, record);
        if (text.size() > 60 && TestText(LoweredCopy(text), query, wholeWord)) {
            flags[static_cast<std::size_t>(record)] = 1;
        }
    }
    return flags;
}

} // namespace qvr
