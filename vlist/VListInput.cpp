// The scroll bar's actions, the keys, the inner list's notices, the focus and owner drawing.

#include "vlist/VListControl.h"

#include "vlist/ListDrawing.h"

#include <algorithm>
#include <string>

namespace qvr {

namespace {

// OnKey passes only these six keys on to KeyMove, and the code below counts on it. The default
// branches in KeyMove and KeyInView treat whatever is left as Page Up, so a key added here without
// a case of its own there would page up.
bool IsControlKey(WParam key) {
    switch (key) {
    case vlmsg::kKeyPageUp:
    case vlmsg::kKeyPageDown:
    case vlmsg::kKeyEnd:
    case vlmsg::kKeyHome:
    case vlmsg::kKeyUp:
    case vlmsg::kKeyDown:
        return true;
    default:
        return false;
    }
}
} // namespace

// Each action ends in a paging method whose bool becomes 0 or -1. Tracking the thumb moves
// nothing; the rows change once, when the thumb is dropped.
LResult VListControl::OnScroll(ScrollAction action, int position) {
    bool done = true;
    switch (action) {
    case ScrollAction::LineUp:
        done = ScrollUpLine();
        break;
    case ScrollAction::LineDown:
        done = ScrollDownLine();
        break;
    case ScrollAction::PageUp:
        done = ScrollUpBy(rows_);
        break;
    case ScrollAction::PageDown:
        done = ScrollDownBy(rows_);
        break;
    case ScrollAction::Top:
        done = LoadFirstPage();
        break;
    case ScrollAction::Bottom:
        done = LoadLastPage();
        break;
    case ScrollAction::ThumbTrack:
        return 0;
    case ScrollAction::ThumbPosition: {
        // The position is a percentage. The two ends go to the first and last page directly, so
        // they are exact whatever the rounding in between. The other values become an index
        // through ThumbToTop, or, when items are known by value, go to the owner as a percentage.
        const int thumb = std::clamp(position, 0, 100);
        if (thumb == 0) {
            done = LoadFirstPage();
        } else if (thumb == 100) {
            done = LoadLastPage();
        } else if (ByValue()) {
            done = LoadAtPercent(thumb);
        } else {
            done = LoadPageAt(ThumbToTop(thumb), true);
        }
        if (!done) {
            return -1;
        }
        break;
    }
    }
    UpdateSelection();
    return done ? 0 : -1;
}

void VListControl::OnDragTimer() {
    const int selected = inner_.Selected();
    // The bottom row is tested first, so a window of a single row scrolls down. The test for
    // selected >= 0 keeps "no selection" (-1) from matching rows_ - 1 when no row fits.
    if (selected >= 0 && selected == rows_ - 1) {
        ScrollDownLine();
    } else if (selected == 0) {
        ScrollUpLine();
    }
    UpdateSelection();
}

LResult VListControl::OnKey(WParam key) {
    if (style_ & VLBS_WANTKEYBOARDINPUT) {
        // The owner sees the key first. An answer of -1 leaves it to the default handling below;
        // anything else is returned unchanged and the key has no further effect here.
        const LResult answer = frame_.SendToOwner(vlmsg::kVKeyToItem, key, 0);
        if (answer != -1) {
            return answer;
        }
    }
    if (!IsControlKey(key)) {
        return -1;
    }
    KeyMove(key);
    UpdateSelection();
    NotifyOwner(vlmsg::kNoticeSelChange);
    return -2;
}

LResult VListControl::OnChar(WParam character) {
    if (style_ & VLBS_WANTKEYBOARDINPUT) {
        return frame_.SendToOwner(vlmsg::kCharToItem, character, 0);
    }
    return -1;
}

// Home and End work without a selection. The other four keys move relative to the selected item
// and do nothing when there is none.
void VListControl::KeyMove(WParam key) {
    if (key == vlmsg::kKeyHome) {
        LoadFirstPage();
        Select(0);
        return;
    }
    if (key == vlmsg::kKeyEnd) {
        LoadLastPage();
        Select(BottomRow());
        return;
    }
    if (selection_ == -1) {
        return;
    }
    int row = RowOfSelection();
    if (row >= 0) {
        KeyInView(key, row);
        FocusInner();
        return;
    }
    // Bring the selected item into view first, then move from it.
    RedrawOff();
    // LoadPageAt normally puts the selected item in row 0, so scrolling the view and taking row 0
    // again moves the selection by the same distance. With item 50 selected and 10 rows, Down
    // makes 51 the top row and Page Down, scrolling by 9, makes it 59.
    if (LoadPageAt(selection_, true)) {
        row = RowOfSelection();
        if (row == 0) {
            switch (key) {
            case vlmsg::kKeyDown:
                ScrollDownLine();
                break;
            case vlmsg::kKeyUp:
                ScrollUpLine();
                break;
            case vlmsg::kKeyPageDown:
                ScrollDownBy(rows_ - 1);
                break;
            default:
                ScrollUpBy(rows_ - 1);
                break;
            }
            Select(0);
        } else if (row > 0) {
            // On the last page the item is not in the top row: move from where it is.
            KeyInView(key, row);
        }
        FocusInner();
    }
    // Reached on a failed load too, so that it balances the RedrawOff above.
    RedrawOn();
}

void VListControl::KeyInView(WParam key, int row) {
    switch (key) {
    case vlmsg::kKeyDown:
        if (row < BottomRow()) {
            Select(row + 1);
        } else {
            // When there is no further item the scroll fails and the bottom row is simply selected
            // again.
            ScrollDownLine();
            Select(BottomRow());
        }
        break;
    case vlmsg::kKeyUp:
        if (row > 0) {
            Select(row - 1);
        } else {
            ScrollUpLine();
            Select(0);
        }
        break;
    case vlmsg::kKeyPageDown:
        // Scrolls until the current item is the top row, then takes the bottom one, so a page is
        // rows_ - 1 items. With 10 rows, top 20 and item 23 in row 3, the view moves by 3 and item
        // 32 is selected. In row 0 no scroll is needed.
        if (row > 0) {
            ScrollDownBy(row);
        }
        Select(BottomRow());
        break;
    default: // Page Up
        // The mirror image of Page Down: the current item is brought to the bottom row. Item 23 in
        // row 3 of 10 scrolls up by 6, which makes 14 the top row and the selection.
        if (row != rows_ - 1) {
            ScrollUpBy(rows_ - 1 - row);
        }
        Select(0);
        break;
    }
}

void VListControl::OnInnerNotice(LParam code) {
    if (code == vlmsg::kNoticeSelChange) {
        // The selection is brought up to date before the owner is told, so an owner that asks for
        // it from inside the notice gets the new one.
        UpdateSelection();
        if (style_ & VLBS_NOTIFY) {
            NotifyOwner(code);
        }
    } else if (code == vlmsg::kNoticeSelCancel) {
        selection_ = -1;
        if (style_ & VLBS_NOTIFY) {
            NotifyOwner(code);
        }
    } else if (code == vlmsg::kNoticeDblClk && (style_ & VLBS_3DLOOK)) {
        NotifyOwner(code);
    }
}

// The inner list takes the focus only while the selected item is in one of its rows; otherwise the
// frame keeps it.
void VListControl::OnFocusGained() {
    if (RowOfSelection() >= 0) {
        modeFlags_ = static_cast<std::uint16_t>((modeFlags_ & ~kModeFrameFocus) | kModeInnerFocus);
        inner_.TakeFocus();
    } else {
        modeFlags_ |= kModeFrameFocus;
    }
}

void VListControl::OnFocusLost(bool toInnerList) {
    // Focus passing to the inner list stays within the control, so the flags are kept and
    // OnInnerFocus switches them.
    if (!toInnerList) {
        modeFlags_ = static_cast<std::uint16_t>(modeFlags_ & ~(kModeInnerFocus | kModeFrameFocus));
    }
}

void VListControl::OnInnerFocus() {
    modeFlags_ = static_cast<std::uint16_t>((modeFlags_ & ~kModeFrameFocus) | kModeInnerFocus);
}

void VListControl::DrawRow(int row, ListDrawing& drawing, const Rect& rect, std::uint16_t action,
                           std::uint16_t state) {
    if (row < 0 || row >= inner_.RowCount()) {
        return;
    }
    const std::string text = (modeFlags_ & kModeStrings) ? inner_.RowText(row) : std::string();
    // The request and the text are locals of this call, so the owner can use the pointer it
    // receives only while it handles the message.
    DrawItemRequest request;
    request.controlId = controlId_;
    request.row = row;
    request.action = action;
    request.state = state;
    request.rect = rect;
    request.itemData = inner_.RowValue(row);
    request.text = text;
    request.drawing = &drawing;
    frame_.SendToOwner(vlmsg::kDrawItem, controlId_, DrawParam(&request));
}

} // namespace qvr
