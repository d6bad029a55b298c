#pragma once
// Every section, key and default of the settings file, in one place. Code that reads or writes a
// setting names it through these constants so that a spelling lives here only.
//
// Names are matched without regard to case by the profile engine, but they are written as
// spelled here, so the spelling is part of the file format.

#include "platform/Types.h"

#include "content/ContentSet.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace qvr::settings {

// Program options.
namespace options {
inline constexpr std::string_view kSection = "OPTIONS";

// Shown only when exactly 1.
inline constexpr std::string_view kToolBar = "ToolBar";
inline constexpr std::string_view kStatusBar = "StatusBar";
inline constexpr std::int32_t kToolBarDefault = 1;
inline constexpr std::int32_t kStatusBarDefault = 1;

// Set for any non-zero value.
inline constexpr std::string_view kPicture = "picture";
inline constexpr std::string_view kWelcome = "welcome";
inline constexpr std::string_view kSave = "save";
inline constexpr std::int32_t kPictureDefault = 1;
inline constexpr std::int32_t kWelcomeDefault = 1;
inline constexpr std::int32_t kSaveDefault = 0;

// Off unless exactly set: the topics read are kept across runs only when the reader asks.
inline constexpr std::string_view kRecent = "recent";
inline constexpr std::int32_t kRecentDefault = 0;
// The text's size in percent of the display font; see shell/ZoomLevel.h.
inline constexpr std::string_view kZoom = "zoom";
// Set: the text colour and the page follow the desktop's palette while the program runs.
inline constexpr std::string_view kSysColours = "syscolors";
inline constexpr std::int32_t kSysColoursDefault = 0;

// The welcome window's tip counter.
inline constexpr std::string_view kTipCounter = "wcount";
inline constexpr std::int32_t kTipCounterDefault = 0;

// Colours, stored as the signed decimal of 0x00BBGGRR.
inline constexpr std::string_view kHighlight = "hilite";
inline constexpr std::string_view kSearch = "search";
inline constexpr std::string_view kHighlightText = "fhilite";
inline constexpr std::string_view kSearchText = "fsearch";
inline constexpr std::string_view kFontColour = "fontcolor";
inline constexpr Colour kHighlightDefault = RGB(0, 255, 255); // 16776960
inline constexpr Colour kSearchDefault = RGB(128, 0, 128);    // 8388736
// Never painted: a text colour holding it means "use the font colour".
inline constexpr Colour kUseFontColour = RGB(13, 13, 13); // 855309
inline constexpr Colour kHighlightTextDefault = kUseFontColour;
inline constexpr Colour kSearchTextDefault = kUseFontColour;
// fontcolor defaults to the system's window-text colour, known only at run time.
} // namespace options

// The main window's placement: the edges in screen coordinates and the show command.
namespace mainwin {
inline constexpr std::string_view kSection = "MAINWIN";
inline constexpr std::string_view kTop = "top";
inline constexpr std::string_view kBottom = "bottom";
inline constexpr std::string_view kLeft = "left";
inline constexpr std::string_view kRight = "right";
inline constexpr std::string_view kShow = "show"; // defaults to the start-up show command
// A top of -1 means no placement was saved.
inline constexpr std::int32_t kEdgeDefault = -1;
} // namespace mainwin

// Data folders; the default of both is the program's folder. The program only reads them.
// The content set reads these; its names are the ones used here.
namespace paths {
inline constexpr std::string_view kSection = kPathsSection;
inline constexpr std::string_view kProgramData = kProgramDataKey;
inline constexpr std::string_view kUserData = kUserDataKey;
} // namespace paths

// The windows open at the last exit, numbered from 1.
namespace desktop {
inline constexpr std::string_view kSection = "DESKTOP";
inline constexpr std::string_view kCount = "count";
inline constexpr std::int32_t kCountDefault = -1;
inline constexpr std::int32_t kStateDefault = 5;

// Values of doctype n.
inline constexpr std::int32_t kTopicList = 1;
inline constexpr std::int32_t kTopic = 2;
inline constexpr std::int32_t kTopicHelloDoctor = 5;
inline constexpr std::int32_t kTopicExtra = 6;
} // namespace desktop

// The keys of one saved window, spelled as the word followed directly by its number.
enum class DesktopField { DocType, Top, Left, Bottom, Right, State };

// "top3" for (Top, 3). Bottom and Right hold the window's height and width.
std::string DesktopKey(DesktopField field, int n);

// Per-window data of saved window n, in section DocumentSection(n).
namespace document {
inline constexpr std::string_view kSectionPrefix = "DOCUMENT";
inline constexpr std::string_view kGeneric = "generic";   // topic list: its saved list file
inline constexpr std::string_view kSort = "sort";         // topic list: 1 when it has its own model
inline constexpr std::string_view kName = "name";         // topic window: title
inline constexpr std::string_view kData = "data";         // topic window: topic key, decimal
inline constexpr std::string_view kSearch = "search";     // topic window: search words
inline constexpr std::string_view kSections = "sections"; // topic window: search sections
inline constexpr std::string_view kDataDefault = "0";
} // namespace document

// "DOCUMENT3" for 3.
std::string DocumentSection(int n);

// The display font. The defaults apply when name is missing.
namespace userfont {
inline constexpr std::string_view kSection = "USER FONT";
inline constexpr std::string_view kName = "name";
inline constexpr std::string_view kHeight = "height";
inline constexpr std::string_view kWeight = "weight";
inline constexpr std::string_view kFlags = "flags"; // bit 0 italic, 1 underline, 2 strike-out
inline constexpr std::string_view kLow = "low";     // output, clipping precision and quality
inline constexpr std::string_view kHigh = "high";   // character set, pitch and family
inline constexpr std::string_view kNameDefault = "Arial";
inline constexpr std::int32_t kHeightDefault = -11;
inline constexpr std::int32_t kWeightDefault = 400;
inline constexpr std::int32_t kFlagsDefault = 0;
inline constexpr std::int32_t kLowDefault = 3137; // output 3, clipping 2, quality 1
inline constexpr std::int32_t kHighDefault = 34;  // character set 0, pitch and family 34
} // namespace userfont

// The bookmark list: number, then book1 … bookN as "key,title".
namespace bookmarks {
inline constexpr std::string_view kSection = "Bookmarks";
inline constexpr std::string_view kNumber = "number";
inline constexpr std::int32_t kNumberDefault = 0;
inline constexpr std::string_view kBookPrefix = "book";
} // namespace bookmarks

// "book3" for 3.
std::string BookmarkKey(int n);

// The Search dialog's history, numbered from 0, most recent first.
namespace simplesearch {
inline constexpr std::string_view kSection = "Simple search";
inline constexpr std::string_view kEntries = "Search 1 entries";
inline constexpr std::int32_t kEntriesDefault = 0;
inline constexpr std::int32_t kMaxEntries = 20;
inline constexpr std::string_view kEntryPrefix = "Search 1.";
inline constexpr std::string_view kEdit = "Edit 1"; // the query field's last text
} // namespace simplesearch

// "Search 1.3" for 3.
std::string SearchEntryKey(int n);

} // namespace qvr::settings
