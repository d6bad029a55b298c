// Page loads, scrolls, the thumb, the keys and resizing of the virtual list box.

#include "vlist/VListControl.h"

#include "tests/vlist/VListTestOwner.h"

#include <gtest/gtest.h>

namespace qvr::test {
namespace {

// Rows are zero-based positions in the inner list and items are the owner's indexes; the two agree
// only while the top is item 0. A selection of -1 means that nothing is selected.
TEST(VListPaging, StartLoadsTheFirstPageAndSetsTheThumb) {
    ControlFixture f(100, 10);
    EXPECT_EQ(f.Send(VLB_START), 0);
    EXPECT_EQ(f.Shown(), ControlFixture::Items(0, 10));
    EXPECT_EQ(f.inner.rows[3].text, "Item 3");
    EXPECT_EQ(f.owner.bar, ScrollBarState::Enabled);
    EXPECT_EQ(f.owner.thumb, 0);
    EXPECT_EQ(f.Send(VLB_GETTOTAL), 100);
    EXPECT_EQ(f.Send(VLB_GETSELECTION), -1);
    EXPECT_EQ(f.owner.requests, 11); // count, first, nine nexts
}

// The released position is turned into a top item by 50 * (100 - 10 + 1) / 100 = 45, rounded down,
// where 91 is the number of possible top items.
TEST(VListPaging, ThumbReleasedAtFiftyShowsItems45To54) {
    ControlFixture f(100, 10);
    f.Send(VLB_START);
    EXPECT_EQ(f.control->OnScroll(ScrollAction::ThumbPosition, 50), 0);
    EXPECT_EQ(f.Shown(), ControlFixture::Items(45, 10));
    EXPECT_EQ(f.control->Top(), 45);
    // The thumb is set again from the top item actually reached, so the rounding shows: 4500 / 91
    // gives 49, not the 50 at which it was released.
    EXPECT_EQ(f.owner.thumb, 45 * 100 / 91);
}

TEST(VListPaging, ThumbEndsAndMovingThumb) {
    ControlFixture f(100, 10);
    f.Send(VLB_START);
    // Position 100 would give 91 by the proportion, which leaves only nine items to show, so the
    // page has to stop at top 90.
    f.control->OnScroll(ScrollAction::ThumbPosition, 100);
    EXPECT_EQ(f.Shown(), ControlFixture::Items(90, 10));
    // The last page puts the thumb at exactly 100. The plain proportion, 90 * 100 / 91 = 98, would
    // leave it short of the end.
    EXPECT_EQ(f.owner.thumb, 100);
    const auto before = f.owner.requests;
    // A thumb still being dragged must not load rows: the request count stays the same until the
    // release.
    f.control->OnScroll(ScrollAction::ThumbTrack, 30);
    EXPECT_EQ(f.owner.requests, before);
    f.control->OnScroll(ScrollAction::ThumbPosition, 0);
    EXPECT_EQ(f.Shown(), ControlFixture::Items(0, 10));
    EXPECT_EQ(f.owner.thumb, 0);
}

// With no count there is no proportion to compute, so the control works by item value: the total
// reads -1 and the thumb rests at 50 wherever the view stands.
TEST(VListPaging, ValueModeWhenTheCountIsUnknownKeepsTheThumbAtFifty) {
    ControlFixture f(100, 10, VLBS_NOTIFY, /*countKnown=*/false);
    f.Send(VLB_START);
    EXPECT_TRUE(f.control->ByValue());
    EXPECT_EQ(f.Send(VLB_GETTOTAL), -1);
    EXPECT_EQ(f.owner.thumb, 50);
    f.control->OnScroll(ScrollAction::LineDown, 0);
    EXPECT_EQ(f.owner.thumb, 50);
    // In this mode the top is reported as the item's value, not its index.
    EXPECT_EQ(f.Send(VLB_GETTOP), ItemValue(1));
    // The thumb asks the owner for the item at that proportion.
    EXPECT_EQ(f.control->OnScroll(ScrollAction::ThumbPosition, 50), 0);
    EXPECT_EQ(f.owner.requestsOf[VLQ_ATPERCENT], 1);
    EXPECT_EQ(f.Shown(), ControlFixture::Items(49, 10));
    EXPECT_EQ(f.owner.thumb, 50);
}

// Item 97 cannot be the top of a full page of ten, so the page starts at 90 and the item is
// selected in row 97 - 90 = 7.
TEST(VListPaging, PageNearTheEndIsTheLastPageAndSelectsInItsRow) {
    ControlFixture f(100, 10);
    f.Send(VLB_START);
    EXPECT_EQ(f.Send(VLB_SELECT, VLQ_AT, 97), 0);
    EXPECT_EQ(f.Shown(), ControlFixture::Items(90, 10));
    EXPECT_EQ(f.inner.selected, 7);
    EXPECT_EQ(f.Send(VLB_GETSELECTION), 97);
}

// The inner list knows only a row, which becomes -1 once the item leaves the page. The control has
// to remember the item itself, so that it can answer with it and mark its row again when it
// returns.
TEST(VListPaging, SelectionSurvivesScrollingOutAndBack) {
    ControlFixture f(100, 10);
    f.Send(VLB_START);
    f.Send(VLB_SELECT, VLQ_AT, 0);
    ASSERT_EQ(f.inner.selected, 0);
    f.control->OnScroll(ScrollAction::LineDown, 0);
    EXPECT_EQ(f.inner.selected, -1);
    EXPECT_EQ(f.Send(VLB_GETSELECTION), 0);
    EXPECT_EQ(f.owner.rowsGone, std::vector<std::int32_t>{0});
    // One line down shifts the rows up by one row height of 16 pixels, hence the negative
    // distance.
    EXPECT_EQ(f.inner.pixelScrolls, std::vector<int>{-16});
    f.control->OnScroll(ScrollAction::LineUp, 0);
    EXPECT_EQ(f.inner.selected, 0);
    EXPECT_EQ(f.Send(VLB_GETSELECTION), 0);
    // A page away and back.
    f.control->OnScroll(ScrollAction::PageDown, 0);
    EXPECT_EQ(f.inner.selected, -1);
    f.control->OnScroll(ScrollAction::PageUp, 0);
    EXPECT_EQ(f.inner.selected, 0);
}

TEST(VListPaging, LineScrollMovesASelectedRowWithItsItem) {
    ControlFixture f(100, 10);
    f.Send(VLB_START);
    f.Send(VLB_SELECT, VLQ_AT, 4);
    f.control->OnScroll(ScrollAction::LineDown, 0);
    EXPECT_EQ(f.inner.selected, 3);
    f.control->OnScroll(ScrollAction::LineUp, 0);
    EXPECT_EQ(f.inner.selected, 4);
    // Going down drops item 0 off the top, and coming back drops item 10 off the bottom; the owner
    // is told of each row as it leaves.
    EXPECT_EQ(f.owner.rowsGone, (std::vector<std::int32_t>{0, 10}));
}

// A scroll up by several rows pushes a selected row down: to the bottom row, or past it, where
// the selection leaves the view (and comes back with its item) instead of naming a row past the
// last one.
TEST(VListPaging, ScrollingUpPastASelectedRowTakesTheSelectionOutOfView) {
    // Row 4 pushed down by 5 lands on row 9, the bottom one. Pushed by 6 it would be row 10, which
    // does not exist, so the inner selection must be cleared.
    const struct {
        int by; // rows, from items 45 to 54 with item 49 (row 4) selected
        int selected;
    } cases[] = {{5, 9}, {6, -1}, {9, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.by);
        ControlFixture f(100, 10);
        f.Send(VLB_START);
        f.control->OnScroll(ScrollAction::ThumbPosition, 50);
        f.Send(VLB_SELECT, VLQ_AT, 49);
        ASSERT_EQ(f.inner.selected, 4);
        // The parameter is a signed 16-bit correction to a full page of ten rows: to scroll by 6,
        // 6 - 10 = -4 is passed as its unsigned 16-bit pattern.
        const auto wParam = static_cast<WParam>(static_cast<std::uint16_t>(c.by - 10));
        ASSERT_EQ(f.Send(VLB_SCROLLUP, wParam), 0);
        EXPECT_EQ(f.Shown(), ControlFixture::Items(45 - c.by, 10));
        EXPECT_EQ(f.inner.selected, c.selected);
        EXPECT_EQ(f.Send(VLB_GETSELECTION), 49);
        f.control->OnScroll(ScrollAction::ThumbPosition, 50); // the item is back in row 4
        EXPECT_EQ(f.inner.selected, 4);
    }
}

// Page Down scrolls by the selected row's number and then selects the bottom row. From row 0 that
// is no scroll at all, only a move to item 9; from row 9 it scrolls by nine, so the old bottom
// item becomes the top one and item 18 is selected.
TEST(VListPaging, PageDownFromRowZeroThenAgain) {
    ControlFixture f(100, 10);
    f.Send(VLB_START);
    f.Send(VLB_SELECT, VLQ_AT, 0);
    EXPECT_EQ(f.control->OnKey(vlmsg::kKeyPageDown), -2);
    EXPECT_EQ(f.control->Top(), 0);
    EXPECT_EQ(f.inner.selected, 9);
    EXPECT_EQ(f.Send(VLB_GETSELECTION), 9);
    f.control->OnKey(vlmsg::kKeyPageDown);
    EXPECT_EQ(f.control->Top(), 9);
    EXPECT_EQ(f.inner.selected, 9);
    EXPECT_EQ(f.Send(VLB_GETSELECTION), 18);
    // The key always tells the owner, with or without VLBS_NOTIFY.
    EXPECT_EQ(f.owner.notices, (std::vector<int>{1, 1}));
}

TEST(VListPaging, KeysInViewTable) {
    // The starting selection lies on the first page, so it is both item and row. The top and
    // selection fields are the item indexes expected after the key.
    struct Case {
        const char* label;
        std::int32_t selected;
        WParam key;
        std::int32_t top;
        std::int32_t selection;
    };
    const Case cases[] = {
        {"down inside", 3, vlmsg::kKeyDown, 0, 4},
        {"down on the bottom row", 9, vlmsg::kKeyDown, 1, 10},
        {"up on the top row", 0, vlmsg::kKeyUp, 0, 0}, // nothing before item 0
        {"up inside", 5, vlmsg::kKeyUp, 0, 4},
        {"page down from the middle", 4, vlmsg::kKeyPageDown, 4, 13},
        {"page up from the bottom row", 9, vlmsg::kKeyPageUp, 0, 0},
        {"home", 5, vlmsg::kKeyHome, 0, 0},
        {"end", 5, vlmsg::kKeyEnd, 90, 99},
    };
    for (const Case& c : cases) {
        ControlFixture f(100, 10);
        f.Send(VLB_START);
        f.Send(VLB_SELECT, VLQ_AT, c.selected);
        f.control->OnKey(c.key);
        EXPECT_EQ(f.control->Top(), c.top) << c.label;
        EXPECT_EQ(f.Send(VLB_GETSELECTION), c.selection) << c.label;
        // The row must agree with the other two results: Page Down from row 4 gives top 4 and item
        // 13, so row 9.
        EXPECT_EQ(f.inner.selected, c.selection - c.top) << c.label;
    }
}

TEST(VListPaging, PageUpScrollsByTheRowsAboveTheSelection) {
    ControlFixture f(100, 10);
    f.Send(VLB_START);
    f.Send(VLB_SELECT, VLQ_AT, 50); // page 50 ... 59
    // Item 53 is already in view, so selecting it leaves the top at 50 and only moves the
    // selection to row 3.
    f.Send(VLB_SELECT, VLQ_AT, 53);
    f.control->OnKey(vlmsg::kKeyPageUp); // row 3: up by 10 - 1 - 3 = 6 rows
    EXPECT_EQ(f.control->Top(), 44);
    EXPECT_EQ(f.Send(VLB_GETSELECTION), 44);
}

// The key acts on the remembered item, not on the rows in view. Here the view stands at top 495,
// yet Down goes from item 3 to item 4 and loads the page there.
TEST(VListPaging, KeysWithTheSelectionOutOfViewBringItBack) {
    ControlFixture f(1000, 10);
    f.Send(VLB_START);
    f.Send(VLB_SELECT, VLQ_AT, 3);
    f.control->OnScroll(ScrollAction::ThumbPosition, 50);
    ASSERT_EQ(f.inner.selected, -1);
    f.control->OnKey(vlmsg::kKeyDown);
    EXPECT_EQ(f.Send(VLB_GETSELECTION), 4);
    EXPECT_EQ(f.control->Top(), 4);
    EXPECT_EQ(f.inner.selected, 0);
    // Near the end the item is not in the top row of its page; Down still moves down.
    f.Send(VLB_SELECT, VLQ_AT, 995);
    f.control->OnScroll(ScrollAction::Top, 0);
    f.control->OnKey(vlmsg::kKeyDown);
    EXPECT_EQ(f.Send(VLB_GETSELECTION), 996);
}

// Down needs an item to step from, whereas End asks for the last item and so works with no
// selection.
TEST(VListPaging, KeysWithoutSelectionDoNothingButHomeAndEnd) {
    ControlFixture f(100, 10);
    f.Send(VLB_START);
    f.control->OnKey(vlmsg::kKeyDown);
    EXPECT_EQ(f.Send(VLB_GETSELECTION), -1);
    f.control->OnKey(vlmsg::kKeyEnd);
    EXPECT_EQ(f.Send(VLB_GETSELECTION), 99);
}

// The outcome depends on whether any row has moved. If the very first request is refused, the
// scroll returns -1 and neither rows, selection nor painting may change; after at least one row it
// counts as done and returns 0.
TEST(VListPaging, FailedFirstNextOfAPageDownLeavesTheViewAsItWas) {
    ControlFixture f(100, 10);
    f.Send(VLB_START);
    f.Send(VLB_SELECT, VLQ_AT, 2);
    f.owner.refuseAfter[VLQ_NEXT] = 0;
    const auto redrawsBefore = f.owner.repaints;
    EXPECT_EQ(f.Send(VLB_SCROLLDOWN, 0), -1);
    EXPECT_EQ(f.Shown(), ControlFixture::Items(0, 10));
    EXPECT_EQ(f.inner.selected, 2);
    EXPECT_TRUE(f.owner.rowsGone.empty());
    EXPECT_EQ(f.owner.repaints, redrawsBefore);
    // The redraw count must be back at 1 on the failing path as well as after the partial scroll.
    EXPECT_EQ(f.control->RedrawCount(), 1);
    // A failure later in the page keeps the rows moved so far.
    f.owner.refuseAfter[VLQ_NEXT] = 3;
    EXPECT_EQ(f.Send(VLB_SCROLLDOWN, 0), 0);
    EXPECT_EQ(f.control->Top(), 3);
    EXPECT_EQ(f.control->RedrawCount(), 1);
}

TEST(VListPaging, ShrinkingResizeNotifiesEachRemovedRowFromTheBottomUp) {
    ControlFixture f(100, 10);
    f.Send(VLB_START);
    f.control->OnScroll(ScrollAction::ThumbPosition, 50); // 45 ... 54
    // Clearing the record leaves only the rows removed by the resize to be compared.
    f.owner.rowsGone.clear();
    f.control->Layout(200, 7 * 16);
    EXPECT_EQ(f.control->Rows(), 7);
    EXPECT_EQ(f.owner.rowsGone, (std::vector<std::int32_t>{54, 53, 52}));
    EXPECT_EQ(f.Shown(), ControlFixture::Items(45, 7));
    // Growing again reloads from the top row without moving it.
    f.control->Layout(200, 12 * 16);
    EXPECT_EQ(f.Shown(), ControlFixture::Items(45, 12));
    // Reloading must not hold the old and the new rows together, even for a moment.
    EXPECT_LE(f.inner.maxRowsHeld, 12);
}

// A height of 165 holds ten rows of 16 and 5 pixels over. The frame gives those up unless the
// style forbids it, and in neither case does the partial row count as a row.
TEST(VListPaging, IntegralHeightShortensTheFrame) {
    ControlFixture f(100, 10);
    f.control->Layout(200, 10 * 16 + 5);
    EXPECT_EQ(f.owner.shortenedBy, 5);
    EXPECT_EQ(f.control->Rows(), 10);
    ControlFixture g(100, 10, VLBS_NOINTEGRALHEIGHT);
    g.control->Layout(200, 10 * 16 + 5);
    EXPECT_EQ(g.owner.shortenedBy, 0);
    EXPECT_EQ(g.control->Rows(), 10);
}

// A layout before the start message may only work out the number of rows; the owner must not be
// asked for anything yet.
TEST(VListPaging, ResizeBeforeStartLoadsNothing) {
    ControlFixture f(100, 10);
    f.control->Layout(200, 20 * 16);
    EXPECT_EQ(f.owner.requests, 0);
    EXPECT_EQ(f.control->Rows(), 20);
}

TEST(VListPaging, DragScrollingAtTheEdges) {
    ControlFixture f(100, 10);
    f.Send(VLB_START);
    // This changes the inner list directly, without telling the control, which has to pick the new
    // item up by itself when the timer fires.
    f.inner.Select(9); // the user dragged to the bottom row
    f.control->OnDragTimer();
    EXPECT_EQ(f.control->Top(), 1);
    EXPECT_EQ(f.inner.selected, 8); // the row moved up with its item
    EXPECT_EQ(f.Send(VLB_GETSELECTION), 9);
    f.inner.Select(0);
    f.control->OnDragTimer();
    // The first tick brought the top from 1 back to 0, and another one must not go beyond the
    // start.
    f.control->OnDragTimer();
    EXPECT_EQ(f.control->Top(), 0);
}

// Four items in ten rows leave nothing to scroll, so Page Down stops at the last item, 3, rather
// than at the bottom row, and Down stays there.
TEST(VListPaging, ShortListHidesTheBarAndPagesWithinIt) {
    ControlFixture f(4, 10, VLBS_NOTIFY);
    f.Send(VLB_START);
    EXPECT_EQ(f.Shown(), ControlFixture::Items(0, 4));
    EXPECT_EQ(f.owner.bar, ScrollBarState::Hidden);
    f.Send(VLB_SELECT, VLQ_AT, 1);
    f.control->OnKey(vlmsg::kKeyPageDown);
    EXPECT_EQ(f.Send(VLB_GETSELECTION), 3);
    f.control->OnKey(vlmsg::kKeyDown);
    EXPECT_EQ(f.Send(VLB_GETSELECTION), 3);
    // This style keeps the bar visible but disabled where it would otherwise be hidden.
    ControlFixture d(4, 10, VLBS_DISABLENOSCROLL);
    d.Send(VLB_START);
    EXPECT_EQ(d.owner.bar, ScrollBarState::Disabled);
}

TEST(VListPaging, EmptyListLoadsNothing) {
    ControlFixture f(0, 10);
    f.Send(VLB_START);
    // The single request is the one for the count; a count of zero must end the load before a
    // first item is asked for.
    EXPECT_EQ(f.owner.requests, 1);
    EXPECT_EQ(f.inner.RowCount(), 0);
    EXPECT_EQ(f.owner.bar, ScrollBarState::Hidden);
    // The key gets the same reply as in a filled list, although there is no last item to select.
    EXPECT_EQ(f.control->OnKey(vlmsg::kKeyEnd), -2);
    EXPECT_EQ(f.Send(VLB_GETSELECTION), -1);
}

} // namespace
} // namespace qvr::test
