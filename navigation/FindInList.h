#pragma once
// Find in List: the topic whose title begins with the typed text, searched from the row after
// the selection, on from the first topic, and, when the same text is asked for again after the
// last match, from the top once the user agrees.
//
// As the reader types, the list jumps to the first topic from the top whose title begins with
// the text, or, when none does, to the first whose title holds a word beginning with it ("throat"
// finds "Sore throat"); Find then goes on from there by the same kind of match.

#include "navigation/EntrySources.h"
#include "platform/MessageBoxes.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace qvr {

class CTopicListModel;

inline constexpr std::size_t kFindBoxLimit = 45;
inline constexpr std::string_view kFindCaption = "Find Next";
inline constexpr std::string_view kEndOfListQuestion =
    "You have reached the end of the topic list.  Do you wish to continue?";
inline constexpr std::string_view kFoundInsideTitle = "Found inside a title";

// "Unable to find %s." for text, the whole message cut to 49 characters.
std::string NotFoundMessage(std::string_view text);

class CListFinder {
public:
    enum class Outcome {
        Nothing,  // empty text: no search, no message
        Found,    // row holds the row to select
        NotFound, // the warning was shown; the focus goes back to the Find box
        Declined, // No at the end-of-list question; the focus goes back to the Find box
    };
    enum class Match {
        Prefix,      // the title begins with the text
        InsideTitle, // a word of the title begins with it
    };
    struct Result {
        Outcome outcome = Outcome::Nothing;
        std::int32_t row = -1;
        Match match = Match::Prefix;
    };

    // Searches the titles of the Info records 1, 4, 7, … below recordCount (the titles file's
    // record count) for the text, upper-cased. currentRow is the selected row of model; a
    // matching record is found only when the model has a row for it.
    Result Find(std::string_view text, std::int32_t currentRow, const CTopicListModel& model,
                const TitleSource& titles, std::uint32_t recordCount, MessageBoxes& boxes);

    // The Find box's text changed to text: the first topic from the top that matches, a title
    // beginning with it before one holding a word that does; no message. Found: last found text
    // := text and next start := the found record + 3, so that Find goes on from that topic, by
    // the kind of match that found it. Not found, or an empty text: Nothing.
    Result Type(std::string_view text, const CTopicListModel& model, const TitleSource& titles,
                std::uint32_t recordCount);

    // F5: the next Find does not ask at the end of the list.
    void Forget() { lastFound_.clear(); }

    const std::string& LastFound() const { return lastFound_; }
    std::uint32_t NextStart() const { return nextStart_; }

private:
    Result TypedFound(std::uint32_t record, Match match, const CTopicListModel& model);

    std::string lastFound_;
    std::uint32_t nextStart_ = 0;
    // The text typed last and how it was found: Find with that text matches the same way.
    std::string typed_;
    Match typedMatch_ = Match::Prefix;
};

} // namespace qvr
