#pragma once
// The program's command numbers. The same number names a command's menu item, its keys, its
// toolbar button and its string table entry (prompt and bubble text).

#include "content/RecordKey.h"

#include <cstdint>

namespace qvr {

using CommandId = std::uint16_t;

namespace cmd {
// File
inline constexpr CommandId kOpenTopicList = 6001;
inline constexpr CommandId kClose = 5007;
inline constexpr CommandId kPrint = 6003;
inline constexpr CommandId kPrintSetup = 57606;
// Our own printing commands beside Print: a preview, the Print dialog and a PDF with a name.
inline constexpr CommandId kPrintPreview = 6040;
inline constexpr CommandId kPrintDialog = 6041;
inline constexpr CommandId kSaveAsPdf = 6042;
inline constexpr CommandId kExit = 6008;
// Edit
inline constexpr CommandId kCopy = 6010;
inline constexpr CommandId kBookmark = 32776;
inline constexpr CommandId kNote = 32778;
inline constexpr CommandId kHighlighter = 32769;
inline constexpr CommandId kRemoveHighlight = 32770;
inline constexpr CommandId kFindInTopic = 33601;
// View
inline constexpr CommandId kFont = 6013;
inline constexpr CommandId kToolbar = 59392;
inline constexpr CommandId kStatusBar = 59393;
inline constexpr CommandId kPreferences = 5006;
inline constexpr CommandId kListOfBookmarks = 32777;
inline constexpr CommandId kListOfNotes = 32783;
inline constexpr CommandId kTopicHistory = 32781;
// Topics
inline constexpr CommandId kTopicInformation = 148;
inline constexpr CommandId kHelloDoctor = 32810;
inline constexpr CommandId kExtraExtra = 32811;
inline constexpr CommandId kSearch = 6012;
// Window
inline constexpr CommandId kCascade = 57650;
inline constexpr CommandId kTileHorizontal = 57651;
inline constexpr CommandId kTileVertical = 57652;
inline constexpr CommandId kArrangeIcons = 57649;
inline constexpr CommandId kCloseAll = 6023;
// Help
inline constexpr CommandId kHelpContents = 6024;
inline constexpr CommandId kHelpSearch = 6025;
inline constexpr CommandId kHelpOnHelp = 6030;
inline constexpr CommandId kProductSupport = 6026;
inline constexpr CommandId kWelcomeMessage = 32814;
inline constexpr CommandId kPublicationCredits = 32813;
inline constexpr CommandId kAdvisors = 32815;
inline constexpr CommandId kForeword = 32812;
inline constexpr CommandId kAbout = 6028;
// Keys only
inline constexpr CommandId kNextWindow = 40010;
inline constexpr CommandId kHelp = 57669;
inline constexpr CommandId kContextHelp = 57668;
inline constexpr CommandId kNextPane = 57680;
inline constexpr CommandId kPreviousPane = 57681;
// Keys of the topic list window
inline constexpr CommandId kCut = 6009;
inline constexpr CommandId kPaste = 6011;
inline constexpr CommandId kUndo = 40001;
inline constexpr CommandId kListKeyAltI = 40003;
inline constexpr CommandId kListRefresh = 7005;
inline constexpr CommandId kFindNext = 7006;
// The Find box on a list's toolbar: its control number, whose string entry gives its bubble.
inline constexpr CommandId kFindBox = 105;
// Reading comforts: moving back and forward, recent topics, zoom.
inline constexpr CommandId kBack = 33620;
inline constexpr CommandId kForward = 33621;
inline constexpr CommandId kZoomIn = 33622;
inline constexpr CommandId kZoomOut = 33623;
inline constexpr CommandId kActualSize = 33624;
inline constexpr CommandId kClearRecentTopics = 33625;
// The File menu's recent topics, newest first; their texts are the topics' titles.
inline constexpr CommandId kRecentTopicFirst = 33630;
inline constexpr CommandId kRecentTopicLast = 33638;
// Posted by the frame to itself once the message loop runs.
inline constexpr CommandId ID_APP_STARTUP = 33489;
} // namespace cmd

// Records the Help menu opens (kAdvisorsRecord and kForewordRecord are the book's, beside it).
inline constexpr std::int32_t kPublicationCreditsRecord = kCreditsRecord;

// Help contexts.
inline constexpr std::uint32_t kProductSupportContext = 0x10000 + cmd::kProductSupport;
inline constexpr std::uint32_t kAboutHelpContext = 0x20064;
inline constexpr std::uint32_t kCreditsHelpContext = 0x20066;

} // namespace qvr
