#pragma once
// The program's private window messages. The numbers are fixed (0x82BD to 0x82D8); every window
// of the program speaks them under these names. wParam carries 16 bits, lParam 32 bits or a
// pointer.

#include "platform/Types.h"

namespace qvr {

// lParam = the new row. List window -> its pane -> topic list frame.
inline constexpr MessageId WM_QVR_ROWCHANGED = 0x82BD;
// Put the focus into the topic list's Find box.
inline constexpr MessageId WM_QVR_FOCUSFIND = 0x82BE;
// Put the focus into the topic list's list.
inline constexpr MessageId WM_QVR_FOCUSLIST = 0x82BF;
// To the main frame: wParam = section (0, 1, 2), lParam = a CTopicRequest* whose ownership
// passes to the frame with the message.
inline constexpr MessageId WM_QVR_OPENTOPIC = 0x82C1;
// Main frame -> every open window: colours or font changed.
inline constexpr MessageId WM_QVR_SETTINGSCHANGED = 0x82C5;
// Preview -> list pane: the current row, or -1.
inline constexpr MessageId WM_QVR_GETROW = 0x82C6;
// Preview -> list pane: the chapter tree entry wParam entries after the entry of row lParam.
inline constexpr MessageId WM_QVR_GETROWKEY = 0x82C7;
// Any window -> main frame: the bookmark list changed.
inline constexpr MessageId WM_QVR_BOOKMARKSCHANGED = 0x82CA;
// Preview -> list pane (also answered by the topic list frame): the list model.
inline constexpr MessageId WM_QVR_GETMODEL = 0x82CC;
// Text view -> topic view: wParam = section of the caret line.
inline constexpr MessageId WM_QVR_TEXTNOTIFY = 0x82CD;
// Splitter -> list pane: whether the pane shows its own model.
inline constexpr MessageId WM_QVR_OWNMODEL = 0x82CE;
// Text view -> topic view: -1 when the topic window is minimised (the view then skips its
// relayout).
inline constexpr MessageId WM_QVR_ISMINIMIZED = 0x82CF;
// Preview, its picture window, splitter -> list pane: open the current row.
inline constexpr MessageId WM_QVR_OPENROW = 0x82D0;
// Topic list frame -> itself (posted): recompute the list layout after a resize.
inline constexpr MessageId WM_QVR_RELAYOUTLIST = 0x82D2;
// A window's own toolbar -> its MDI child frame: -1 when that frame is the active child, else 0.
inline constexpr MessageId WM_QVR_ISACTIVECHILD = 0x82D4;
// A window's own toolbar -> its MDI child frame: make it the active child.
inline constexpr MessageId WM_QVR_ACTIVATECHILD = 0x82D5;
// MDI child or main frame -> MDI child (posted): it has become active; restore its focus.
inline constexpr MessageId WM_QVR_CHILDACTIVATED = 0x82D7;
// Note editing -> main frame: the notes changed.
inline constexpr MessageId WM_QVR_NOTESCHANGED = 0x82D8;

inline constexpr MessageId kFirstQvrMessage = 0x82BD;
inline constexpr MessageId kLastQvrMessage = 0x82D8;

// The answer of WM_QVR_ISACTIVECHILD and WM_QVR_ISMINIMIZED when the question is true.
inline constexpr LResult kMessageAnswerYes = -1;

// A window that takes the program's messages.
class MessageTarget {
public:
    virtual ~MessageTarget() = default;
    // Handles one message and gives its answer; 0 for a message the receiver ignores.
    virtual LResult HandleMessage(MessageId message, WParam wParam, LParam lParam) = 0;
};

// A send is a direct call. Posting is a host service of each window (it needs the event loop
// and must not reach a receiver that is gone), so it lives in the hosts, not here.
inline LResult SendMessage(MessageTarget& target, MessageId message, WParam wParam, LParam lParam) {
    return target.HandleMessage(message, wParam, lParam);
}

} // namespace qvr
