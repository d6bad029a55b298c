// Filling the window of rows from the owner and moving it: pages at the start, the end and a
// position, line and multi-row scrolls. Pages are rebuilt with drawing off and shown once; a line
// scroll costs one request and moves the other rows by their pixels.

#include "vlist/VListControl.h"

#include <algorithm>

namespace qvr {

// The owner is asked before anything is emptied, so a refusal leaves the old rows in place.
// Drawing is switched off only after that, which keeps the early return free of an unmatched
// RedrawOff.
bool VListControl::LoadFirstPage() {
    if (rows_ < 1) {
        return false;
    }
    ClearRequest();
    request_.index = 0;
    request_.value = 0;
    if (!Ask(VLQ_FIRST)) {
        UpdateScrollBar();
        return false;
    }
    RedrawOff();
    EmptyRows();
    AddRow(Placement::Append);
    // By index, the owner's answer gives the top position. By value there is no index to take, so
    // a known total counts from 0 and an unknown one uses the item's value.
    if (!ByValue()) {
        top_ = request_.index;
    } else {
        top_ = total_ >= 0 ? 0 : request_.value;
    }
    FillDownwards();
    UpdateScrollBar();
    RedrawOn();
    return true;
}

// Builds the page from the bottom up: the last item first, then each one before it, prepended. A
// list shorter than the window ends the loop early and still counts as loaded.
bool VListControl::LoadLastPage() {
    if (rows_ < 1) {
        return false;
    }
    ClearRequest();
    if (!Ask(VLQ_LAST)) {
        return false;
    }
    RedrawOff();
    EmptyRows();
    AddRow(Placement::Prepend);
    if (!ByValue()) {
        top_ = request_.index;
    } else {
        top_ = total_ >= 0 ? total_ : request_.value;
    }
    while (inner_.RowCount() < rows_) {
        // The block still names the top row, the item before which is wanted.
        request_.text = nullptr;
        if (!Ask(VLQ_PREV)) {
            break;
        }
        AddRow(Placement::Prepend);
        // top_ starts at the last item and steps back with each row put above it. By index, with
        // 100 items and 10 rows, it goes from 99 down to 90 in nine steps.
        if (total_ >= 0) {
            --top_;
        }
    }
    UpdateScrollBar();
    RedrawOn();
    return true;
}

// Expects the block to hold the item of the bottom row, so nothing may clear it between the AddRow
// before this call and the loop. It stops at the first refusal, which can leave fewer than rows_
// rows.
void VListControl::FillDownwards() {
    while (inner_.RowCount() < rows_) {
        // The block still holds the last item fetched, the one after which is wanted.
        request_.text = nullptr;
        if (!Ask(VLQ_NEXT)) {
            break;
        }
        AddRow(Placement::Append);
    }
}

bool VListControl::LoadPageAt(std::int32_t position, bool setTop) {
    if (rows_ < 1) {
        return false;
    }
    ClearRequest();
    request_.index = position;
    request_.value = position;
    // Asked even when the last page will be loaded instead: a position the owner rejects then
    // fails here, with the rows untouched.
    if (!Ask(VLQ_AT)) {
        return false;
    }
    // An owner that cannot count its items is paged from the position and, when that page comes
    // out short, from the end; a known total decides up front.
    const bool unknownTotal = total_ < 0;
    // The sum is taken in 64 bits so that a position near the 32-bit limit cannot overflow. With
    // 100 items and 10 rows, position 90 still fills a page; 91 does not and gets the last page,
    // where it sits in row 1. Callers must therefore look up the row and not assume row 0.
    const bool fullPage = unknownTotal || static_cast<std::int64_t>(position) + rows_ <=
                                              static_cast<std::int64_t>(total_);
    if (!fullPage) {
        return LoadLastPage();
    }
    RedrawOff();
    EmptyRows();
    AddRow(Placement::Append);
    if (setTop) {
        if (!ByValue()) {
            top_ = request_.index;
        } else {
            // A value does not tell how far down the list the item is, so with a known total the
            // top is put halfway: 50 of 100.
            top_ = unknownTotal ? request_.value : total_ / 2;
        }
    }
    request_.index = position;
    FillDownwards();
    bool loaded = true;
    // With 50 uncounted items, position 45 and 10 rows, only five rows are found; the reload from
    // the end then shows 40 to 49. LoadLastPage switches drawing off and on inside this pair, so
    // the two calls have to nest.
    if (unknownTotal && inner_.RowCount() < rows_) {
        loaded = LoadLastPage();
    }
    UpdateScrollBar();
    RedrawOn();
    return loaded;
}

std::int32_t VListControl::ThumbToTop(int percent) const {
    // The number of possible top rows. With 100 items and 10 rows it is 91, so 50 percent gives
    // 4550 / 100 = 45 and 99 percent gives 90, the last full page. A list shorter than the window,
    // or an unknown total, gives 0. The 64-bit product matters for lists above some 21 million
    // items.
    const std::int64_t span = static_cast<std::int64_t>(total_) - rows_ + 1;
    if (span <= 0) {
        return 0;
    }
    return static_cast<std::int32_t>(static_cast<std::int64_t>(percent) * span / 100);
}

// Used for the thumb when items are known by value: only the owner can turn a percentage into an
// item. The answer supplies the first row and the rest is filled from it.
bool VListControl::LoadAtPercent(int percent) {
    ClearRequest();
    request_.index = percent;
    request_.value = percent;
    if (rows_ < 1 || !Ask(VLQ_ATPERCENT)) {
        return false;
    }
    RedrawOff();
    EmptyRows();
    AddRow(Placement::Append);
    top_ = total_ < 0 ? request_.value : ThumbToTop(percent);
    FillDownwards();
    UpdateScrollBar();
    RedrawOn();
    return true;
}

// Fetches the item after the bottom row, and changes nothing when there is none. While the window
// is not yet full the new row is just appended: the top stays and no pixels move.
bool VListControl::ScrollDownLine() {
    const int count = inner_.RowCount();
    if (count == 0) {
        return false;
    }
    ClearRequest();
    request_.index = ByValue() ? -1 : top_ + count - 1;
    request_.value = inner_.RowValue(count - 1);
    // Read before the row is deleted and top_ moves, since the owner is told about the dropped row
    // by its old position.
    const std::int32_t firstPosition = RowPosition(0);
    if (!Ask(VLQ_NEXT)) {
        return false;
    }
    const int selected = inner_.Selected();
    const bool full = count >= rows_;
    if (full) {
        // The selected row is about to leave the view. The inner list loses its selection and the
        // focus goes to the frame, but selection_ keeps the item, which is how the comparison
        // below recognizes it when it scrolls back in.
        if (selected == 0) {
            inner_.Select(-1);
            FocusToFrame();
        }
        inner_.DeleteRow(0);
        Notify(VLN_ROWGONE, firstPosition);
        ++top_;
    }
    AddRow(Placement::Append);
    UpdateScrollBar();
    if (full) {
        inner_.ScrollPixels(-rowHeight_);
    }
    if (BlockPosition() == selection_) {
        FocusInner();
    } else if (full && selected > 0) {
        // One row has gone from the top, so the same item is now one row higher.
        inner_.Select(selected - 1);
    }
    return true;
}

bool VListControl::ScrollUpLine() {
    const int count = inner_.RowCount();
    if (count == 0) {
        return false;
    }
    ClearRequest();
    request_.index = ByValue() ? -1 : top_;
    request_.value = inner_.RowValue(0);
    const std::int32_t bottomPosition = RowPosition(count - 1);
    if (!Ask(VLQ_PREV)) {
        return false;
    }
    int selected = inner_.Selected();
    const bool full = count >= rows_;
    if (full) {
        if (selected == count - 1) {
            inner_.Select(-1);
            FocusToFrame();
            // Marks the selected row as gone, so that the code below does not select the row after
            // it.
            selected = -1;
        }
        inner_.DeleteRow(count - 1);
        Notify(VLN_ROWGONE, bottomPosition);
    }
    AddRow(Placement::Prepend);
    --top_;
    UpdateScrollBar();
    inner_.ScrollPixels(rowHeight_);
    if (BlockPosition() == selection_) {
        FocusInner();
    } else if (selected >= 0) {
        inner_.Select(selected + 1);
    }
    return true;
}

bool VListControl::ScrollDownBy(int count) {
    if (count <= 0 || inner_.RowCount() == 0) {
        // Nothing to scroll is a success; an empty list with a real count is a failure.
        return count <= 0;
    }
    const int before = inner_.Selected();
    // The row where the selected item will end up, adjusted step by step and applied once at the
    // end. Selected row 2 scrolled down by 5 in a full window ends at -3, out of view. With no
    // selection the start is so far below zero that ScrollUpBy, which counts upwards, does not
    // reach a real row in any ordinary scroll.
    int noted = before >= 0 ? before : -10000;
    inner_.Select(-1);
    for (int step = 0; step < count; ++step) {
        const int held = inner_.RowCount();
        ClearRequest();
        request_.index = ByValue() ? -1 : top_ + held - 1;
        request_.value = inner_.RowValue(held - 1);
        const std::int32_t firstPosition = RowPosition(0);
        if (!Ask(VLQ_NEXT)) {
            if (step == 0) {
                // Nothing moved: the view stays as it was, its selected row included.
                inner_.Select(before);
                return false;
            }
            // Running out of items after the first step still counts as a scroll; the view stays
            // where it got to.
            break;
        }
        if (step == 0) {
            RedrawOff();
        }
        if (held >= rows_) {
            inner_.DeleteRow(0);
            Notify(VLN_ROWGONE, firstPosition);
            ++top_;
            --noted;
        }
        AddRow(Placement::Append);
        // The selected item has just come in at the bottom; later steps move it up from there.
        if (BlockPosition() == selection_) {
            noted = inner_.RowCount() - 1;
        }
    }
    if (noted < 0) {
        inner_.Select(-1);
        FocusToFrame();
    } else {
        inner_.Select(noted);
        FocusInner();
    }
    UpdateScrollBar();
    RedrawOn();
    return true;
}

bool VListControl::ScrollUpBy(int count) {
    if (count <= 0 || inner_.RowCount() == 0) {
        return count <= 0;
    }
    const int before = inner_.Selected();
    int noted = before >= 0 ? before : -10000;
    inner_.Select(-1);
    for (int step = 0; step < count; ++step) {
        const int held = inner_.RowCount();
        ClearRequest();
        request_.index = ByValue() ? -1 : top_;
        request_.value = inner_.RowValue(0);
        const std::int32_t bottomPosition = RowPosition(held - 1);
        if (!Ask(VLQ_PREV)) {
            if (step == 0) {
                inner_.Select(before);
                return false;
            }
            break;
        }
        if (step == 0) {
            RedrawOff();
        }
        if (held >= rows_) {
            inner_.DeleteRow(held - 1);
            Notify(VLN_ROWGONE, bottomPosition);
        }
        AddRow(Placement::Prepend);
        --top_;
        ++noted;
        if (BlockPosition() == selection_) {
            noted = 0;
        }
    }
    // The item can leave at the bottom here, which a row number past the last row shows.
    if (noted < 0 || noted >= inner_.RowCount()) {
        inner_.Select(-1);
        FocusToFrame();
    } else {
        inner_.Select(noted);
        FocusInner();
    }
    UpdateScrollBar();
    RedrawOn();
    return true;
}

} // namespace qvr
