#pragma once
// The command table: one row per command with its menu, menu text, keys, toolbar place and who
// handles it. The menu bar, the accelerators and the toolbar are all built from these rows, and
// the prompts and bubble texts come from the string table entry of the same number, so the four
// can never disagree.

#include "shell/CommandIds.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace qvr {

enum class Menu : std::uint8_t { None, File, Edit, View, Topics, Window, Help };

// Who handles a command when it is routed (documentation of the design; the routing itself asks
// the live chain of targets).
enum class RoutedTo : std::uint8_t {
    Application,
    Frame,
    Framework,
    ActiveWindow,
    TopicWindow,
    TopicList,
    TopicListOrTopicWindow,
};

enum class MenuBreak : std::uint8_t { None, SeparatorBefore };

struct CommandRow {
    CommandId id = 0;
    Menu menu = Menu::None;
    std::string_view text;                // menu text with its mnemonic; empty: no menu item
    std::array<std::string_view, 3> keys; // portable key names ("Ctrl+O"); empty: none
    int toolbarPlace = 0;                 // 1 to 9 on the main toolbar; 0: none
    RoutedTo routedTo = RoutedTo::Frame;
    MenuBreak menuBreak = MenuBreak::None;
};

// Every command, in menu order.
std::span<const CommandRow> CommandRows();
// The row of a command; null when the table has none.
const CommandRow* FindCommandRow(CommandId id);

// The menus of the menu bar, left to right, with their titles.
struct MenuTitle {
    Menu menu;
    std::string_view title;
};
std::span<const MenuTitle> MenuTitles();

// The main toolbar left to right: a command per button, 0 for a separator (a gap).
std::span<const CommandId> MainToolbarLayout();

// Toolbar button and image sizes in pixels.
inline constexpr int kToolbarButtonWidth = 37;
inline constexpr int kToolbarButtonHeight = 30;
inline constexpr int kToolbarImageWidth = 31;
inline constexpr int kToolbarImageHeight = 24;

} // namespace qvr
