/*
 * Turns a number into one of the program's fixed texts and splits such a text into its two uses.
 * The entries sit in a constant array, and a check at compile time guards the order that the
 * binary search relies on. A caller looks an entry up by number, then hands the result to one of
 * the two splitters. The results are views into string literals, or into the caller's own text for
 * the splitters, so no text is copied.
 */
#include "shell/StringTable.h"

#include <algorithm>
#include <array>
#include <utility>

namespace qvr {
namespace {

// The text is a view of a literal, so it stays valid for the whole run and callers may keep what
// LoadString returns.
struct StringEntry {
    StringId id;
    std::string_view text;
};

// Sorted by number, so a look-up is a binary search.
constexpr std::array kStrings = {
    StringEntry{105, "Topic to find"},
    StringEntry{148, "Display complete information on the selected topic"},
    StringEntry{214, "Topic to find"},
    StringEntry{5006, "Change the default settings of program options"},
    StringEntry{5007, "Close the current window"},
    StringEntry{6001, "Open a new list of all the topics in the book\nOpen Topic List"},
    StringEntry{6003, "Print current  topic\nPrint"},
    StringEntry{6008, "Quit Quillory"},
    StringEntry{6010, "Copy the selected text to the Clipboard"},
    StringEntry{6012, "Search all topics for a word or phrase\nSearch"},
    StringEntry{6013, "Change the font used to display topics on screen\nFont"},
    StringEntry{6023, "Close all open windows"},
    StringEntry{6024, "Program operation help for Quillory"},
    StringEntry{6025, "Search Help for a specific topic"},
    StringEntry{6026, "How to contact us for Technical Support and Customer Service"},
    StringEntry{6028, "Show the program's name, version and notices, and its credits"},
    StringEntry{6030, "How to use Help"},
    StringEntry{6040, "Show the pages as they will print"},
    StringEntry{6041, "Choose the pages, copies and notes to print"},
    StringEntry{6042, "Save the topic as a PDF file"},
    StringEntry{7006, "Find the next topic whose title begins with the text in the Find box\n"
                      "Find Next"},
    StringEntry{32769, "Highlight selected text for future reference\nHighlight text"},
    StringEntry{32770, "Remove highlight from selected text\nRemove highlight"},
    StringEntry{32776, "Attach or remove a bookmark to the current topic\nBookmark"},
    StringEntry{32777, "Access topic information from a list of topics with bookmarks"},
    StringEntry{32778, "Attach a note to the current  topic\nAdd Note"},
    StringEntry{32781, "Access previously viewed topics"},
    StringEntry{32783, "Access topic information from a list of topics with notes"},
    StringEntry{32810, "Alert to conditions that may require a doctor's attention"},
    StringEntry{32811, "Additional information related to the current topic"},
    StringEntry{32812, "Introduction to Tansyfield"},
    StringEntry{32813, "Consultants and contributing writers to Tansyfield"},
    StringEntry{32814, "Display current tip; access complete information"},
    StringEntry{32815, "Medical and technical advisors to Tansyfield"},
    StringEntry{33601, "Find a word or phrase in the current topic"},
    StringEntry{33620, "Go back to the topic you read before"},
    StringEntry{33621, "Go forward again"},
    StringEntry{33622, "Make the text larger"},
    StringEntry{33623, "Make the text smaller"},
    StringEntry{33624, "Show the text at the size chosen in the font dialog"},
    StringEntry{33625, "Clear the list of recent topics"},
    StringEntry{33630, "Open this topic again"},
    StringEntry{57345, "For Help, press F1"},
    StringEntry{57606, "Change the printer and printing options"},
    StringEntry{57649, "Arrange icons along the bottom of the window"},
    StringEntry{57650, "Arrange windows so they overlap"},
    StringEntry{57651, "Arrange windows as non-overlapping tiles"},
    StringEntry{57652, "Arrange windows as non-overlapping tiles"},
    StringEntry{57668, "Display help for clicked on buttons, menus and windows\nHelp"},
    StringEntry{57680, "Switch to the next window pane"},
    StringEntry{57681, "Switch back to the previous window pane"},
    StringEntry{59392, "Show or hide the toolbar"},
    StringEntry{59393, "Show or hide the status bar"},
};

// Compares each entry with the one before it, starting at 1 so that i - 1 stays in range. The test
// is >=, so a repeated number fails as well as one out of order.
constexpr bool IsSorted() {
    for (std::size_t i = 1; i < kStrings.size(); ++i) {
        if (kStrings[i - 1].id >= kStrings[i].id) {
            return false;
        }
    }
    return true;
}
// A misplaced entry stops the build here; without this, the binary search could miss numbers that
// are in the table.
static_assert(IsSorted(), "the string table must stay sorted by number");

} // namespace

// The search stops at the first entry whose number is not below id, which need not be a match: 106
// stops at 148, so the numbers are compared again and the result is empty. A number above 59393
// gives end(), which must be ruled out before found is read.
std::string_view LoadString(StringId id) {
    const auto found =
        std::lower_bound(kStrings.begin(), kStrings.end(), id,
                         [](const StringEntry& e, StringId key) { return e.id < key; });
    return (found != kStrings.end() && found->id == id) ? found->text : std::string_view();
}

// Entry 6003 gives "Print current  topic"; entry 6008 has no line feed and comes back whole. An
// empty entry stays empty, so the result of a failed look-up can be passed straight in.
std::string_view PromptPart(std::string_view entry) {
    const std::size_t lineFeed = entry.find('\n');
    return lineFeed == std::string_view::npos ? entry : entry.substr(0, lineFeed);
}

// The + 1 steps over the line feed itself, so entry 6003 gives "Print". A line feed at the very
// end gives an empty view, since substr accepts a start equal to the length.
std::string_view BubblePart(std::string_view entry) {
    const std::size_t lineFeed = entry.find('\n');
    return lineFeed == std::string_view::npos ? entry : entry.substr(lineFeed + 1);
}

} // namespace qvr
