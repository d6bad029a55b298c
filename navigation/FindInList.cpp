/*
 * Searches topic titles for a text, once as the reader types and again for each Find. Both methods
 * walk the record numbers in steps of three and accept a matching title only when the model has a
 * row for its record, so topics the list does not show are passed over. Type leaves behind the
 * text, the kind of match and the end position, and Find reads them to match the same way and to
 * know when to ask before starting over. Find takes its starting point from the selected row, so
 * the caller has to select the row a search returns before the next one.
 */
#include "navigation/FindInList.h"

#include "navigation/TopicListModel.h"
#include "platform/AnsiText.h"

#include <optional>

namespace qvr {
namespace {

constexpr std::uint32_t kFirstTopic = 1;
constexpr std::uint32_t kStep = 3;
constexpr std::size_t kMessageLimit = 49;

std::string UpperCased(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        c = static_cast<char>(UpperLetter(static_cast<unsigned char>(c)));
    }
    return upper;
}

// The prefix must already be upper-cased, since only the title's bytes are folded here; an empty
// prefix matches every title.
bool BeginsWith(std::string_view title, std::string_view upperPrefix) {
    if (title.size() < upperPrefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < upperPrefix.size(); ++i) {
        if (UpperLetter(static_cast<unsigned char>(title[i])) !=
            static_cast<unsigned char>(upperPrefix[i])) {
            return false;
        }
    }
    return true;
}

// A byte counts as a letter when either case mapping changes it, which takes in accented letters
// as well as ASCII ones.
bool IsWordByte(unsigned char c) {
    return IsAsciiDigit(c) || AnsiLower(c) != c || AnsiUpper(c) != c;
}

// A word of the title begins with upperPrefix: at the start, or after a byte that is no letter
// or digit.
bool HoldsWordBeginning(std::string_view title, std::string_view upperPrefix) {
    if (upperPrefix.empty()) {
        return true;
    }
    const auto first = static_cast<unsigned char>(upperPrefix[0]);
    // Adding on the left avoids an unsigned underflow when the prefix is longer than the title.
    // "ORE" is not found in "Sore throat", because the byte before it is a letter.
    for (std::size_t i = 0; i + upperPrefix.size() <= title.size(); ++i) {
        if (UpperLetter(static_cast<unsigned char>(title[i])) == first &&
            (i == 0 || !IsWordByte(static_cast<unsigned char>(title[i - 1]))) &&
            BeginsWith(title.substr(i), upperPrefix)) {
            return true;
        }
    }
    return false;
}

bool Matches(CListFinder::Match match, std::string_view title, std::string_view upper) {
    return match == CListFinder::Match::Prefix ? BeginsWith(title, upper)
                                               : HoldsWordBeginning(title, upper);
}

// The record of the selected row: the number of its entry's key, or the topic the row would
// show in a list of every topic when the row has none.
std::uint32_t RecordOfRow(const CTopicListModel& model, std::int32_t row) {
    const std::uint32_t number = model.RowKey(row) & 0xFFFFu;
    if (number != 0) {
        return number;
    }
    // Row 2 without a key gives record 2 * 3 + 1 = 7.
    return row < 0 ? 0 : static_cast<std::uint32_t>(row) * kStep + kFirstTopic;
}

} // namespace

std::string NotFoundMessage(std::string_view text) {
    std::string message = "Unable to find " + std::string(text) + ".";
    // The fixed words take 16 characters, so a text of up to 33 keeps its full stop; a longer one
    // loses it and then its own tail.
    if (message.size() > kMessageLimit) {
        message.resize(kMessageLimit);
    }
    return message;
}

CListFinder::Result CListFinder::Find(std::string_view text, std::int32_t currentRow,
                                      const CTopicListModel& model, const TitleSource& titles,
                                      std::uint32_t recordCount, MessageBoxes& boxes) {
    text = text.substr(0, kFindBoxLimit);
    if (text.empty()) {
        return {};
    }
    const std::string upper = UpperCased(text);
    // Any text other than the one typed last is matched by prefix only.
    const Match match = text == typed_ ? typedMatch_ : Match::Prefix;
    const std::uint64_t n = recordCount;
    const std::uint64_t current = RecordOfRow(model, currentRow);
    std::optional<std::uint32_t> found;
    std::uint64_t compared = 0;
    bool wrapped = false;
    // Two passes cover every topic; the third can only follow the user's Yes, which starts one
    // pass over the whole list. The bound keeps a list of no topics from looping.
    for (int pass = 0; pass < 3 && !found; ++pass) {
        // nextStart_ serves only this test, not as a starting point. It can hold before the first
        // pass, or before the second once the first has run off the end.
        if (nextStart_ >= n && text == lastFound_) {
            const MessageResult answer =
                boxes.Show(kEndOfListQuestion, kFindCaption, MessageIcon::Question,
                           MessageButtons::YesNo, true);
            if (answer != MessageResult::Yes) {
                // The state stays as it was, so asking for the same text again brings the same
                // question.
                return {Outcome::Declined, -1};
            }
            nextStart_ = 0;
            wrapped = true;
        }
        std::uint64_t from = kFirstTopic;
        std::uint64_t to = n + 1; // records 1 .. n; exclusive
        if (!wrapped && pass == 0) {
            // With 9 records and record 4 selected, the first pass tries 7 and the second 1 and 4.
            // With 7 selected, 10 is past the end, so the first pass takes the whole list.
            from = current + kStep < n ? current + kStep : kFirstTopic;
        } else if (!wrapped) {
            to = std::min(n + 1, current + 1);
        }
        for (std::uint64_t r = from; r < to; r += kStep) {
            // Set before the title is tested, so it is right on a match too; the cap keeps it from
            // wrapping round to a small number.
            nextStart_ = static_cast<std::uint32_t>(std::min<std::uint64_t>(r + kStep, UINT32_MAX));
            compared += kStep;
            const auto record = static_cast<std::uint32_t>(r);
            if (Matches(match, titles.Title(record), upper) && model.RowOfRecord(record) >= 0) {
                found = record;
                break;
            }
        }
        // Each title tried counts for three records, so reaching n means the whole list was seen
        // and another pass would only repeat it.
        if (compared >= n || wrapped) {
            break;
        }
    }
    if (!found) {
        boxes.Show(NotFoundMessage(text), kFindCaption, MessageIcon::Warning, MessageButtons::Ok,
                   true);
        return {Outcome::NotFound, -1};
    }
    lastFound_ = std::string(text);
    return {Outcome::Found, model.RowOfRecord(*found), match};
}

CListFinder::Result CListFinder::TypedFound(std::uint32_t record, Match match,
                                            const CTopicListModel& model) {
    // Relies on Type having stored typed_ already. A match on the last topic, such as record 7 of
    // 9, sets the next start to 10, so Find with the same text asks at once.
    typedMatch_ = match;
    lastFound_ = typed_;
    nextStart_ = static_cast<std::uint32_t>(std::min<std::uint64_t>(record + kStep, UINT32_MAX));
    return {Outcome::Found, model.RowOfRecord(record), match};
}

CListFinder::Result CListFinder::Type(std::string_view text, const CTopicListModel& model,
                                      const TitleSource& titles, std::uint32_t recordCount) {
    text = text.substr(0, kFindBoxLimit);
    typed_ = std::string(text);
    typedMatch_ = Match::Prefix;
    if (text.empty()) {
        return {};
    }
    const std::string upper = UpperCased(text);
    // One pass over the titles: the first that begins with the text wins; until then, the first
    // that holds a word beginning with it is kept.
    std::optional<std::uint64_t> inside;
    // The 64-bit counter cannot wrap when recordCount is near the 32-bit limit, which would keep
    // the loop from ending.
    for (std::uint64_t r = kFirstTopic; r <= recordCount; r += kStep) {
        const auto record = static_cast<std::uint32_t>(r);
        const std::string title = titles.Title(record);
        const bool begins = BeginsWith(title, upper);
        // Once an inside match is kept, only a title that begins with the text can still replace
        // it, so the word scan is skipped.
        if (!begins && (inside || !HoldsWordBeginning(title, upper))) {
            continue;
        }
        if (model.RowOfRecord(record) < 0) {
            continue;
        }
        if (begins) {
            return TypedFound(record, Match::Prefix, model);
        }
        inside = r;
    }
    if (inside) {
        return TypedFound(static_cast<std::uint32_t>(*inside), Match::InsideTitle, model);
    }
    return {};
}

} // namespace qvr
