#pragma once
// The inner list the control fills and empties: an ordinary single-selection list that holds only
// the rows on screen. Inserting or deleting rows keeps the selected row's identity (the selection
// moves with its row; deleting the selected row leaves no selection), as list widgets do.

#include "platform/Types.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace qvr {

enum class ScrollBarState { Hidden, Disabled, Enabled };

class InnerList {
public:
    virtual ~InnerList() = default;

    virtual int RowCount() const = 0;
    // Inserts a row before row `at` (RowCount() appends).
    virtual void InsertRow(int at, std::string_view text, std::int32_t value) = 0;
    virtual void DeleteRow(int row) = 0;
    virtual void Clear() = 0;
    virtual std::int32_t RowValue(int row) const = 0;
    virtual void SetRowValue(int row, std::int32_t value) = 0;
    virtual std::string RowText(int row) const = 0;

    // -1 clears the selection.
    virtual void Select(int row) = 0;
    virtual int Selected() const = 0;

    // The rows moved by dy pixels (negative: up); only the row that came into view is repainted.
    virtual void ScrollPixels(int dy) = 0;
    virtual void SetRedraw(bool on) = 0;

    virtual int RowHeight() const = 0;
    virtual void SetRowHeight(int height) = 0;
    virtual void Resize(int width, int height) = 0;
    virtual int ClientWidth() const = 0;
    virtual int ClientHeight() const = 0;

    virtual void SetHorizontalBar(ScrollBarState state) = 0;
    virtual int HorizontalExtent() const = 0;
    virtual int SetHorizontalExtent(int extent) = 0;
    // How far the rows are scrolled sideways (0 when the first row's left edge is at 0).
    virtual int HorizontalOffset() const = 0;
    virtual void SetTabStops(int count, const int* stops) = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual void TakeFocus() = 0;
};

// What the control needs from the window that holds it: its owner, its own 0 ... 100 scroll bar,
// the focus and its frame.
class VListFrame {
public:
    virtual ~VListFrame() = default;
    // Sends a request, notice or owner-draw message to the owner and returns its answer.
    virtual LResult SendToOwner(MessageId message, WParam wParam, LParam lParam) = 0;
    virtual void SetScrollBar(ScrollBarState state, int position) = 0;
    virtual void FocusFrame() = 0;
    virtual void RepaintFrame() = 0;
    // Height of the frame's current font, the row height of rows the control draws itself.
    virtual int FontHeight() const = 0;
    // Makes the frame shorter by `pixels` (integral height).
    virtual void ShortenFrame(int pixels) = 0;
    virtual int BorderWidth() const = 0;
};

} // namespace qvr
