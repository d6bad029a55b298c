/*
 * Maps help context numbers to pages of the help book and reads and searches its lists.
 * HelpPageFor tries the table of special pages first, then the command range, then falls back to
 * the contents page. ParseHelpList does the line parsing, and ParseHelpKeywords only sorts its
 * result, which MatchHelpKeywords can then filter without changing the order.
 */
#include "shell/HelpContexts.h"

#include "platform/AnsiText.h"
#include "platform/TextLines.h"

#include <algorithm>
#include <array>

namespace qvr {
namespace {

struct ContextPage {
    HelpContext context;
    std::string_view page;
};

// The size is written out and must match the rows: a missing row would leave an entry with context
// 0 and an empty page, which HelpPageFor(0) would then return.
constexpr std::array<ContextPage, 24> kContextPages = {{
    {help::kMainWindow, "index.html"},
    {help::kTopicWindow, "reading.html"},
    {help::kTopicList, "topic-list.html"},
    {help::kSupport, "support.html"},
    {help::kFontDialog, "font.html"},
    {help::kPrintSetup, "printing.html#setup"},
    {help::kPrintPreview, "printing.html#preview"},
    {help::kAbout, "about.html"},
    {help::kCredits, "about.html#credits"},
    {help::kNoteEditor, "notes.html#editor"},
    {help::kPreferences, "preferences.html"},
    {help::kTopicHistory, "history.html"},
    {help::kListOfNotes, "notes.html#list"},
    {help::kFindInList, "topic-list.html#find"},
    {help::kSearching, "searching.html#progress"},
    {help::kPrintCancel, "printing.html#cancel"},
    {help::kSearchDialog, "searching.html"},
    {help::kWelcome, "welcome.html"},
    {help::kListOfBookmarks, "bookmarks.html#list"},
    // The commands whose page says more than the list of commands can.
    {kCommandHelpBase + 6003, "printing.html"},
    {kCommandHelpBase + cmd::kPrintDialog, "printing.html#dialog"},
    {kCommandHelpBase + cmd::kSaveAsPdf, "printing.html#pdf"},
    {kCommandHelpBase + 6012, "searching.html"},
    {kCommandHelpBase + 5006, "preferences.html"},
}};

} // namespace

std::string HelpPageFor(HelpContext context) {
    // The table has to be searched before the range test below, since several of its contexts lie
    // in the command range. kSupport, 0x1178A, would otherwise open "#c6026" in the list of
    // commands.
    for (const ContextPage& entry : kContextPages) {
        if (entry.context == context) {
            return std::string(entry.page);
        }
    }
    // Both bounds are exclusive, so command id 0 gets the contents page. Context 0x10005 gives the
    // anchor "#c5".
    if (context > kCommandHelpBase && context < kDialogHelpBase) {
        return std::string(help::kCommandsPage) + "#c" + std::to_string(context - kCommandHelpBase);
    }
    return std::string(help::kContentsPage);
}

std::vector<HelpContext> KnownHelpContexts() {
    std::vector<HelpContext> result;
    for (const ContextPage& entry : kContextPages) {
        result.push_back(entry.context);
    }
    return result;
}

std::vector<HelpKeyword> ParseHelpKeywords(std::string_view text) {
    std::vector<HelpKeyword> result = ParseHelpList(text);
    // The sort is stable, so entries with the same keyword keep their order from the file.
    std::stable_sort(result.begin(), result.end(), [](const HelpKeyword& a, const HelpKeyword& b) {
        return AsciiLower(a.keyword) < AsciiLower(b.keyword);
    });
    return result;
}

std::vector<HelpKeyword> ParseHelpList(std::string_view text) {
    std::vector<HelpKeyword> result;
    while (!text.empty()) {
        const std::string_view line = TakeLine(text);
        // The '#' test looks at the untrimmed line: a line with a blank before the '#' is parsed
        // as an entry if it has a tab.
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) {
            continue;
        }
        const std::string_view keyword = TrimBlanks(line.substr(0, tab));
        const std::string_view page = TrimBlanks(line.substr(tab + 1));
        // The first tab splits the line; an entry whose keyword or page is blank after trimming is
        // dropped too.
        if (!keyword.empty() && !page.empty()) {
            result.push_back({std::string(keyword), std::string(page)});
        }
    }
    return result;
}

// The result points into index, so index must outlive it and stay unchanged while it is used.
// Words match anywhere in a keyword: "print" finds "Printing".
std::vector<const HelpKeyword*> MatchHelpKeywords(const std::vector<HelpKeyword>& index,
                                                  std::string_view query) {
    std::vector<std::string> words;
    const std::string lowered = AsciiLower(query);
    std::size_t at = 0;
    while (at < lowered.size()) {
        // When no blank follows, find returns npos and min turns it into the end of the text,
        // which makes this the last word. Two blanks in a row give end == at, and no empty word is
        // added.
        const std::size_t end = std::min(lowered.find(' ', at), lowered.size());
        if (end > at) {
            words.push_back(lowered.substr(at, end - at));
        }
        at = end + 1;
    }
    std::vector<const HelpKeyword*> result;
    for (const HelpKeyword& entry : index) {
        const std::string keyword = AsciiLower(entry.keyword);
        // all_of is true for an empty word list, which is how an empty or all-blank query returns
        // the whole index.
        if (std::all_of(words.begin(), words.end(), [&](const std::string& word) {
                return keyword.find(word) != std::string::npos;
            })) {
            result.push_back(&entry);
        }
    }
    return result;
}

} // namespace qvr
