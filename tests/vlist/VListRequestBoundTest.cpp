// However long the list, a movement asks the owner for at most a page or two of items and the
// control never holds more rows than fit.

#include "vlist/VListControl.h"

#include "tests/vlist/VListTestOwner.h"

#include <gtest/gtest.h>

#include <functional>

namespace qvr::test {
namespace {

// The limits below are stated in rows, since the cost of a movement should depend on what is in
// view and not on the length of the list.
constexpr int kRows = 10;

// One action, run on a control that has just selected the item at `middle`. Passing `middle` in
// lets a target lie at a fixed distance from the selection or at a fraction of the list.
struct Movement {
    const char* label;
    std::function<void(ControlFixture&, std::int32_t middle)> run;
};

void Key(ControlFixture& f, WParam key) {
    f.control->OnKey(key);
}

// The table is built on the first call and shared afterwards. Each entry runs against several
// fixtures in turn, so it must keep no state of its own.
const std::vector<Movement>& Movements() {
    static const std::vector<Movement> movements = {
        {"line down",
         [](ControlFixture& f, std::int32_t) { f.control->OnScroll(ScrollAction::LineDown, 0); }},
        {"line up",
         [](ControlFixture& f, std::int32_t) { f.control->OnScroll(ScrollAction::LineUp, 0); }},
        {"page down",
         [](ControlFixture& f, std::int32_t) { f.control->OnScroll(ScrollAction::PageDown, 0); }},
        {"page up",
         [](ControlFixture& f, std::int32_t) { f.control->OnScroll(ScrollAction::PageUp, 0); }},
        {"top", [](ControlFixture& f, std::int32_t) { f.control->OnScroll(ScrollAction::Top, 0); }},
        {"bottom",
         [](ControlFixture& f, std::int32_t) { f.control->OnScroll(ScrollAction::Bottom, 0); }},
        {"thumb 1", [](ControlFixture& f,
                       std::int32_t) { f.control->OnScroll(ScrollAction::ThumbPosition, 1); }},
        {"thumb 50", [](ControlFixture& f,
                        std::int32_t) { f.control->OnScroll(ScrollAction::ThumbPosition, 50); }},
        {"thumb 99", [](ControlFixture& f,
                        std::int32_t) { f.control->OnScroll(ScrollAction::ThumbPosition, 99); }},
        {"key down", [](ControlFixture& f, std::int32_t) { Key(f, vlmsg::kKeyDown); }},
        {"key up", [](ControlFixture& f, std::int32_t) { Key(f, vlmsg::kKeyUp); }},
        {"key page down", [](ControlFixture& f, std::int32_t) { Key(f, vlmsg::kKeyPageDown); }},
        {"key page up", [](ControlFixture& f, std::int32_t) { Key(f, vlmsg::kKeyPageUp); }},
        {"key home", [](ControlFixture& f, std::int32_t) { Key(f, vlmsg::kKeyHome); }},
        {"key end", [](ControlFixture& f, std::int32_t) { Key(f, vlmsg::kKeyEnd); }},
        {"key down, selection out of view",
         [](ControlFixture& f, std::int32_t) {
             // Going to the top moves the selected middle item out of view but makes requests
             // itself, so the counter is cleared to measure the key alone.
             f.control->OnScroll(ScrollAction::Top, 0);
             f.owner.requests = 0;
             Key(f, vlmsg::kKeyDown);
         }},
        {"key page down, selection out of view",
         [](ControlFixture& f, std::int32_t) {
             f.control->OnScroll(ScrollAction::Top, 0);
             f.owner.requests = 0;
             Key(f, vlmsg::kKeyPageDown);
         }},
        {"key page up, selection out of view",
         [](ControlFixture& f, std::int32_t) {
             f.control->OnScroll(ScrollAction::Top, 0);
             f.owner.requests = 0;
             Key(f, vlmsg::kKeyPageUp);
         }},
        {"select far",
         [](ControlFixture& f, std::int32_t m) { f.Send(VLB_SELECT, VLQ_AT, m / 2); }},
        {"select next", [](ControlFixture& f, std::int32_t m) { f.Send(VLB_SELECT, VLQ_NEXT, m); }},
        {"select prev", [](ControlFixture& f, std::int32_t m) { f.Send(VLB_SELECT, VLQ_PREV, m); }},
        {"select last", [](ControlFixture& f, std::int32_t) { f.Send(VLB_SELECT, VLQ_LAST, 0); }},
        {"select match",
         [](ControlFixture& f, std::int32_t m) {
             // The scripted owner answers the match with this item whatever the caller's request
             // holds. For 100 items it is 50 / 3 = 16, well outside the page around the middle.
             f.owner.matchAnswer = m / 3;
             VListRequest caller;
             f.Send(VLB_SELECTMATCH, 0, RequestParam(&caller));
         }},
        {"set top", [](ControlFixture& f, std::int32_t m) { f.Send(VLB_SETTOP, 0, m + 3); }},
        {"set top far", [](ControlFixture& f, std::int32_t m) { f.Send(VLB_SETTOP, 0, m / 4); }},
        {"resize smaller", [](ControlFixture& f, std::int32_t) { f.control->Layout(200, 4 * 16); }},
        {"resize larger",
         [](ControlFixture& f, std::int32_t) { f.control->Layout(200, 2 * kRows * 16); }},
        {"refresh", [](ControlFixture& f, std::int32_t) { f.Send(VLB_REFRESH); }},
        {"drag",
         [](ControlFixture& f, std::int32_t) {
             // Puts the selection on the bottom row, where the next timer tick scrolls by a line.
             f.inner.Select(kRows - 1);
             f.owner.requests = 0;
             f.control->OnDragTimer();
         }},
    };
    return movements;
}

TEST(VListRequestBound, MovementsAskForAtMostTwoPagesWhateverTheLength) {
    // Even the shortest list is ten pages long, so a line or a page from its middle is not cut
    // short by an end, and its counts can be compared with those of the long lists.
    const std::int64_t sizes[] = {100, 10'000, 10'000'000};
    for (const Movement& movement : Movements()) {
        std::vector<std::int64_t> counts;
        for (const std::int64_t size : sizes) {
            ControlFixture f(size, kRows);
            f.Send(VLB_START);
            const auto middle = static_cast<std::int32_t>(size / 2);
            f.Send(VLB_SELECT, VLQ_AT, middle);
            // Loading the first page and jumping to the middle made requests of their own.
            f.owner.requests = 0;
            movement.run(f, middle);
            // After "resize smaller" four rows are left, yet the control began with ten, so the
            // larger number sets the limit. Ten rows allow 22 requests; the 20 rows of "resize
            // larger" allow 42.
            const int rows = std::max(f.control->Rows(), kRows);
            EXPECT_LE(f.owner.requests, 2 * rows + 2) << movement.label << " over " << size;
            EXPECT_LE(f.inner.RowCount(), f.control->Rows()) << movement.label << " over " << size;
            // Twice kRows, because "resize larger" really shows 20 rows.
            EXPECT_LE(f.inner.maxRowsHeld, 2 * kRows) << movement.label;
            counts.push_back(f.owner.requests);
        }
        // Staying under the limit is not enough: the number of requests has to be the same for
        // every length, which also catches a slow growth that the limit would let pass.
        EXPECT_EQ(counts[1], counts[2]) << movement.label << ": requests grew with the list";
        EXPECT_EQ(counts[0], counts[1]) << movement.label << ": requests grew with the list";
    }
}

TEST(VListRequestBound, PagingEndToEndAsksOncePerItem) {
    ControlFixture f(10'000, kRows);
    f.Send(VLB_START);
    f.owner.requests = 0;
    int pages = 0;
    // OnScroll returns 0 as long as rows moved. Start has loaded ten items, the other 9,990 arrive
    // in 999 pages of ten requests each, and the next call is refused its first item, which ends
    // the loop.
    while (f.control->OnScroll(ScrollAction::PageDown, 0) == 0) {
        ++pages;
        ASSERT_LE(f.inner.RowCount(), kRows);
    }
    EXPECT_EQ(f.control->Top(), 10'000 - kRows);
    EXPECT_EQ(f.owner.thumb, 100);
    // One request per item brought in, plus the one refused at the end.
    EXPECT_EQ(f.owner.requests, 10'000 - kRows + 1);
    EXPECT_EQ(pages, (10'000 - kRows + kRows - 1) / kRows);
}

} // namespace
} // namespace qvr::test
