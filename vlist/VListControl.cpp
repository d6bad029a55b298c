// The control's instance, its messages and its traffic with the owner and the inner list.

#include "vlist/VListControl.h"

#include "vlist/ListDrawing.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

namespace qvr {

namespace {
// The owner sets the status; until it does, a request counts as not answered.
constexpr std::uint16_t kStatusUnanswered = 0xFFFF;
} // namespace

VListControl::VListControl(InnerList& inner, VListFrame& frame, std::uint32_t style,
                           std::uint16_t controlId)
    : inner_(inner), frame_(frame), style_(style), controlId_(controlId) {
    const bool ownerDraw = (style & VLBS_OWNERDRAWFIXED) != 0;
    // Rows carry text unless the owner draws them and did not ask for strings; AddRow reads this
    // flag before it uses the request's text.
    if (!ownerDraw || (style & VLBS_HASSTRINGS) != 0) {
        modeFlags_ |= kModeStrings;
    }
    // Kept at 1 or more because Layout and Recount divide by it.
    rowHeight_ = std::max(1, frame_.FontHeight());
    if (style & VLBS_DISABLENOSCROLL) {
        inner_.SetHorizontalBar((style & WS_HSCROLL) ? ScrollBarState::Disabled
                                                     : ScrollBarState::Hidden);
        horizontalBarShown_ = (style & WS_HSCROLL) != 0;
        frame_.SetScrollBar(ScrollBarState::Disabled, 0);
    }
}

// ---- Small helpers ---------------------------------------------------------------------------

bool VListControl::Ask(MessageId request) {
    // Sends the shared request block to the owner, which writes its answer into the same block.
    // Callers set index and value first and usually clear the pointers. The preset status makes an
    // owner that ignores the message count as a failure; only status 0 is success.
    request_.controlId = controlId_;
    request_.status = kStatusUnanswered;
    frame_.SendToOwner(request, 0, RequestParam(&request_));
    return request_.status == 0;
}

void VListControl::Notify(MessageId notice, LParam position) {
    frame_.SendToOwner(notice, controlId_, position);
}

// Here the code travels inside a command message, whereas Notify sends the notice as the message
// itself.
void VListControl::NotifyOwner(LParam code) {
    frame_.SendToOwner(vlmsg::kCommand, controlId_, code);
}

// Calls nest through redrawCount_, where 1 means drawing is on. The first call turns it off and
// leaves 0, and a nested one leaves -1. RedrawOn counts back up and repaints only on reaching 1,
// so each call here needs its matching RedrawOn.
void VListControl::RedrawOff() {
    if (redrawCount_ == 1) {
        inner_.SetRedraw(false);
    }
    --redrawCount_;
}

void VListControl::RedrawOn() {
    ++redrawCount_;
    if (redrawCount_ == 1) {
        inner_.SetRedraw(true);
        frame_.RepaintFrame();
    }
}

void VListControl::ClearRequest() {
    // Keeps pointers from an earlier exchange from reaching the owner with the next request. Index
    // and value are left as they are, so callers set those themselves.
    request_.text = nullptr;
    request_.match = nullptr;
}

// A position is an item's value when paging by value and its index otherwise. BlockPosition,
// RowPosition and CallerPosition apply the same rule, which is what makes their results comparable
// with selection_.
std::int32_t VListControl::BlockPosition() const {
    return ByValue() ? request_.value : request_.index;
}

std::int32_t VListControl::RowPosition(int row) const {
    return ByValue() ? inner_.RowValue(row) : static_cast<std::int32_t>(top_ + row);
}

int VListControl::RowOfPosition(std::int32_t position) const {
    const int count = inner_.RowCount();
    if (!ByValue()) {
        // The wider type keeps the subtraction from overflowing for extreme positions. With top_
        // at 100 and 20 rows, position 105 is row 5, and 120 gives -1 because it lies just past
        // the page.
        const std::int64_t row = static_cast<std::int64_t>(position) - top_;
        return row >= 0 && row < count ? static_cast<int>(row) : -1;
    }
    // Values are searched from the top, so if two rows share one value the upper row is found.
    for (int row = 0; row < count; ++row) {
        if (inner_.RowValue(row) == position) {
            return row;
        }
    }
    return -1;
}

int VListControl::BottomRow() const {
    return inner_.RowCount() - 1;
}

void VListControl::Select(int row) {
    inner_.Select(row >= 0 && row < inner_.RowCount() ? row : -1);
}

void VListControl::AddRow(Placement placement) {
    std::string_view text;
    if ((modeFlags_ & kModeStrings) && request_.text != nullptr) {
        text = request_.text;
    }
    const int at = placement == Placement::Append ? inner_.RowCount() : 0;
    inner_.InsertRow(at, text, request_.value);
    // Deleting the selected row clears the inner list's selection, but selection_ still remembers
    // the item. This marks it again when it comes back into view.
    if (selection_ != -1 && BlockPosition() == selection_) {
        inner_.Select(at);
    }
}

void VListControl::EmptyRows() {
    // The notice goes out while the rows still exist. selection_ is not touched here; Reload and
    // Refresh reset it themselves.
    Notify(VLN_ALLGONE, 0);
    inner_.Clear();
}

void VListControl::UpdateScrollBar() {
    if (total_ == kTotalNotStarted) {
        return;
    }
    // With an unknown total there is no proportion to show, so the thumb rests in the middle.
    if (total_ < 0) {
        frame_.SetScrollBar(ScrollBarState::Enabled, 50);
        return;
    }
    if (total_ <= rows_) {
        frame_.SetScrollBar(
            (style_ & VLBS_DISABLENOSCROLL) ? ScrollBarState::Disabled : ScrollBarState::Hidden, 0);
        return;
    }
    int thumb = 0;
    // The last page is pinned to 100 and the first to 0. In between, a total of 200 with 20 rows
    // and top_ at 90 gives 9000 / 181 = 49. The 64-bit product keeps long lists from overflowing.
    if (top_ >= total_ - rows_) {
        thumb = 100;
    } else if (top_ > 0) {
        thumb = static_cast<int>(static_cast<std::int64_t>(top_) * 100 /
                                 (static_cast<std::int64_t>(total_) - rows_ + 1));
    }
    frame_.SetScrollBar(ScrollBarState::Enabled, thumb);
}

void VListControl::UpdateSelection() {
    const int row = inner_.Selected();
    // Without a selected row the old selection_ stays, since the selected item may merely be
    // scrolled out of view.
    if (row >= 0) {
        selection_ = RowPosition(row);
    }
}

void VListControl::FocusInner() {
    // Moves the focus only if the frame is marked as having it. The flags are exchanged before the
    // call, so code that runs during the focus change already sees the new state. FocusToFrame is
    // the reverse.
    if (modeFlags_ & kModeFrameFocus) {
        modeFlags_ = static_cast<std::uint16_t>((modeFlags_ & ~kModeFrameFocus) | kModeInnerFocus);
        inner_.TakeFocus();
    }
}

void VListControl::FocusToFrame() {
    if (modeFlags_ & kModeInnerFocus) {
        modeFlags_ = static_cast<std::uint16_t>((modeFlags_ & ~kModeInnerFocus) | kModeFrameFocus);
        frame_.FocusFrame();
    }
}

// ---- Messages --------------------------------------------------------------------------------

LResult VListControl::HandleMessage(MessageId message, WParam wParam, LParam lParam) {
    // Formed for every message but used only by those that carry a request block; others read
    // lParam as a number or as a different pointer.
    auto* block = RequestFromParam(lParam);
    switch (message) {
    case VLB_RELOAD:
        return Reload();
    case VLB_SELECT:
        return SelectItem(wParam, static_cast<std::int32_t>(lParam));
    case VLB_GETSELECTION:
        return selection_;
    case VLB_GETITEMTEXT:
        return ItemText(block);
    case VLB_GETITEMTEXTLEN:
        return ItemTextLength(block);
    case VLB_GETTOTAL:
        return total_;
    case VLB_SELECTMATCH:
        return SelectMatch(block);
    case VLB_FINDMATCH:
        return Find(VLQ_FINDMATCH, block);
    case VLB_FINDEXACT:
        return Find(VLQ_FINDEXACT, block);
    case VLB_GETITEMBOX:
        return ItemBox(block);
    case VLB_GETITEMVALUE:
        return ItemValue(block);
    case VLB_SETITEMVALUE:
        return SetItemValue(block);
    case VLB_SETROWHEIGHT:
        inner_.SetRowHeight(static_cast<int>(lParam));
        return 0;
    case VLB_GETROWHEIGHT:
        return inner_.RowHeight();
    case VLB_START:
        return Start();
    case VLB_SETTABS:
        inner_.SetTabStops(wParam, reinterpret_cast<const int*>(lParam));
        return 1;
    case VLB_GETTOP:
        if (ByValue()) {
            return inner_.RowCount() > 0 ? inner_.RowValue(0) : -1;
        }
        return top_;
    case VLB_SETTOP:
        return SetTop(static_cast<std::int32_t>(lParam));
    case VLB_GETHEXTENT:
        return inner_.HorizontalExtent();
    case VLB_SETHEXTENT:
        return SetHorizontalExtent(wParam);
    case VLB_REFRESH:
        return Refresh();
    case VLB_GETROWS:
        return rows_;
    case VLB_SCROLLDOWN:
        // The low 16 bits of wParam are a signed correction to one page: with 20 rows, 0xFFFF
        // means -1 and scrolls by 19, which keeps one row in sight. The answer is 0 on success and
        // -1 otherwise.
        return ScrollDownBy(rows_ + static_cast<std::int16_t>(wParam)) ? 0 : -1;
    case VLB_SCROLLUP:
        return ScrollUpBy(rows_ + static_cast<std::int16_t>(wParam)) ? 0 : -1;
    default:
        return 0;
    }
}

// Asks the owner for the number of items, returned in index, and chooses the paging mode from the
// answer. Index is preset to 0, so an owner that only sets the status reports an empty list.
// VLBS_BYVALUE forces paging by value even when the total is known.
void VListControl::CountItems() {
    ClearRequest();
    request_.index = 0;
    request_.value = 0;
    if (Ask(VLQ_COUNT) && request_.index >= 0) {
        total_ = request_.index;
        modeFlags_ = static_cast<std::uint16_t>(modeFlags_ & ~kModeByValue);
    } else {
        // An owner that cannot (or will not sensibly) count its items is paged by value.
        total_ = kTotalUnknown;
        modeFlags_ |= kModeByValue;
    }
    if (style_ & VLBS_BYVALUE) {
        modeFlags_ |= kModeByValue;
    }
}

LResult VListControl::Start() {
    CountItems();
    selection_ = -1;
    // With no room for a row yet, only the total is recorded. A later Layout reaches Recount,
    // which loads the page because total_ no longer says that the list has not started.
    if (total_ != 0 && rows_ >= 1) {
        LoadFirstPage();
    } else {
        UpdateScrollBar();
    }
    return 0;
}

LResult VListControl::Reload() {
    // The old rows go before the count, because CountItems may switch the paging mode and so
    // change what a row's position means.
    EmptyRows();
    selection_ = -1;
    CountItems();
    if (total_ != 0) {
        LoadFirstPage();
    } else {
        UpdateScrollBar();
    }
    return 0;
}

// Unlike Reload, this tries to keep the page and leaves selection_ alone unless the list proves
// empty. It returns 1 on success and -1 when the page could not be loaded.
LResult VListControl::Refresh() {
    CountItems();
    if (ByValue()) {
        const bool loaded =
            inner_.RowCount() > 0 ? LoadPageAt(inner_.RowValue(0), true) : LoadFirstPage();
        return loaded ? 1 : -1;
    }
    if (total_ == 0) {
        EmptyRows();
        selection_ = -1;
        UpdateScrollBar();
        return 1;
    }
    if (rows_ < total_) {
        // A list that shrank below the current page is shown from its end.
        const bool pastEnd = static_cast<std::int64_t>(top_) + rows_ > total_;
        return (pastEnd ? LoadLastPage() : LoadPageAt(top_, true)) ? 1 : -1;
    }
    return LoadFirstPage() ? 1 : -1;
}

// ---- Item queries ----------------------------------------------------------------------------

std::int32_t VListControl::CallerPosition(const VListRequest& caller) const {
    return ByValue() ? caller.value : caller.index;
}

LResult VListControl::ItemText(VListRequest* caller) {
    // The caller's buffer must hold VLB_GETITEMTEXTLEN + 1 bytes, as for a list box's text.
    if (caller == nullptr || caller->text == nullptr) {
        return -1;
    }
    char* buffer = caller->text;
    const std::int32_t position = CallerPosition(*caller);
    const int row = RowOfPosition(position);
    std::string text;
    // A row on screen is answered from the inner list without troubling the owner. Otherwise both
    // index and value carry the position, so the owner finds it in whichever field it uses.
    if (row >= 0) {
        text = inner_.RowText(row);
    } else {
        ClearRequest();
        request_.index = position;
        request_.value = position;
        if (!Ask(VLQ_ITEMTEXT) || request_.text == nullptr) {
            return -1;
        }
        text = request_.text;
    }
    // The extra byte is the terminating null, which the returned length leaves out.
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<LResult>(text.size());
}

LResult VListControl::ItemTextLength(VListRequest* caller) {
    if (caller == nullptr) {
        return -1;
    }
    const std::int32_t position = CallerPosition(*caller);
    const int row = RowOfPosition(position);
    if (row >= 0) {
        return static_cast<LResult>(inner_.RowText(row).size());
    }
    ClearRequest();
    // Ask is bypassed because the owner's answer is the length itself, not a status, so the
    // control's number has to be filled in here.
    request_.controlId = controlId_;
    request_.index = position;
    request_.value = position;
    return frame_.SendToOwner(VLQ_ITEMTEXTLEN, 0, RequestParam(&request_));
}

LResult VListControl::ItemBox(VListRequest* caller) {
    if (caller == nullptr) {
        return -1;
    }
    const int row = RowOfPosition(CallerPosition(*caller));
    if (row < 0) {
        return -1;
    }
    // The text pointer doubles as the address of a Rect. When it is null the call only tells
    // whether the item is on screen. Row 3 at a height of 16 spans 48 to 64.
    if (auto* rect = reinterpret_cast<Rect*>(caller->text)) {
        *rect = Rect{0, row * rowHeight_, inner_.ClientWidth(), (row + 1) * rowHeight_};
    }
    return 0;
}

LResult VListControl::ItemValue(VListRequest* caller) {
    if (caller == nullptr) {
        return -1;
    }
    const std::int32_t position = CallerPosition(*caller);
    const int row = RowOfPosition(position);
    if (row >= 0) {
        return inner_.RowValue(row);
    }
    ClearRequest();
    request_.index = position;
    request_.value = position;
    return Ask(VLQ_ITEMVALUE) ? request_.value : -1;
}

LResult VListControl::SetItemValue(VListRequest* caller) {
    if (caller == nullptr) {
        return -1;
    }
    const int row = RowOfPosition(CallerPosition(*caller));
    if (row < 0) {
        return -1;
    }
    // When paging by value, the value field already names the row, so the new value arrives in
    // index.
    inner_.SetRowValue(row, ByValue() ? caller->index : caller->value);
    return 0;
}

LResult VListControl::SetHorizontalExtent(int extent) {
    // A list still scrolled sideways keeps its bar even if the new extent would fit, so that the
    // user can scroll back.
    const bool needed = extent > inner_.ClientWidth() || inner_.HorizontalOffset() != 0;
    const bool disableNoScroll = (style_ & VLBS_DISABLENOSCROLL) != 0;
    // True only when the bar appears or vanishes, which alters the height left for rows and calls
    // for a Recount. With VLBS_DISABLENOSCROLL only the bar's state is set, so it stays false.
    bool changed = false;
    if (needed) {
        if (disableNoScroll) {
            inner_.SetHorizontalBar(ScrollBarState::Enabled);
        } else if (!horizontalBarShown_) {
            inner_.SetHorizontalBar(ScrollBarState::Enabled);
            horizontalBarShown_ = changed = true;
        }
    } else if (disableNoScroll) {
        inner_.SetHorizontalBar(ScrollBarState::Disabled);
    } else if (horizontalBarShown_) {
        inner_.SetHorizontalBar(ScrollBarState::Hidden);
        horizontalBarShown_ = false;
        changed = true;
    }
    if (changed) {
        Recount();
    }
    return inner_.SetHorizontalExtent(extent);
}

// ---- Size ------------------------------------------------------------------------------------

void VListControl::Layout(int clientWidth, int clientHeight) {
    if (clientWidth <= 0 || clientHeight <= 0) {
        return;
    }
    clientWidth_ = clientWidth;
    int height = 0;
    if (style_ & VLBS_OWNERDRAWFIXED) {
        height = measuredHeight_ > 0 ? measuredHeight_ : inner_.RowHeight();
    } else {
        height = fontHeight_ > 0 ? fontHeight_ : frame_.FontHeight();
    }
    rowHeight_ = std::max(1, height);
    inner_.SetRowHeight(rowHeight_);
    if (!(style_ & VLBS_NOINTEGRALHEIGHT)) {
        const int remainder = clientHeight % rowHeight_;
        // A height of 205 with rows of 16 leaves 13 over, so the frame shrinks to 192 and shows 12
        // whole rows. A window no taller than one row is left alone, as shortening it would leave
        // nothing.
        if (remainder != 0 && clientHeight > rowHeight_) {
            frame_.ShortenFrame(remainder);
            clientHeight -= remainder;
        }
    }
    const int border = frame_.BorderWidth();
    inner_.Resize(clientWidth + 2 * border, clientHeight + 2 * border);
    Recount();
}

void VListControl::SetFontHeight(int height, int clientWidth, int clientHeight) {
    fontHeight_ = height;
    Layout(clientWidth, clientHeight);
}

void VListControl::MeasureRows(int clientWidth, int clientHeight) {
    if (style_ & VLBS_OWNERDRAWFIXED) {
        MeasureItemRequest measure;
        measure.controlId = controlId_;
        // Preset to the current height, so an owner that does not answer keeps it; an answer of
        // zero or less is ignored. Layout must follow, since it applies measuredHeight_.
        measure.itemHeight = inner_.RowHeight();
        frame_.SendToOwner(vlmsg::kMeasureItem, controlId_, MeasureParam(&measure));
        if (measure.itemHeight > 0) {
            measuredHeight_ = measure.itemHeight;
        }
    }
    Layout(clientWidth, clientHeight);
}

// Recomputes how many whole rows fit and adjusts the rows held to match. Before the list is
// started only rows_ changes. Surplus rows are dropped; missing ones are loaded from the present
// first row, so the page keeps its place, or from the first item when everything fits, such as 12
// items in 15 rows.
void VListControl::Recount() {
    rows_ = std::max(0, inner_.ClientHeight() / rowHeight_);
    if (total_ == kTotalNotStarted) {
        return;
    }
    const int held = inner_.RowCount();
    if (held > rows_) {
        DropSurplusRows();
    } else if (held < rows_) {
        if (total_ < 0 || rows_ < total_) {
            if (held > 0) {
                LoadPageAt(RowPosition(0), false);
            } else if (!ByValue()) {
                LoadPageAt(top_, false);
            } else {
                LoadFirstPage();
            }
        } else {
            LoadFirstPage();
        }
    }
}

void VListControl::DropSurplusRows() {
    RedrawOff();
    // Deleting from the bottom keeps the remaining row numbers valid and leaves the first row in
    // place: with 20 held and room for 17, rows 19, 18 and 17 go.
    for (int row = inner_.RowCount() - 1; row >= rows_; --row) {
        // Read before the deletion, because by value the position is stored in the row itself; the
        // owner is told once the row is gone.
        const std::int32_t position = RowPosition(row);
        inner_.DeleteRow(row);
        Notify(VLN_ROWGONE, position);
    }
    UpdateScrollBar();
    RedrawOn();
}

} // namespace qvr
