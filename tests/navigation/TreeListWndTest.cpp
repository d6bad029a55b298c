/*
 * Checks how a tree list window measures, paints and describes its rows. Geometry comes from the
 * host's font height and the attached model, painting is caught by a drawing that writes down each
 * call in order, and level questions go in as the control would send them. The fixture attaches a
 * book model without creating a control, so draw requests are made by hand and handed straight to
 * DrawRow.
 */
#include "navigation/TreeListWnd.h"

#include "navigation/TopicListModel.h"
#include "tests/navigation/NavigationFixtures.h"
#include "tests/support/FakeSystemColours.h"

#include <gtest/gtest.h>

namespace qvr::test {
namespace {

struct RecordingDrawing final : ListDrawing {
    // One shape serves each kind of call, so whole sequences compare with ==. A point fills both
    // corners of the rectangle, a line puts its two ends there, and an icon stores its index as
    // the colour.
    struct Call {
        std::string what;
        Rect at;
        Colour colour = 0;
        std::string text;
        friend bool operator==(const Call&, const Call&) = default;
    };
    void FillRect(const Rect& r, Colour c) override { calls.push_back({"fill", r, c, {}}); }
    void DrawText(int x, int y, std::string_view t, Colour c) override {
        calls.push_back({"text", Rect{x, y, x, y}, c, std::string(t)});
    }
    void DrawLine(int x1, int y1, int x2, int y2, Colour c) override {
        calls.push_back({"line", Rect{x1, y1, x2, y2}, c, {}});
    }
    void DrawIcon(int x, int y, int index) override {
        calls.push_back({"icon", Rect{x, y, x, y}, static_cast<Colour>(index), {}});
    }
    void DrawFocusRect(const Rect& r) override { calls.push_back({"focus", r, 0, {}}); }
    std::vector<Call> calls;
};

class TreeFixture {
public:
    TreeFixture() : book({"Acne", "Burns"}), wnd(host, SystemTreeListColours(FakeSystemColours())) {
        auto model = std::make_unique<CTopicListModel>(&book.titles);
        model->AttachSource(book.Source());
        wnd.AttachModel(std::move(model));
    }
    // itemData carries the row number, as the rows in TopicListWndTest do. The rectangle is 20
    // high to agree with the window's RowHeight.
    DrawItemRequest Row(std::int32_t row, std::uint16_t action, std::uint16_t state) {
        DrawItemRequest r;
        r.row = static_cast<int>(row);
        r.itemData = row;
        r.action = action;
        r.state = state;
        r.rect = Rect{0, 40, 300, 60};
        r.drawing = &drawing;
        return r;
    }
    Book book;
    RecordingHost host;
    CTreeListWnd wnd;
    RecordingDrawing drawing;
};

TEST(TreeListWnd, GeometryWithAndWithoutAModel) {
    TreeFixture f;
    EXPECT_EQ(f.wnd.RowHeight(), 20); // font 14 + 2 below the icon's 18 + 2
    EXPECT_EQ(f.wnd.Indent(), 20);
    EXPECT_EQ(f.wnd.TextOffset(), 2);
    EXPECT_EQ(f.wnd.IconOffset(), 1);

    RecordingHost tall;
    tall.fontHeight = 24;
    CTreeListWnd big(tall, TreeListColours{});
    // With no model the font alone decides the height, 24 + 2 = 26, and the indent drops from 20
    // to 16.
    big.AttachModel(nullptr);
    EXPECT_EQ(big.RowHeight(), 26);
    EXPECT_EQ(big.Indent(), 16);
    EXPECT_EQ(big.IconOffset(), 6);
}

TEST(TreeListWnd, RowShowsTheStubTextAndIcon) {
    TreeFixture f;
    f.wnd.DrawRow(f.Row(1, kDrawEntire, 0));
    const Colour text = RGB(0, 0, 0);
    using Call = RecordingDrawing::Call;
    // The row spans y 40 to 60. Its first 20 pixels hold the stub, whose lines meet in the middle
    // at 10, 50. The icon follows at 20 + 1, and the text 20 further on at 41, placed (20 - 14) /
    // 2 = 3 down. Order is compared too: the fill has to come first or it would cover the rest.
    const std::vector<Call> expected = {
        {"fill", Rect{0, 40, 300, 60}, RGB(255, 255, 255), {}},
        {"text", Rect{41, 43, 41, 43}, text, "Burns"},
        {"icon", Rect{21, 42, 21, 42}, 2, {}},
        {"line", Rect{10, 50, 20, 50}, text, {}},
        {"line", Rect{10, 40, 10, 60}, text, {}},
    };
    EXPECT_EQ(f.drawing.calls, expected);
}

TEST(TreeListWnd, SelectedDisabledAndFocusColours) {
    TreeFixture f;
    f.wnd.DrawRow(f.Row(0, kDrawEntire, kStateSelected));
    EXPECT_EQ(f.drawing.calls[0].colour, RGB(0, 0, 128));
    EXPECT_EQ(f.drawing.calls[1].colour, RGB(255, 255, 255));
    EXPECT_EQ(f.drawing.calls[3].colour, RGB(255, 255, 255));
    f.drawing.calls.clear();
    f.wnd.DrawRow(f.Row(0, kDrawEntire, kStateDisabled));
    EXPECT_EQ(f.drawing.calls[0].colour, RGB(255, 255, 255));
    EXPECT_EQ(f.drawing.calls[1].colour, RGB(128, 128, 128));
    f.drawing.calls.clear();
    // A focus request draws the focus rectangle alone and leaves the painted row as it is.
    f.wnd.DrawRow(f.Row(0, kDrawFocus, kStateFocus));
    ASSERT_EQ(f.drawing.calls.size(), 1u);
    EXPECT_EQ(f.drawing.calls[0].what, "focus");
}

// Rows at levels 0, 2, 1.
class LevelledModel final : public CListModel {
public:
    int LevelOfRow(std::int32_t row) const override { return row == 1 ? 2 : row == 2 ? 1 : 0; }
    bool ShowsLevels() const override { return true; }
    std::int32_t RowCount() const override { return 3; }
};

// The level request a screen reader's side of the control sends: the list as a whole (index -1)
// and each item; a flat model's list answers neither.
TEST(TreeListWnd, AnswersTheLevelsOfItsRows) {
    struct Case {
        const char* label;
        bool levelled;
        std::int32_t index;
        std::uint16_t status;
        std::int32_t level;
    };
    const Case cases[] = {
        {"a tree", true, -1, 0, 0},
        {"top row", true, 0, 0, 0},
        {"deep row", true, 1, 0, 2},
        {"last row", true, 2, 0, 1},
        {"past the end", true, 3, 0xFFFF, 0},
        {"before the start", true, -2, 0xFFFF, 0},
        {"a flat list", false, -1, 0xFFFF, 0},
        {"a flat list's row", false, 0, 0xFFFF, 0},
    };
    for (const Case& c : cases) {
        TreeFixture f;
        if (c.levelled) {
            f.wnd.AttachModel(std::make_unique<LevelledModel>());
        }
        f.wnd.Start(3);
        VListRequest r;
        r.index = c.index;
        r.value = c.index;
        // 7 is neither of the expected statuses, so an answer that is not written shows up. value
        // starts as the index, which differs from the level in rows 1 and 2. The return is 1 even
        // for a refusal; the status carries the verdict.
        r.status = 7;
        EXPECT_EQ(f.wnd.OwnerMessage(VLQ_ITEMLEVEL, 0, RequestParam(&r)), 1) << c.label;
        EXPECT_EQ(r.status, c.status) << c.label;
        // For the list as a whole, index -1, a good status is enough and the value is not
        // compared.
        if (c.status == 0 && c.index >= 0) {
            EXPECT_EQ(r.value, c.level) << c.label;
        }
    }
}

} // namespace
} // namespace qvr::test
