// Selecting an item, finding one, making one the top row.

#include "vlist/VListControl.h"

#include <algorithm>
#include <limits>

namespace qvr {

// A position of -1 clears the selection whatever the request. That path returns -1, the same value
// a failed selection gives, so the result alone does not tell the two apart.
LResult VListControl::SelectItem(MessageId request, std::int32_t position) {
    if (position == -1) {
        selection_ = -1;
        inner_.Select(-1);
        return -1;
    }
    const LResult result =
        ByValue() ? SelectByValue(request, position) : SelectByIndex(request, position);
    UpdateSelection();
    return result;
}

// An item already in view is selected where it stands, without loading. Otherwise a page is loaded
// for it and its row looked up again, because a successful load alone does not prove that a row
// holds the item.
LResult VListControl::SelectAtRow(std::int32_t position) {
    int row = RowOfPosition(position);
    if (row < 0) {
        if (!LoadPageAt(position, true)) {
            return -1;
        }
        row = RowOfPosition(position);
        if (row < 0) {
            return -1;
        }
    }
    Select(row);
    return 0;
}

// VLQ_PREV and VLQ_NEXT step from the position passed in, not from the current selection. With
// five rows showing items 10 to 14, VLQ_NEXT at 12 selects row 3; at 14 it scrolls one line and
// selects the bottom row; at 40, out of view, it goes to item 41 through SelectAtRow.
LResult VListControl::SelectByIndex(MessageId request, std::int32_t position) {
    const int row = RowOfPosition(position);
    switch (request) {
    case VLQ_FIRST:
        if (!LoadFirstPage()) {
            return -1;
        }
        Select(0);
        return 0;
    case VLQ_LAST:
        if (!LoadLastPage()) {
            return -1;
        }
        Select(BottomRow());
        return 0;
    case VLQ_AT:
        return SelectAtRow(position);
    case VLQ_PREV:
        if (row > 0) {
            Select(row - 1);
            return 0;
        }
        if (row == 0) {
            if (!ScrollUpLine()) {
                return -1;
            }
            Select(0);
            return 0;
        }
        // Out of view: the item before it, wherever it is.
        return position > 0 ? SelectAtRow(position - 1) : -1;
    case VLQ_NEXT:
        if (row >= 0 && row < BottomRow()) {
            Select(row + 1);
            return 0;
        }
        if (row >= 0) {
            if (!ScrollDownLine()) {
                return -1;
            }
            Select(BottomRow());
            return 0;
        }
        // The upper bound is tested before adding 1, since signed overflow is undefined.
        return position >= 0 && position < std::numeric_limits<std::int32_t>::max()
                   ? SelectAtRow(position + 1)
                   : -1;
    default:
        return -1;
    }
}

// Values have no usable neighbours by arithmetic, so unlike SelectByIndex an item out of view is
// first loaded itself, and the step is then taken from its row. First and last do not depend on
// the position and share the index code.
LResult VListControl::SelectByValue(MessageId request, std::int32_t position) {
    if (request == VLQ_FIRST || request == VLQ_LAST) {
        return SelectByIndex(request, position);
    }
    int row = RowOfPosition(position);
    if (request == VLQ_AT) {
        if (row >= 0) {
            Select(row);
            return 0;
        }
        // The load's result is kept instead of returning early, so that RedrawOn matches this call
        // on failure too.
        RedrawOff();
        const bool loaded = LoadPageAt(position, true);
        if (loaded) {
            Select(RowOfPosition(position));
            selection_ = position;
        }
        RedrawOn();
        return loaded ? 0 : -1;
    }
    if (request != VLQ_PREV && request != VLQ_NEXT) {
        return -1;
    }
    if (row < 0) {
        if (!LoadPageAt(position, true)) {
            return -1;
        }
        row = RowOfPosition(position);
        if (row < 0) {
            return -1;
        }
    }
    if (request == VLQ_PREV) {
        if (row > 0) {
            Select(row - 1);
            return 0;
        }
        if (!ScrollUpLine()) {
            return -1;
        }
        Select(0);
        return 0;
    }
    if (row < BottomRow()) {
        Select(row + 1);
        return 0;
    }
    if (!ScrollDownLine()) {
        return -1;
    }
    Select(BottomRow());
    return 0;
}

LResult VListControl::SelectMatch(VListRequest* caller) {
    if (caller == nullptr) {
        return -1;
    }
    ClearRequest();
    request_.value = caller->value;
    request_.index = caller->index;
    request_.match = caller->match;
    if (!Ask(VLQ_SELECTMATCH)) {
        return -1;
    }
    // Copied out first, because loading a page can reuse the same request block.
    const std::int32_t found = BlockPosition();
    int row = RowOfPosition(found);
    if (row < 0) {
        if (!LoadPageAt(found, true)) {
            return -1;
        }
        row = RowOfPosition(found);
        // By value, the loaded rows may not show the value found; row 0 is taken, as the load was
        // asked to put the item on top.
        if (row < 0 && ByValue()) {
            row = 0;
        }
    }
    Select(row);
    UpdateSelection();
    return found;
}

// Only asks the owner: neither the rows nor the selection change here.
LResult VListControl::Find(MessageId request, VListRequest* caller) {
    if (caller == nullptr) {
        return -1;
    }
    ClearRequest();
    request_.value = caller->value;
    request_.index = caller->index;
    request_.match = caller->match;
    return Ask(request) ? BlockPosition() : -1;
}

LResult VListControl::SetTop(std::int32_t position) {
    const int row = RowOfPosition(position);
    // An item in row 3 reaches the top by scrolling down 3 lines; one in row 0 or out of view gets
    // its page loaded.
    if (row > 0) {
        return ScrollDownBy(row) ? 1 : -1;
    }
    return LoadPageAt(position, true) ? 1 : -1;
}

bool VListControl::ReaderText(std::int32_t position, std::string& out) {
    const int row = RowOfPosition(position);
    if (row >= 0 && (modeFlags_ & kModeStrings)) {
        out = inner_.RowText(row);
        return true;
    }
    ClearRequest();
    // Index and value both carry the position, so the request reads the same in either mode.
    request_.index = position;
    request_.value = position;
    if (!Ask(VLQ_ITEMTEXT) || request_.text == nullptr) {
        return false;
    }
    out = request_.text;
    return true;
}

bool VListControl::ReaderHasLevels() {
    ClearRequest();
    request_.index = -1;
    request_.value = -1;
    return Ask(VLQ_ITEMLEVEL);
}

int VListControl::ReaderLevel(std::int32_t position) {
    // Negative numbers can be real values in a by-value list, so only index lists refuse them.
    if (position < 0 && !ByValue()) {
        return -1;
    }
    ClearRequest();
    request_.index = position;
    request_.value = position;
    if (!Ask(VLQ_ITEMLEVEL)) {
        return -1;
    }
    // The answer comes back in the field that carried the position. A negative level becomes 0,
    // keeping -1 for "no level".
    return std::max<std::int32_t>(0, request_.value);
}

bool VListControl::ReaderSelect(std::int32_t position) {
    if (position < 0 && !ByValue()) {
        return false;
    }
    if (SelectItem(VLQ_AT, position) < 0) {
        return false;
    }
    // Reached only after a successful selection, so a refused one sends no notice from here.
    NotifyOwner(vlmsg::kNoticeSelChange);
    return true;
}

} // namespace qvr
