/*
 * Runs a list control that holds no items itself: the control sends requests to its owner, and the
 * answers come from virtual operations that derived windows override. Create makes the control,
 * and Start gives it the item count against which positions are checked. After that OwnerMessage
 * receives what the control sends and passes item requests to Answer, notices to Notice, and
 * measuring, drawing and keys to their own operations. Without a control the public calls do
 * nothing or return a failure value.
 */
#include "navigation/VirtualListWnd.h"

#include <algorithm>

namespace qvr {

namespace {
constexpr std::uint16_t kStatusDone = 0;
constexpr std::uint16_t kStatusNone = 0xFFFF; // -1 in the block's 16 bits

// The last item text handed to a control; one for all windows, as the control copies it at once.
std::string& SharedText() {
    static std::string text;
    return text;
}
} // namespace

CVirtualListWnd::~CVirtualListWnd() = default;

// Bits are only ever added: an owner's style can extend kListControlStyle but cannot switch one of
// its bits off.
std::uint32_t CVirtualListWnd::ControlStyle(std::uint32_t ownerStyle) {
    return kListControlStyle | (ownerStyle & VLBS_NOINTEGRALHEIGHT) |
           (ownerStyle & VLBS_HASSTRINGS) | ownerStyle;
}

bool CVirtualListWnd::Create(ControlRegistry& registry, std::uint32_t ownerStyle, Size client,
                             ControlIcons* icons) {
    ControlCreateParams params;
    params.parentWidget = host_.NativeWidget();
    // A 200 x 100 client gives a 199 x 99 control; the lower bound keeps an empty client from
    // giving a size of -1.
    params.rect = Rect{0, 0, std::max(0, client.width - 1), std::max(0, client.height - 1)};
    params.style = ControlStyle(ownerStyle);
    params.id = kListControlId;
    params.owner = this;
    params.icons = icons;
    // The control knows its owner before control_ is set. A message it sends while being made
    // therefore finds Selection() at -1 and an item count of 0, unless Start was called earlier.
    control_ = registry.Create(kVirtualListClassName, params);
    if (!control_) {
        return false;
    }
    textsAreValues_ = (ownerStyle & VLBS_HASSTRINGS) != 0;
    // The host is fitted to the size the control really took, not to the size asked for.
    const Rect made = control_->Geometry();
    host_.ResizeClient(Size{made.Width(), made.Height()});
    control_->Show();
    return true;
}

void CVirtualListWnd::Start(std::int32_t count) {
    // The count is stored before the control is told, so that requests it makes during VLB_START
    // are checked against the new count. A negative count becomes 0.
    itemCount_ = std::max(0, count);
    if (control_) {
        control_->Send(VLB_START, 0, 0);
    }
}

std::int32_t CVirtualListWnd::Selection() const {
    return control_ ? static_cast<std::int32_t>(control_->Send(VLB_GETSELECTION, 0, 0)) : -1;
}

bool CVirtualListWnd::Select(std::int32_t index) {
    if (!control_) {
        return false;
    }
    // A result of 0 means success. If the control reports success but its selection is not at
    // index, the request is sent once more. SelectionChanged then gets the position read back from
    // the control, which can still differ from index.
    LResult result = control_->Send(VLB_SELECT, static_cast<WParam>(VLQ_AT), index);
    if (result == 0 && Selection() != index) {
        result = control_->Send(VLB_SELECT, static_cast<WParam>(VLQ_AT), index);
    }
    if (result == 0) {
        SelectionChanged(Selection());
    }
    return result == 0;
}

LResult CVirtualListWnd::Refresh() {
    return control_ ? control_->Send(VLB_REFRESH, 0, 0) : -1;
}

void CVirtualListWnd::OnSize(Size client) {
    if (control_) {
        control_->SetGeometry(Rect{0, 0, client.width, client.height});
    }
}

void CVirtualListWnd::OnFocusGained() {
    if (control_) {
        control_->TakeFocus();
    }
}

// ---- Default operations: an empty list ---------------------------------------------------------

bool CVirtualListWnd::ItemText(std::int32_t, std::string& out) {
    out.clear();
    return false;
}
bool CVirtualListWnd::ItemValue(std::int32_t index, std::int32_t& value) {
    value = index;
    return true;
}
std::int32_t CVirtualListWnd::Find(std::int32_t, std::string&, bool) {
    return -1;
}
bool CVirtualListWnd::HasLevels() const {
    return false;
}
int CVirtualListWnd::LevelOf(std::int32_t) const {
    return 0;
}
LResult CVirtualListWnd::ItemStillNeeded(std::int32_t) {
    return 1;
}
int CVirtualListWnd::RowHeight() {
    return host_.FontHeight() + 2;
}
void CVirtualListWnd::DrawRow(const DrawItemRequest&) {}
void CVirtualListWnd::SelectionChanged(std::int32_t) {}
void CVirtualListWnd::RowActivated(std::int32_t) {}
LResult CVirtualListWnd::KeyPressed(WParam) {
    return -1;
}

// ---- The control's requests -----------------------------------------------------------------

bool CVirtualListWnd::ItemTextAndValue(std::int32_t index, VListRequest& request) {
    // Only items of the list exist: a position outside it is no item.
    if (index < 0 || index >= itemCount_) {
        return false;
    }
    std::string& text = SharedText();
    std::int32_t value = 0;
    // Both operations are called even if the first fails, so text and value are filled in either
    // way; the item counts as found only if both succeed.
    const bool hasText = ItemText(index, text);
    const bool hasValue = ItemValue(index, value);
    request.text = text.data();
    request.value = value;
    return hasText && hasValue;
}

LResult CVirtualListWnd::AnswerFind(VListRequest& request, std::int32_t start, bool exact) {
    std::string text = request.match != nullptr ? request.match : "";
    const std::int32_t found = Find(start, text, exact);
    if (found < 0) {
        request.status = kStatusNone;
        return 1;
    }
    // The find result passes the same range check as any other position, so a match at or beyond
    // the item count is reported as none.
    request.index = found;
    request.status = ItemTextAndValue(found, request) ? kStatusDone : kStatusNone;
    return 1;
}

LResult CVirtualListWnd::AnswerLevel(VListRequest& request) const {
    const bool levels = HasLevels();
    // Index -1 asks about the list as a whole, namely whether it has levels at all; other indexes
    // ask for the level of one item.
    if (request.index == -1) {
        request.status = levels ? kStatusDone : kStatusNone;
    } else if (levels && request.index >= 0 && request.index < itemCount_) {
        request.value = LevelOf(request.index);
        request.status = kStatusDone;
    } else {
        request.status = kStatusNone;
    }
    return 1;
}

// Success is told by request.status. The return value is 1 for each request except
// VLQ_ITEMTEXTLEN, which returns the length in bytes, or -1 on failure.
LResult CVirtualListWnd::Answer(MessageId message, VListRequest& request) {
    // The index is written before the check, so a failed request still shows the position that was
    // tried. In an empty list VLQ_LAST leaves -1 there with status none.
    auto fill = [&](std::int32_t index) {
        request.index = index;
        request.status = ItemTextAndValue(index, request) ? kStatusDone : kStatusNone;
        return LResult{1};
    };
    switch (message) {
    case VLQ_FINDMATCH:
    case VLQ_SELECTMATCH:
        return AnswerFind(request, request.index, false);
    case VLQ_FINDEXACT:
        return AnswerFind(request, 0, true);
    case VLQ_ITEMVALUE: {
        std::int32_t value = 0;
        const bool ok =
            request.index >= 0 && request.index < itemCount_ && ItemValue(request.index, value);
        request.value = value;
        request.status = ok ? kStatusDone : kStatusNone;
        return 1;
    }
    case VLQ_ITEMTEXT:
    case VLQ_ITEMTEXTLEN: {
        std::string& text = SharedText();
        const bool ok =
            request.index >= 0 && request.index < itemCount_ && ItemText(request.index, text);
        // The pointer leads into the shared string and holds only until the next text is fetched,
        // by this window or another one.
        request.text = ok ? text.data() : nullptr;
        request.status = ok ? kStatusDone : kStatusNone;
        if (message == VLQ_ITEMTEXTLEN) {
            return ok ? static_cast<LResult>(text.size()) : -1;
        }
        return 1;
    }
    case VLQ_FIRST:
        return fill(0);
    case VLQ_PREV:
        if (request.index <= 0) {
            request.status = kStatusNone;
            return 1;
        }
        return fill(request.index - 1);
    case VLQ_NEXT:
        // Index -1 works as a place before the first row: in a list of 5 it passes this test and
        // the answer is row 0. In an empty list -1 >= -1 holds, so there is no next row.
        if (request.index >= itemCount_ - 1) {
            request.status = kStatusNone;
            return 1;
        }
        return fill(request.index + 1);
    case VLQ_LAST:
        return fill(itemCount_ - 1);
    case VLQ_AT:
        return fill(request.index);
    case VLQ_COUNT:
        request.status = kStatusDone;
        request.index = itemCount_;
        return 1;
    case VLQ_ITEMLEVEL:
        return AnswerLevel(request);
    case VLQ_ATPERCENT:
        if (request.index == 0) {
            return fill(0);
        }
        if (request.index == 100) {
            return fill(itemCount_ - 1);
        }
        return fill(itemCount_ / 100 * request.value);
    default:
        request.status = kStatusNone;
        return 1;
    }
}

LResult CVirtualListWnd::Notice(LParam code) {
    // The selection is read from the control, as the notice carries only its code. A cancelled
    // selection is reported like a changed one.
    const std::int32_t selection = Selection();
    if (code == vlmsg::kNoticeSelChange || code == vlmsg::kNoticeSelCancel) {
        SelectionChanged(selection);
    } else if (code == vlmsg::kNoticeDblClk) {
        RowActivated(selection);
    }
    return 0;
}

LResult CVirtualListWnd::OwnerMessage(MessageId message, WParam wParam, LParam lParam) {
    switch (message) {
    case VLN_ROWGONE:
        return ItemStillNeeded(static_cast<std::int32_t>(lParam));
    case VLN_ALLGONE:
        // Position -1 stands for all rows at once.
        return ItemStillNeeded(-1);
    case vlmsg::kCommand:
        return Notice(lParam);
    case vlmsg::kMeasureItem:
        if (auto* measure = reinterpret_cast<MeasureItemRequest*>(lParam)) {
            measure->itemHeight = RowHeight();
        }
        return 1;
    case vlmsg::kDrawItem:
        if (auto* draw = reinterpret_cast<DrawItemRequest*>(lParam); draw && draw->drawing) {
            DrawRow(*draw);
        }
        return 1;
    case vlmsg::kVKeyToItem:
        return KeyPressed(wParam);
    case vlmsg::kCharToItem:
        // The same answer by which KeyPressed leaves a key to the control.
        return -1;
    case vlmsg::kGetText: // the list is named after the window it stands in
        return host_.SendToParent(vlmsg::kGetText, wParam, lParam);
    default:
        break;
    }
    // Item requests are recognised by their number, so a new one must lie within this range to
    // reach Answer. The test for a zero lParam protects the dereference below.
    if (message >= VLQ_FINDMATCH && message <= VLQ_ITEMLEVEL && lParam != 0) {
        return Answer(message, *RequestFromParam(lParam));
    }
    return 0;
}

} // namespace qvr
