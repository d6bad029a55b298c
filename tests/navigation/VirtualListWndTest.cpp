/*
 * Drives the list window from both of its sides. Some tests hand request messages straight to
 * OwnerMessage and read the answer out of the request structure; others create the control through
 * a registry and work it, so that requests and notices travel back to the window. The derived
 * window computes texts and values from the index and logs what it is told, which lets a test
 * check both the answers and the calls. Start sets the item count that requests are checked
 * against.
 */
#include "navigation/VirtualListWnd.h"

#include "tests/navigation/NavigationFixtures.h"

#include <gtest/gtest.h>

namespace qvr::test {
namespace {

// An owner of `count` items whose text is "Row i" and value 10 * i.
class CountingWnd final : public CVirtualListWnd {
public:
    using CVirtualListWnd::CVirtualListWnd;
    std::vector<std::int32_t> gone;
    std::vector<std::int32_t> changes;
    std::vector<std::int32_t> activations;

protected:
    bool ItemText(std::int32_t index, std::string& out) override {
        out = "Row " + std::to_string(index);
        return true;
    }
    bool ItemValue(std::int32_t index, std::int32_t& value) override {
        value = 10 * index;
        return true;
    }
    // Ignores the start position and the flag: one text matches, at 7, and any other gives -1,
    // which the window has to turn into a failed request.
    std::int32_t Find(std::int32_t, std::string& text, bool) override {
        return text == "Row 7" ? 7 : -1;
    }
    LResult ItemStillNeeded(std::int32_t position) override {
        gone.push_back(position);
        return 1;
    }
    int RowHeight() override { return 20; }
    void SelectionChanged(std::int32_t index) override { changes.push_back(index); }
    void RowActivated(std::int32_t index) override { activations.push_back(index); }
};

struct OwnerFixture {
    // The class has to be registered before Create, which returns false when the registry does not
    // know it.
    OwnerFixture() { registry.RegisterClass(kVirtualListClassName, controls); }
    VListRequest Ask(MessageId request, std::int32_t index, std::int32_t value = 0) {
        VListRequest r;
        r.index = index;
        r.value = value;
        // Starts as neither 0 (found) nor 0xFFFF (not found), so a request that leaves the status
        // alone cannot pass for an answered one.
        r.status = 7;
        last = wnd.OwnerMessage(request, 0, RequestParam(&r));
        return r;
    }
    ControlRegistry registry;
    CoreControlClass controls;
    RecordingHost host;
    CountingWnd wnd{host};
    LResult last = 0;
};

TEST(VirtualListWnd, CreatesTheControlAsChild100OnePixelSmaller) {
    OwnerFixture f;
    ASSERT_TRUE(f.wnd.Create(f.registry, 0x0140, Size{300, 201}));
    const ControlCreateParams& p = f.controls.last->params;
    EXPECT_EQ(p.id, 100);
    // The fixed bits 0x50104411 combined with the caller's 0x0140.
    EXPECT_EQ(p.style, 0x50104551u);
    EXPECT_EQ(p.rect, (Rect{0, 0, 299, 200}));
    EXPECT_TRUE(f.wnd.TextsAreValues());
    EXPECT_TRUE(f.controls.last->shown);
    EXPECT_EQ(f.host.client, (Size{299, 200}));
    EXPECT_EQ(CVirtualListWnd::ControlStyle(0), 0x50104411u);
    // The control asked its owner for the row height.
    EXPECT_EQ(f.controls.last->control.RowHeight(), 20);

    OwnerFixture refused;
    // Two separate ways to fail: the class is registered but refuses to make a control, and then
    // the registry has no such class.
    refused.controls.refuse = true;
    EXPECT_FALSE(refused.wnd.Create(refused.registry, 0, Size{300, 200}));
    ControlRegistry none;
    EXPECT_FALSE(refused.wnd.Create(none, 0, Size{300, 200}));
}

TEST(VirtualListWnd, RequestTable) {
    struct Case {
        const char* label;
        MessageId request;
        std::int32_t index;
        std::int32_t value;
        std::uint16_t status;
        std::int32_t answeredIndex;
        const char* text;
    };
    // A request that finds nothing leaves the index as it was: next of 249 answers 249 with status
    // 0xFFFF. First and last ignore the index passed in. Percent works in whole hundredths of the
    // count, so 50 of 250 is 250 / 100 * 50 = 100 and not 125, while 100 percent is the last item,
    // 249.
    const Case cases[] = {
        {"first", VLQ_FIRST, 33, 0, 0, 0, "Row 0"},
        {"prev of 0", VLQ_PREV, 0, 0, 0xFFFF, 0, nullptr},
        {"prev", VLQ_PREV, 5, 0, 0, 4, "Row 4"},
        {"next", VLQ_NEXT, 5, 0, 0, 6, "Row 6"},
        {"next of the last", VLQ_NEXT, 249, 0, 0xFFFF, 249, nullptr},
        {"last", VLQ_LAST, 0, 0, 0, 249, "Row 249"},
        {"at", VLQ_AT, 17, 0, 0, 17, "Row 17"},
        {"at past the end", VLQ_AT, 250, 0, 0xFFFF, 250, nullptr},
        {"count", VLQ_COUNT, 0, 0, 0, 250, nullptr},
        {"percent 0", VLQ_ATPERCENT, 0, 0, 0, 0, "Row 0"},
        {"percent 50 of 250", VLQ_ATPERCENT, 50, 50, 0, 100, "Row 100"},
        {"percent 100", VLQ_ATPERCENT, 100, 100, 0, 249, "Row 249"},
        {"item text", VLQ_ITEMTEXT, 8, 0, 0, 8, "Row 8"},
        {"item value", VLQ_ITEMVALUE, 8, 0, 0, 8, nullptr},
    };
    for (const Case& c : cases) {
        OwnerFixture f;
        ASSERT_TRUE(f.wnd.Create(f.registry, 0, Size{300, 200}));
        f.wnd.Start(250);
        const VListRequest r = f.Ask(c.request, c.index, c.value);
        // The result is 1 even when nothing was found; failure shows in the status alone.
        EXPECT_EQ(f.last, 1) << c.label;
        EXPECT_EQ(r.status, c.status) << c.label;
        EXPECT_EQ(r.index, c.answeredIndex) << c.label;
        if (c.text != nullptr) {
            ASSERT_NE(r.text, nullptr) << c.label;
            EXPECT_STREQ(r.text, c.text) << c.label;
        }
        // An item text request is not expected to fill the value, and a count has no item whose
        // value could be given.
        if (c.request != VLQ_ITEMTEXT && c.status == 0 && c.request != VLQ_COUNT) {
            EXPECT_EQ(r.value, 10 * c.answeredIndex) << c.label;
        }
    }
}

TEST(VirtualListWnd, AtPercentDividesTheCountFirst) {
    OwnerFixture f;
    // Under 100 items the whole-number step is 80 / 100 = 0, so each percentage from 1 to 99 lands
    // on item 0.
    f.wnd.Start(80);
    for (int percent = 1; percent <= 99; ++percent) {
        EXPECT_EQ(f.Ask(VLQ_ATPERCENT, percent, percent).index, 0) << percent;
    }
}

TEST(VirtualListWnd, FindAndTextLengthRequests) {
    OwnerFixture f;
    f.wnd.Start(50);
    VListRequest r;
    r.index = 12;
    r.match = "Row 7";
    f.wnd.OwnerMessage(VLQ_SELECTMATCH, 0, RequestParam(&r));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.index, 7);
    EXPECT_STREQ(r.text, "Row 7");
    r.index = 12;
    r.match = "Nothing";
    f.wnd.OwnerMessage(VLQ_FINDMATCH, 0, RequestParam(&r));
    EXPECT_EQ(r.status, 0xFFFF);
    EXPECT_EQ(r.index, 12); // left as it was
    r.index = 21;
    // The length comes back as the message result, not in the request: "Row 21" has 6 characters.
    // Index 99 lies past the 50 items and gives -1.
    EXPECT_EQ(f.wnd.OwnerMessage(VLQ_ITEMTEXTLEN, 0, RequestParam(&r)), 6);
    r.index = 99;
    EXPECT_EQ(f.wnd.OwnerMessage(VLQ_ITEMTEXTLEN, 0, RequestParam(&r)), -1);
}

TEST(VirtualListWnd, OperationsThroughTheControl) {
    OwnerFixture f;
    ASSERT_TRUE(f.wnd.Create(f.registry, 0, Size{300, 201}));
    f.wnd.Start(500);
    auto& control = f.controls.last->control;
    EXPECT_EQ(control.Total(), 500);
    // The control is 201 - 1 = 200 high, which holds 10 rows of 20.
    EXPECT_EQ(control.Rows(), 10);
    EXPECT_EQ(f.wnd.Selection(), -1);
    EXPECT_TRUE(f.wnd.Select(250));
    EXPECT_EQ(f.wnd.Selection(), 250);
    EXPECT_EQ(f.wnd.changes, std::vector<std::int32_t>{250});
    EXPECT_FALSE(f.wnd.Select(900));
    EXPECT_EQ(f.wnd.Refresh(), 1);
    // Rows that leave are reported to the item-still-needed operation.
    f.wnd.gone.clear();
    control.OnScroll(ScrollAction::LineDown, 0);
    // Item 250 was the top row, so scrolling down one line drops it and makes 251 the top.
    EXPECT_EQ(f.wnd.gone, std::vector<std::int32_t>{250});
    // Notices of the control reach the operations with its selection.
    f.controls.last->inner.Select(3);
    control.OnInnerNotice(vlmsg::kNoticeSelChange);
    control.OnInnerNotice(vlmsg::kNoticeDblClk);
    // Row 3 of the inner list is item 251 + 3 = 254, so notices carry item indexes, not visible
    // rows.
    EXPECT_EQ(f.wnd.changes.back(), 254);
    EXPECT_EQ(f.wnd.activations, std::vector<std::int32_t>{254});
    f.wnd.OnSize(Size{200, 100});
    EXPECT_EQ(control.Rows(), 5);
}

} // namespace
} // namespace qvr::test
