/*
 * Holds the fixed tables behind the menus, keys and main toolbar, and hands them out as read-only
 * spans. A command's toolbar position is stated twice, as a place number in its row and by its
 * position in the button layout, and a check at compile time stops the build when a button's two
 * positions differ. The tables are constants that last as long as the program, so the spans and
 * row pointers given out stay valid and callers free nothing.
 */
#include "shell/CommandTable.h"

#include <algorithm>

namespace qvr {
namespace {

using namespace cmd;
using R = RoutedTo;

// Given as a row's last value, it asks for a separator above that item. Rows that leave it out get
// MenuBreak::None from the struct's default.
constexpr MenuBreak kSep = MenuBreak::SeparatorBefore;

// The values of a row follow the member order of CommandRow: id, menu, text, keys, toolbar place,
// handler, break. The order of the rows is the order of the items in a menu, so moving a row moves
// its item. The array takes its length from the list, which is why each row spells out its type. A
// row has room for three keys, and Zoom In uses them all. Help Contents shows F1 through the tab
// in its text but has no key of its own, because F1 is bound in the row of kHelp.
constexpr std::array kRows = {
    CommandRow{kOpenTopicList, Menu::File, "&Open Topic List", {"Ctrl+O"}, 1, R::Application},
    CommandRow{kClose, Menu::File, "&Close", {"Ctrl+F4"}, 0, R::Frame},
    CommandRow{kPrint, Menu::File, "&Print", {"Ctrl+P"}, 2, R::TopicWindow, kSep},
    CommandRow{kPrintPreview, Menu::File, "Print Pre&view", {}, 0, R::TopicWindow},
    CommandRow{kPrintDialog, Menu::File, "Print&...", {"Ctrl+Shift+P"}, 0, R::TopicWindow},
    CommandRow{kSaveAsPdf, Menu::File, "Save &as PDF...", {}, 0, R::TopicWindow},
    CommandRow{kPrintSetup, Menu::File, "P&rint Setup", {}, 0, R::Framework},
    CommandRow{kClearRecentTopics, Menu::File, "Clear Recent &Topics", {}, 0, R::Application, kSep},
    CommandRow{kExit, Menu::File, "E&xit", {"Alt+F4"}, 0, R::Application, kSep},
    CommandRow{kCopy, Menu::Edit, "&Copy", {"Ctrl+C", "Ctrl+Insert"}, 0, R::ActiveWindow},
    CommandRow{kFindInTopic, Menu::Edit, "&Find in Topic...", {"Ctrl+F"}, 0, R::TopicWindow},
    CommandRow{kBookmark, Menu::Edit, "&Bookmark", {"Ctrl+B"}, 6, R::TopicListOrTopicWindow, kSep},
    CommandRow{kNote, Menu::Edit, "&Note", {"Ctrl+T"}, 5, R::TopicWindow},
    CommandRow{kHighlighter, Menu::Edit, "&Highlighter", {"Ctrl+H"}, 7, R::TopicWindow, kSep},
    CommandRow{kRemoveHighlight, Menu::Edit, "&Remove Highlight", {"Ctrl+R"}, 8, R::TopicWindow},
    CommandRow{kFont, Menu::View, "&Font...", {}, 4, R::Application},
    CommandRow{kZoomIn,
               Menu::View,
               "Zoom &In",
               {"Ctrl++", "Ctrl+=", "Ctrl+Num++"},
               0,
               R::Application,
               kSep},
    CommandRow{kZoomOut, Menu::View, "Zoom &Out", {"Ctrl+-", "Ctrl+Num+-"}, 0, R::Application},
    CommandRow{kActualSize, Menu::View, "&Actual Size", {"Ctrl+0"}, 0, R::Application},
    CommandRow{cmd::kToolbar, Menu::View, "&Toolbar", {}, 0, R::Frame, kSep},
    CommandRow{kStatusBar, Menu::View, "&Status Bar", {}, 0, R::Frame},
    CommandRow{kPreferences, Menu::View, "P&references...", {}, 0, R::Application, kSep},
    CommandRow{kListOfBookmarks, Menu::View, "List of &Bookmarks", {}, 0, R::Frame, kSep},
    CommandRow{kListOfNotes, Menu::View, "List of &Notes", {}, 0, R::Frame},
    CommandRow{kTopicHistory, Menu::View, "Topic &History", {}, 0, R::Frame},
    CommandRow{kTopicInformation, Menu::Topics, "Topic &Information", {"Ctrl+I"}, 0, R::TopicList},
    CommandRow{
        kHelloDoctor, Menu::Topics, "Hello, &Doctor?", {"Ctrl+D"}, 0, R::TopicListOrTopicWindow},
    CommandRow{
        kExtraExtra, Menu::Topics, "&Extra! Extra!", {"Ctrl+E"}, 0, R::TopicListOrTopicWindow},
    CommandRow{kSearch, Menu::Topics, "&Search", {"F3"}, 3, R::Application, kSep},
    CommandRow{kBack, Menu::Topics, "&Back", {"Alt+Left"}, 0, R::Frame, kSep},
    CommandRow{kForward, Menu::Topics, "&Forward", {"Alt+Right"}, 0, R::Frame},
    CommandRow{kCascade, Menu::Window, "&Cascade", {}, 0, R::Framework},
    CommandRow{kTileHorizontal, Menu::Window, "Tile &Horizontal", {}, 0, R::Framework},
    CommandRow{kTileVertical, Menu::Window, "Tile &Vertical", {}, 0, R::Framework},
    CommandRow{kArrangeIcons, Menu::Window, "Arrange &Icons", {}, 0, R::Framework},
    CommandRow{kCloseAll, Menu::Window, "Close &All", {}, 0, R::Frame},
    CommandRow{kHelpContents, Menu::Help, "&Contents\tF1", {}, 0, R::Frame},
    CommandRow{kHelpSearch, Menu::Help, "&Search for help on...", {}, 0, R::Frame},
    CommandRow{kHelpOnHelp, Menu::Help, "&How to use Help", {}, 0, R::Frame},
    CommandRow{kProductSupport, Menu::Help, "&Product Support", {}, 0, R::Frame},
    CommandRow{kWelcomeMessage, Menu::Help, "&Welcome message", {}, 0, R::Application, kSep},
    CommandRow{
        kPublicationCredits, Menu::Help, "Pu&blication Credits", {}, 0, R::Application, kSep},
    CommandRow{kAdvisors, Menu::Help, "&Medical and Technical Advisors", {}, 0, R::Application},
    CommandRow{kForeword, Menu::Help, "&Foreword", {}, 0, R::Application},
    CommandRow{kAbout, Menu::Help, "&About Quillory", {}, 0, R::Application, kSep},
    CommandRow{kNextWindow, Menu::None, {}, {"Ctrl+F6", "Ctrl+Tab"}, 0, R::Frame},
    CommandRow{kHelp, Menu::None, {}, {"F1"}, 0, R::Framework},
    CommandRow{kContextHelp, Menu::None, {}, {"Shift+F1"}, 9, R::Framework},
    CommandRow{kNextPane, Menu::None, {}, {"F6"}, 0, R::Framework},
    CommandRow{kPreviousPane, Menu::None, {}, {"Shift+F6"}, 0, R::Framework},
    CommandRow{kCut, Menu::None, {}, {"Ctrl+X"}, 0, R::TopicList},
    CommandRow{kPaste, Menu::None, {}, {"Ctrl+V"}, 0, R::TopicList},
    CommandRow{kUndo, Menu::None, {}, {"Ctrl+Z"}, 0, R::TopicList},
    CommandRow{kListKeyAltI, Menu::None, {}, {"Alt+I"}, 0, R::TopicList},
    CommandRow{kListRefresh, Menu::None, {}, {"F5"}, 0, R::TopicList},
    CommandRow{ID_APP_STARTUP, Menu::None, {}, {}, 0, R::Application},
};

// Menu::None has no entry here: its rows are commands without a menu item, reached by key, by
// toolbar button or, like ID_APP_STARTUP, by neither.
constexpr std::array kMenus = {
    MenuTitle{Menu::File, "&File"},     MenuTitle{Menu::Edit, "&Edit"},
    MenuTitle{Menu::View, "&View"},     MenuTitle{Menu::Topics, "&Topics"},
    MenuTitle{Menu::Window, "&Window"}, MenuTitle{Menu::Help, "&Help"},
};

// Nine commands and five gaps make the 14 places. The length is written out, so it must change
// with the list: a longer list does not compile, and a shorter one would be filled up with zeros,
// which read as extra separators at the right end.
constexpr std::array<CommandId, 14> kToolbarButtons = {
    kOpenTopicList,   0, kPrint,       0, kSearch, kFont, 0, kNote, kBookmark, 0, kHighlighter,
    kRemoveHighlight, 0, kContextHelp,
};

// Each toolbar place of the rows names the command at that button of the layout.
constexpr bool ToolbarAgreesWithRows() {
    // Counts buttons only, as the place numbers in the rows do; gaps take no number.
    int place = 0;
    for (const CommandId id : kToolbarButtons) {
        if (id == 0) {
            continue;
        }
        // For example kNote is at index 7 of the layout with three gaps before it, so it is the
        // fifth button, and its row must say 5.
        ++place;
        bool found = false;
        for (const CommandRow& row : kRows) {
            if (row.id == id) {
                // The loop runs on after a match, so the last row with this id would decide; each
                // id has one row in the table.
                found = row.toolbarPlace == place;
            }
        }
        // Catches both a button whose command has no row and one whose row gives another place.
        if (!found) {
            return false;
        }
    }
    // The layout must also hold exactly nine buttons. Adding a tenth means changing this number,
    // the array length and the place in the command's row together.
    return place == 9;
}
// Evaluated by the compiler, so a mismatch never reaches a running program.
static_assert(ToolbarAgreesWithRows(), "toolbar layout and the rows' places disagree");

} // namespace

std::span<const CommandRow> CommandRows() {
    return kRows;
}

// A linear search that returns the first row with the id. Some command numbers have no row, such
// as kFindNext, kFindBox and the recent topics, so callers must be ready for null.
const CommandRow* FindCommandRow(CommandId id) {
    const auto found =
        std::find_if(kRows.begin(), kRows.end(), [id](const CommandRow& r) { return r.id == id; });
    // Turns the iterator into a plain pointer into the constant table; the caller does not own it.
    return found == kRows.end() ? nullptr : &*found;
}

std::span<const MenuTitle> MenuTitles() {
    return kMenus;
}

// The zeros are part of the result, so a caller must test for 0 before it looks up a command.
std::span<const CommandId> MainToolbarLayout() {
    return kToolbarButtons;
}

} // namespace qvr
