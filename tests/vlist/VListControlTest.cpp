// The control's messages, its notices to the owner, owner drawing and the focus rules.

#include "vlist/VListControl.h"

#include "tests/vlist/VListTestOwner.h"

#include <gtest/gtest.h>

#include <cstring>

namespace qvr::test {
namespace {

// Rows are drawn by the owner; the control only hands this on.
struct NoDrawing : ListDrawing {
    void FillRect(const Rect&, Colour) override {}
    void DrawText(int, int, std::string_view, Colour) override {}
    void DrawLine(int, int, int, int, Colour) override {}
    void DrawIcon(int, int, int) override {}
    void DrawFocusRect(const Rect&) override {}
};

TEST(VListControl, SelectWithMinusOneClearsTheSelection) {
    ControlFixture f(100, 10);
    f.Send(VLB_START);
    f.Send(VLB_SELECT, VLQ_AT, 4);
    // Here -1 is the answer to a successful clearing as well, so the return value alone cannot
    // tell it from a failure.
    EXPECT_EQ(f.Send(VLB_SELECT, VLQ_AT, -1), -1);
    EXPECT_EQ(f.Send(VLB_GETSELECTION), -1);
    EXPECT_EQ(f.inner.selected, -1);
}

TEST(VListControl, SelectRequestsTable) {
    struct Case {
        const char* label;
        MessageId request;
        std::int32_t position;
        LResult result;
        std::int32_t selection;
        std::int32_t top;
    };
    // An item already in view is selected without moving the list. One out of view becomes the top
    // row, as with 40, but never past the last full page: item 99 gives top 100 - 10 = 90.
    // Stepping down from the bottom row 9 scrolls by one. Success returns 0, not the item, and a
    // refused request leaves no selection and the top at 0.
    const Case cases[] = {
        {"at, in view", VLQ_AT, 5, 0, 5, 0},
        {"at, out of view", VLQ_AT, 40, 0, 40, 40},
        {"at, past the end", VLQ_AT, 100, -1, -1, 0},
        {"first", VLQ_FIRST, 0, 0, 0, 0},
        {"last", VLQ_LAST, 0, 0, 99, 90},
        {"prev in view", VLQ_PREV, 5, 0, 4, 0},
        {"prev of item 0", VLQ_PREV, 0, -1, -1, 0},
        {"prev out of view", VLQ_PREV, 50, 0, 49, 49},
        {"next in view", VLQ_NEXT, 5, 0, 6, 0},
        {"next of the bottom row", VLQ_NEXT, 9, 0, 10, 1},
        {"next out of view", VLQ_NEXT, 50, 0, 51, 51},
        {"next of the last item", VLQ_NEXT, 99, -1, -1, 0},
    };
    for (const Case& c : cases) {
        // A new control for each row of the table keeps the selection and top of one case out of
        // the next.
        ControlFixture f(100, 10);
        f.Send(VLB_START);
        EXPECT_EQ(f.Send(VLB_SELECT, static_cast<WParam>(c.request), c.position), c.result)
            << c.label;
        EXPECT_EQ(f.Send(VLB_GETSELECTION), c.selection) << c.label;
        EXPECT_EQ(f.control->Top(), c.top) << c.label;
        // The inner list holds one page of rows at most, even in the middle of a scroll, although
        // there are 100 items.
        EXPECT_LE(f.inner.maxRowsHeld, 10) << c.label;
    }
}

TEST(VListControl, NoticesArePassedOnOnlyWithTheirStyles) {
    struct Case {
        std::uint32_t style;
        std::vector<int> expected;
    };
    // Which notices reach the owner depends on the style: VLBS_NOTIFY lets 1 and 3 through,
    // VLBS_3DLOOK lets 2 through, and both together pass all three in the order they came.
    const Case cases[] = {
        {0, {}},
        {VLBS_NOTIFY, {1, 3}},
        {VLBS_3DLOOK, {2}},
        {VLBS_NOTIFY | VLBS_3DLOOK, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        ControlFixture f(100, 10, c.style);
        f.Send(VLB_START);
        // The test plays the inner list here: it changes the row first and sends the notice
        // afterwards, because the control takes the new selection from the inner list.
        f.inner.Select(2);
        f.control->OnInnerNotice(vlmsg::kNoticeSelChange);
        // The control keeps its own selection up to date whether or not the style lets the owner
        // hear of it.
        EXPECT_EQ(f.Send(VLB_GETSELECTION), 2);
        f.control->OnInnerNotice(vlmsg::kNoticeDblClk);
        f.control->OnInnerNotice(vlmsg::kNoticeSelCancel);
        EXPECT_EQ(f.Send(VLB_GETSELECTION), -1);
        EXPECT_EQ(f.owner.notices, c.expected) << c.style;
    }
}

TEST(VListControl, OwnerDrawWithoutStringsHoldsValuesOnly) {
    ControlFixture f(100, 10, VLBS_OWNERDRAWFIXED);
    // The height has to be set before the rows are measured, since measuring asks the owner for
    // it. An area of 200 then holds 200 / 20 = 10 rows.
    f.owner.measuredHeight = 20;
    f.control->MeasureRows(200, 200);
    EXPECT_EQ(f.control->RowHeight(), 20);
    EXPECT_EQ(f.control->Rows(), 10);
    f.Send(VLB_START);
    EXPECT_EQ(f.control->ModeFlags() & kModeStrings, 0);
    // Without the strings style the rows hold no text. The owner draws from the item value alone.
    EXPECT_EQ(f.inner.rows[0].text, "");
    EXPECT_EQ(f.inner.rows[0].value, ItemValue(0));

    NoDrawing drawing;
    // Row 3 covers 3 * 20 = 60 to 80. The list is at the top, so row 3 is also item 3.
    f.control->DrawRow(3, drawing, Rect{0, 60, 200, 80}, kDrawEntire, kStateSelected);
    ASSERT_EQ(f.owner.drawn.size(), 1u);
    EXPECT_EQ(f.owner.drawn[0].controlId, 7);
    EXPECT_EQ(f.owner.drawn[0].controlType, kControlTypeList);
    EXPECT_EQ(f.owner.drawn[0].itemData, ItemValue(3));
    EXPECT_TRUE(f.owner.drawn[0].text.empty());

    // Adding VLBS_HASSTRINGS makes the same owner-drawn list keep its texts.
    ControlFixture s(100, 10, VLBS_OWNERDRAWFIXED | VLBS_HASSTRINGS);
    s.Send(VLB_START);
    EXPECT_EQ(s.inner.rows[0].text, "Item 0");
}

TEST(VListControl, KeysAreOfferedToTheOwnerFirstWithTheStyle) {
    ControlFixture f(100, 10, VLBS_WANTKEYBOARDINPUT);
    f.Send(VLB_START);
    f.Send(VLB_SELECT, VLQ_AT, 0);
    // An answer of -2 says that the owner has dealt with the key. The control hands it back and
    // leaves the selection alone.
    f.owner.keyAnswer = -2;
    EXPECT_EQ(f.control->OnKey(vlmsg::kKeyTab), -2);
    EXPECT_EQ(f.control->OnKey(vlmsg::kKeyDown), -2);
    EXPECT_EQ(f.Send(VLB_GETSELECTION), 0); // the owner took it
    // An answer of -1 leaves the key to the control. It moves the selection itself for Down and
    // returns -2, as nothing is left to do, while 'A' means nothing to it and comes back as -1.
    f.owner.keyAnswer = -1;
    EXPECT_EQ(f.control->OnKey(vlmsg::kKeyDown), -2);
    EXPECT_EQ(f.Send(VLB_GETSELECTION), 1);
    EXPECT_EQ(f.control->OnKey('A'), -1);
    // Tab, Down twice and 'A' make four: a key is offered even when the control goes on to handle
    // it.
    EXPECT_EQ(f.owner.keysOffered.size(), 4u);
    EXPECT_EQ(f.control->OnChar('h'), -1);

    ControlFixture g(100, 10, 0);
    g.Send(VLB_START);
    EXPECT_EQ(g.control->OnKey(vlmsg::kKeyTab), -1);
    EXPECT_EQ(g.control->OnChar('h'), -1);
    // Without the style the owner is not asked at all.
    EXPECT_TRUE(g.owner.keysOffered.empty());
}

TEST(VListControl, SelectMatchBringsTheFoundItemIntoView) {
    ControlFixture f(100, 10);
    f.Send(VLB_START);
    VListRequest caller;
    caller.match = "Item 7";
    // The owner does the matching and the fixture's owner gives whatever answer is set here, so
    // the search text can stay the same for all the calls.
    f.owner.matchAnswer = 7;
    EXPECT_EQ(f.Send(VLB_SELECTMATCH, 0, RequestParam(&caller)), 7);
    // The inner list counts rows, not items. The two agree here because the top is still 0.
    EXPECT_EQ(f.inner.selected, 7);
    f.owner.matchAnswer = 60;
    EXPECT_EQ(f.Send(VLB_SELECTMATCH, 0, RequestParam(&caller)), 60);
    EXPECT_EQ(f.control->Top(), 60);
    EXPECT_EQ(f.Send(VLB_GETSELECTION), 60);
    f.owner.matchAnswer = 98;
    EXPECT_EQ(f.Send(VLB_SELECTMATCH, 0, RequestParam(&caller)), 98);
    // Item 98 cannot be the top row, as that would leave the page short. The top stops at 90, and
    // the item sits in row 98 - 90 = 8.
    EXPECT_EQ(f.control->Top(), 90);
    EXPECT_EQ(f.inner.selected, 8);
    f.owner.matchAnswer = -1;
    EXPECT_EQ(f.Send(VLB_SELECTMATCH, 0, RequestParam(&caller)), -1);
    EXPECT_EQ(f.Send(VLB_FINDMATCH, 0, RequestParam(&caller)), -1);
    f.owner.matchAnswer = 20;
    EXPECT_EQ(f.Send(VLB_FINDEXACT, 0, RequestParam(&caller)), 20);
    EXPECT_EQ(f.control->Top(), 90); // finding does not move the view
}

TEST(VListControl, SetTopScrollsOrLoads) {
    ControlFixture f(100, 10);
    f.Send(VLB_START);
    EXPECT_EQ(f.Send(VLB_SETTOP, 0, 4), 1);
    EXPECT_EQ(f.control->Top(), 4);
    // A short move scrolls: the four rows pushed off the top are reported to the owner one by one,
    // in order.
    EXPECT_EQ(f.owner.rowsGone, (std::vector<std::int32_t>{0, 1, 2, 3}));
    // Item 70 is far outside the rows held, so none of them can be kept and the page is loaded
    // afresh.
    EXPECT_EQ(f.Send(VLB_SETTOP, 0, 70), 1);
    EXPECT_EQ(f.Send(VLB_GETTOP), 70);
    // A position past the last item is refused.
    EXPECT_EQ(f.Send(VLB_SETTOP, 0, 150), -1);
}

TEST(VListControl, RefreshAndReloadFollowTheOwnersCount) {
    ControlFixture f(100, 10);
    f.Send(VLB_START);
    f.Send(VLB_SELECT, VLQ_AT, 50);
    // The owner's list shrinks while item 50 is at the top. Just five items are left from there
    // on, so the refresh moves the top back to 55 - 10 = 45 to fill the page.
    f.owner.count = 55;
    EXPECT_EQ(f.Send(VLB_REFRESH), 1);
    EXPECT_EQ(f.Shown(), ControlFixture::Items(45, 10));
    EXPECT_EQ(f.Send(VLB_GETTOTAL), 55);
    f.owner.count = 0;
    // The count is taken before the refresh, because earlier steps may already have raised it. The
    // emptied list must add exactly one.
    const int allGone = f.owner.allGone;
    EXPECT_EQ(f.Send(VLB_REFRESH), 1);
    EXPECT_EQ(f.inner.RowCount(), 0);
    EXPECT_EQ(f.owner.allGone, allGone + 1);
    EXPECT_EQ(f.Send(VLB_GETSELECTION), -1);
    f.owner.count = 30;
    // Reloading starts again from item 0 and answers 0, where a refresh answers 1.
    EXPECT_EQ(f.Send(VLB_RELOAD), 0);
    EXPECT_EQ(f.Shown(), ControlFixture::Items(0, 10));
    EXPECT_EQ(f.Send(VLB_GETTOTAL), 30);
}

TEST(VListControl, ItemQueriesAnswerFromRowsOrTheOwner) {
    ControlFixture f(100, 10);
    f.Send(VLB_START);
    char buffer[32] = {};
    VListRequest q;
    q.index = 3;
    q.text = buffer;
    EXPECT_EQ(f.Send(VLB_GETITEMTEXT, 0, RequestParam(&q)), 6);
    EXPECT_STREQ(buffer, "Item 3");
    // Item 42 is not among the rows held, so its text has to come from the owner, and the count
    // shows that one request is enough.
    q.index = 42;
    const auto before = f.owner.requests;
    EXPECT_EQ(f.Send(VLB_GETITEMTEXT, 0, RequestParam(&q)), 7);
    EXPECT_STREQ(buffer, "Item 42");
    EXPECT_EQ(f.owner.requests, before + 1);
    EXPECT_EQ(f.Send(VLB_GETITEMTEXTLEN, 0, RequestParam(&q)), 7);
    EXPECT_EQ(f.Send(VLB_GETITEMVALUE, 0, RequestParam(&q)), ItemValue(42));
    q.index = 500;
    EXPECT_EQ(f.Send(VLB_GETITEMVALUE, 0, RequestParam(&q)), -1);
    EXPECT_EQ(f.Send(VLB_GETITEMTEXT, 0, RequestParam(&q)), -1);

    Rect box;
    q.index = 2;
    // For this message the text pointer carries the address of a rectangle to fill, hence the
    // cast.
    q.text = reinterpret_cast<char*>(&box);
    EXPECT_EQ(f.Send(VLB_GETITEMBOX, 0, RequestParam(&q)), 0);
    // Rows are 16 high here, so row 2 runs from 32 to 48.
    EXPECT_EQ(box, (Rect{0, 32, 200, 48}));
    q.index = 20;
    // Item 20 exists but is not in view, so it has no box. Its value cannot be set either, as the
    // next block shows, although values can be read for items out of view.
    EXPECT_EQ(f.Send(VLB_GETITEMBOX, 0, RequestParam(&q)), -1);

    q.index = 2;
    q.value = 77;
    EXPECT_EQ(f.Send(VLB_SETITEMVALUE, 0, RequestParam(&q)), 0);
    EXPECT_EQ(f.inner.rows[2].value, 77);
    q.index = 20;
    EXPECT_EQ(f.Send(VLB_SETITEMVALUE, 0, RequestParam(&q)), -1);
    // A request without a structure is answered with -1 and must not be followed as a pointer.
    EXPECT_EQ(f.Send(VLB_GETITEMTEXT, 0, 0), -1);
    EXPECT_EQ(f.Send(VLB_GETROWS), 10);
}

TEST(VListControl, RedrawIsOffDuringAPageAndOnAfter) {
    ControlFixture f(100, 10);
    f.Send(VLB_START);
    EXPECT_TRUE(f.inner.redraw);
    EXPECT_EQ(f.control->RedrawCount(), 1);
    const int repaints = f.owner.repaints;
    f.control->OnScroll(ScrollAction::PageDown, 0);
    EXPECT_EQ(f.owner.repaints, repaints + 1);
    // The redraw count is back at its starting value after the page, so each switch off was paired
    // with a switch on. An unpaired one would leave the list frozen.
    EXPECT_EQ(f.control->RedrawCount(), 1);
}

TEST(VListControl, FocusStaysWithTheFrameWhileTheSelectionIsOutOfView) {
    ControlFixture f(100, 10);
    f.Send(VLB_START);
    f.Send(VLB_SELECT, VLQ_AT, 0);
    f.control->OnFocusGained();
    EXPECT_EQ(f.control->ModeFlags() & kModeInnerFocus, kModeInnerFocus);
    // Scrolling one line puts item 0 above the view. No row shows the selection any more, so the
    // frame takes the focus, and scrolling back returns it to the inner list.
    f.control->OnScroll(ScrollAction::LineDown, 0);
    EXPECT_EQ(f.control->ModeFlags() & kModeFrameFocus, kModeFrameFocus);
    EXPECT_EQ(f.owner.frameFocus, 1);
    f.control->OnScroll(ScrollAction::LineUp, 0);
    EXPECT_EQ(f.control->ModeFlags() & kModeInnerFocus, kModeInnerFocus);
    f.control->OnFocusLost(false);
    // Losing the focus must clear both flags, whichever of them was set.
    EXPECT_EQ(f.control->ModeFlags() & (kModeInnerFocus | kModeFrameFocus), 0);
}

TEST(VListControl, HorizontalExtentShowsAndHidesTheBar) {
    ControlFixture f(100, 10);
    f.Send(VLB_START);
    // An extent of 500 is wider than the 200 of the rows, so the bar is needed. With 100
    // everything fits and it goes away.
    f.Send(VLB_SETHEXTENT, 500);
    EXPECT_EQ(f.inner.horizontalBar, ScrollBarState::Enabled);
    EXPECT_EQ(f.Send(VLB_GETHEXTENT), 500);
    f.Send(VLB_SETHEXTENT, 100);
    EXPECT_EQ(f.inner.horizontalBar, ScrollBarState::Hidden);
    // With VLBS_DISABLENOSCROLL the bar stays in place and is greyed, not hidden, while there is
    // nothing to scroll.
    ControlFixture d(100, 10, VLBS_DISABLENOSCROLL | WS_HSCROLL);
    EXPECT_EQ(d.inner.horizontalBar, ScrollBarState::Disabled);
    d.Send(VLB_SETHEXTENT, 500);
    EXPECT_EQ(d.inner.horizontalBar, ScrollBarState::Enabled);
}

TEST(VListControl, OwnerAnsweringANegativeCountIsPagedByValue) {
    ControlFixture f(100, 10);
    f.owner.count = -5;
    f.Send(VLB_START);
    // Any negative count means that the total is unknown, and it is reported as -1 whatever the
    // owner answered. The control then pages by item value, as it has no positions to count with.
    EXPECT_EQ(f.Send(VLB_GETTOTAL), -1);
    EXPECT_TRUE(f.control->ByValue());
}

// A paint can ask for a row the list no longer holds (the rows were emptied or cut by a resize
// since the paint was queued): nothing is drawn and the owner is not asked.
TEST(VListControl, DrawingARowTheListDoesNotHoldAsksTheOwnerNothing) {
    NoDrawing drawing;
    ControlFixture f(100, 10, VLBS_OWNERDRAWFIXED | VLBS_HASSTRINGS);
    const Rect rect{0, 0, 200, 16};
    f.control->DrawRow(0, drawing, rect, kDrawEntire, 0); // nothing loaded yet
    f.Send(VLB_START);
    // Ten rows are held, so 10 is the first one past the end. The very large number checks that
    // the row is compared with the count and not used as an index.
    for (const int row : {-1, 10, 11, 1 << 30}) {
        SCOPED_TRACE(row);
        f.control->DrawRow(row, drawing, rect, kDrawEntire, 0);
    }
    EXPECT_TRUE(f.owner.drawn.empty());
    // The last row held is still drawn, which shows that the limit does not cut off one row too
    // many.
    f.control->DrawRow(9, drawing, rect, kDrawEntire, 0);
    ASSERT_EQ(f.owner.drawn.size(), 1u);
    EXPECT_EQ(f.owner.drawn[0].itemData, ItemValue(9));
}

} // namespace
} // namespace qvr::test
