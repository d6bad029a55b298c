#pragma once
// The virtual list box: a list that shows a very long list without holding it. It keeps only the
// rows that fit in its window in the inner list and asks its owner, through one request block,
// for every item it needs; the scroll position and the selection are kept in terms of the whole
// list.

#include "platform/VListMessages.h"
#include "vlist/InnerList.h"

#include <cstdint>
#include <span>
#include <string>

namespace qvr {

class ListDrawing;

// Mode flags of the instance.
inline constexpr std::uint16_t kModeStrings = 1;
inline constexpr std::uint16_t kModeByValue = 2;
inline constexpr std::uint16_t kModeFrameFocus = 8;
inline constexpr std::uint16_t kModeInnerFocus = 16;

// The total before VLB_START, and the total of an owner that cannot count its items.
inline constexpr std::int32_t kTotalNotStarted = -2;
inline constexpr std::int32_t kTotalUnknown = -1;

enum class ScrollAction {
    LineUp,
    LineDown,
    PageUp,
    PageDown,
    Top,
    Bottom,
    ThumbTrack,
    ThumbPosition
};

class VListControl {
public:
    // Neither the inner list nor the frame is owned; both outlive the control.
    VListControl(InnerList& inner, VListFrame& frame, std::uint32_t style, std::uint16_t controlId);

    // The control's messages (VLB_*); numbers from 0x0400 up that are not the control's own are
    // answered with 0.
    LResult HandleMessage(MessageId message, WParam wParam, LParam lParam);

    // Size changes, a new font, a measured row height: recomputes the rows that fit.
    void Layout(int clientWidth, int clientHeight);
    void SetFontHeight(int height, int clientWidth, int clientHeight);
    // Asks the owner for the height of owner-drawn rows and lays out again.
    void MeasureRows(int clientWidth, int clientHeight);

    // The inner list's scroll bar and drag timer; -1 when a needed request failed.
    LResult OnScroll(ScrollAction action, int position);
    void OnDragTimer();
    // A key the inner list asks about: -2 handled, -1 left to the inner list, else the owner's
    // answer.
    LResult OnKey(WParam key);
    LResult OnChar(WParam character);
    // The inner list's notices (selection change, double click, selection cancel).
    void OnInnerNotice(LParam code);
    void OnFocusGained();
    void OnFocusLost(bool toInnerList);
    void OnInnerFocus();
    // Builds the owner-draw request for one row and hands it to the owner.
    void DrawRow(int row, ListDrawing& drawing, const Rect& rect, std::uint16_t action,
                 std::uint16_t state);

    // For a screen reader, which may ask about any item at any time between events.
    // The text of the item at position, from its row when rows carry strings and it is in view,
    // else asked of the owner (owner-drawn rows keep no text); false when there is none.
    bool ReaderText(std::int32_t position, std::string& out);
    // The position of the item in row of the window, -1 for a row that holds none.
    std::int32_t PositionOfRow(int row) const {
        return row >= 0 && row < inner_.RowCount() ? RowPosition(row) : -1;
    }
    // The row of the window holding the item at position, -1 when it is not in view.
    int RowOf(std::int32_t position) const { return RowOfPosition(position); }
    // Selects the item at position as a click would, telling the owner; false when there is
    // no such item.
    bool ReaderSelect(std::int32_t position);
    // Whether the owner's rows stand at levels, as a tree's do; asked each time, as the owner
    // may change its list at any time.
    bool ReaderHasLevels();
    // The level of the item at position (0 the top) in a list whose rows stand at levels; -1 in
    // a flat list and for a position that holds no item.
    int ReaderLevel(std::int32_t position);

    std::int32_t Top() const { return top_; }
    std::int32_t Total() const { return total_; }
    std::int32_t Selection() const { return selection_; }
    int Rows() const { return rows_; }
    int RowHeight() const { return rowHeight_; }
    std::uint16_t ModeFlags() const { return modeFlags_; }
    std::uint32_t Style() const { return style_; }
    int RedrawCount() const { return redrawCount_; }
    bool ByValue() const { return (modeFlags_ & kModeByValue) != 0; }

private:
    enum class Placement { Append, Prepend };

    bool Ask(MessageId request);
    void Notify(MessageId notice, LParam position);
    void NotifyOwner(LParam code);
    void RedrawOff();
    void RedrawOn();
    void ClearRequest();
    std::int32_t BlockPosition() const;
    std::int32_t RowPosition(int row) const;
    int RowOfPosition(std::int32_t position) const;
    int RowOfSelection() const { return RowOfPosition(selection_); }
    void AddRow(Placement placement);
    void EmptyRows();
    void UpdateScrollBar();
    void UpdateSelection();
    void FocusInner();
    void FocusToFrame();
    void Select(int row);
    int BottomRow() const;

    // Paging (VListPaging.cpp).
    bool LoadFirstPage();
    bool LoadLastPage();
    bool LoadPageAt(std::int32_t position, bool setTop);
    void FillDownwards();
    bool LoadAtPercent(int percent);
    bool ScrollDownLine();
    bool ScrollUpLine();
    bool ScrollDownBy(int count);
    bool ScrollUpBy(int count);
    std::int32_t ThumbToTop(int percent) const;

    // Messages (VListControl.cpp; selection and finding in VListSelection.cpp, keys in
    // VListInput.cpp).
    LResult Start();
    LResult Reload();
    LResult Refresh();
    LResult SelectItem(MessageId request, std::int32_t position);
    LResult SelectByIndex(MessageId request, std::int32_t position);
    LResult SelectByValue(MessageId request, std::int32_t position);
    LResult SelectAtRow(std::int32_t position);
    LResult SelectMatch(VListRequest* caller);
    LResult Find(MessageId request, VListRequest* caller);
    LResult SetTop(std::int32_t position);
    LResult ItemText(VListRequest* caller);
    LResult ItemTextLength(VListRequest* caller);
    LResult ItemBox(VListRequest* caller);
    LResult ItemValue(VListRequest* caller);
    LResult SetItemValue(VListRequest* caller);
    LResult SetHorizontalExtent(int extent);
    std::int32_t CallerPosition(const VListRequest& caller) const;
    void CountItems();
    void KeyMove(WParam key);
    void KeyInView(WParam key, int row);
    void DropSurplusRows();
    void Recount();

    InnerList& inner_;
    VListFrame& frame_;
    std::uint32_t style_;
    std::uint16_t controlId_;
    int rowHeight_ = 1;
    int measuredHeight_ = 0; // owner's answer to the measure request; 0 until asked
    int fontHeight_ = 0;     // 0: the frame's font
    int rows_ = 0;
    std::int32_t top_ = 0;
    std::int32_t total_ = kTotalNotStarted;
    VListRequest request_;
    std::uint16_t modeFlags_ = 0;
    std::int32_t selection_ = -1;
    int redrawCount_ = 1;
    bool horizontalBarShown_ = false;
    int clientWidth_ = 0;
};

} // namespace qvr
