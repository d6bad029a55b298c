#pragma once
// The help book's entry points: the context numbers of the windows, dialogs and commands, the
// page each opens, and the keyword index with its search.

#include "shell/CommandIds.h"
#include "textengine/NoteEditor.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qvr {

using HelpContext = std::uint32_t;

// A command's context is this base plus its id; a dialog's, the other base plus its resource.
inline constexpr HelpContext kCommandHelpBase = 0x10000;
inline constexpr HelpContext kDialogHelpBase = 0x20000;

namespace help {
inline constexpr HelpContext kMainWindow = kDialogHelpBase + 2;
inline constexpr HelpContext kTopicWindow = 1101;
inline constexpr HelpContext kTopicList = 1111;
inline constexpr HelpContext kSupport = kProductSupportContext; // 0x1178A
inline constexpr HelpContext kFontDialog = kCommandHelpBase + cmd::kFont;
inline constexpr HelpContext kPrintSetup = kCommandHelpBase + 57606;
inline constexpr HelpContext kPrintPreview = kCommandHelpBase + cmd::kPrintPreview;
inline constexpr HelpContext kAbout = kDialogHelpBase + 100; // 0x20064
inline constexpr HelpContext kCredits = kCreditsHelpContext;
inline constexpr HelpContext kNoteEditor = kNoteDialogHelpContext;
static_assert(kNoteEditor == kDialogHelpBase + 132);
inline constexpr HelpContext kPreferences = kDialogHelpBase + 139; // 0x2008B
inline constexpr HelpContext kTopicHistory = 0x2008E;
inline constexpr HelpContext kListOfNotes = 0x2009B;
inline constexpr HelpContext kFindInList = kDialogHelpBase + 214; // 0x200D6
inline constexpr HelpContext kSearching = kDialogHelpBase + 221;
inline constexpr HelpContext kPrintCancel = kDialogHelpBase + 242;
inline constexpr HelpContext kSearchDialog = kDialogHelpBase + 255;
inline constexpr HelpContext kWelcome = kDialogHelpBase + 274;
inline constexpr HelpContext kListOfBookmarks = 0x22338;

inline constexpr std::string_view kContentsPage = "index.html";
inline constexpr std::string_view kUsingHelpPage = "using-help.html";
inline constexpr std::string_view kSupportPage = "support.html";
inline constexpr std::string_view kCommandsPage = "commands.html";
} // namespace help

// The page (with an anchor where it has one) for a context: every context above has its own,
// a command without one opens its entry in the list of commands, anything else the contents.
std::string HelpPageFor(HelpContext context);

// Every context that has a page of its own, for the checks that each page exists.
std::vector<HelpContext> KnownHelpContexts();

struct HelpKeyword {
    std::string keyword;
    std::string page; // with its anchor, if any
};

// A list of entries, one "text<TAB>page" a line, in file order; blank lines, lines starting with
// '#' and lines without a tab are skipped. The help book's contents are such a list.
std::vector<HelpKeyword> ParseHelpList(std::string_view text);

// The keyword index: one "keyword<TAB>page" a line; blank lines and lines starting with '#'
// are skipped, as are lines without a tab. Sorted by keyword without regard to ASCII case.
std::vector<HelpKeyword> ParseHelpKeywords(std::string_view text);

// The entries whose keyword contains every blank-separated word of query, ignoring ASCII
// case, in index order; all of them for an empty query.
std::vector<const HelpKeyword*> MatchHelpKeywords(const std::vector<HelpKeyword>& index,
                                                  std::string_view query);

} // namespace qvr
