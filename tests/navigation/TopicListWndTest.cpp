/*
 * Checks a topic list window that fills its control with row numbers from a model and passes on
 * what the user does. The fixture builds the window over four topics through a recording control
 * class. Tests then act on the control, and the window's answers land in the recording host as
 * messages and commands. Row colours are also checked on a window with no control.
 */
#include "navigation/TopicListWnd.h"

#include "navigation/TopicListModel.h"
#include "tests/navigation/NavigationFixtures.h"
#include "tests/support/FakeSystemColours.h"

#include <gtest/gtest.h>

namespace qvr::test {
namespace {

struct TopicFixture {
    TopicFixture() : book({"Acne", "Burns", "Colds", "Hiccups"}) {
        registry.RegisterClass(kVirtualListClassName, controls);
        auto model = std::make_unique<CTopicListModel>(&book.titles);
        model->AttachSource(book.Source());
        // The model goes in first because Start takes the row count from it. Keep host declared
        // ahead of wnd, which is constructed with it.
        wnd.AttachModel(std::move(model));
        EXPECT_TRUE(wnd.Create(registry, 0, Size{300, 201}));
        wnd.Start(wnd.Model()->RowCount());
    }
    VListControl& Control() { return controls.last->control; }
    Book book;
    ControlRegistry registry;
    CoreControlClass controls;
    RecordingHost host;
    CTopicListWnd wnd{host, SystemTreeListColours(FakeSystemColours())};
};

TEST(TopicListWnd, RowsComeFromTheModel) {
    TopicFixture f;
    EXPECT_EQ(f.Control().Total(), 4);
    ASSERT_EQ(f.controls.last->inner.RowCount(), 4);
    // Owner-drawn rows without strings: a row holds its item data, the row number.
    EXPECT_EQ(f.controls.last->inner.rows[1].text, "");
    EXPECT_EQ(f.controls.last->inner.rows[1].value, 1);
    EXPECT_EQ(f.wnd.Colours().rowBackground, RGB(192, 192, 192));
    // Typing a letter finds its first topic through the control.
    VListRequest find;
    find.match = "h";
    EXPECT_EQ(f.controls.last->Send(VLB_SELECTMATCH, 0, RequestParam(&find)), 3);
    EXPECT_EQ(f.wnd.Selection(), 3);
}

// A dark desktop: light text on black.
class DarkSystemColours final : public SystemColours {
public:
    Colour Get(SystemColour which) const override {
        switch (which) {
        case SystemColour::Window:
        case SystemColour::ButtonFace:
            return RGB(0, 0, 0);
        default:
            return RGB(255, 255, 255);
        }
    }
};

TEST(TopicListWnd, RowsStayBlackOnGreyOnADarkDesktop) {
    RecordingHost host;
    // The scheme offers a black background and white text; the list takes neither.
    CTopicListWnd wnd{host, SystemTreeListColours(DarkSystemColours())};
    EXPECT_EQ(wnd.Colours().rowBackground, RGB(192, 192, 192));
    EXPECT_EQ(wnd.Colours().text, RGB(0, 0, 0));
}

TEST(TopicListWnd, NoticesToTheParentAndTheMainFrame) {
    TopicFixture f;
    f.controls.last->inner.Select(2);
    f.Control().OnInnerNotice(vlmsg::kNoticeSelChange);
    ASSERT_EQ(f.host.sent.size(), 1u);
    EXPECT_EQ(f.host.sent[0].message, WM_QVR_ROWCHANGED);
    EXPECT_EQ(f.host.sent[0].lParam, 2);
    // Minus one tells the parent that no row is selected.
    f.Control().OnInnerNotice(vlmsg::kNoticeSelCancel);
    EXPECT_EQ(f.host.sent.back().lParam, -1);
    f.Control().OnInnerNotice(vlmsg::kNoticeDblClk);
    EXPECT_EQ(f.host.commands, std::vector<int>{148});
    // Return, Tab and Down all answer -2, so they are told apart by effect: Return adds a command,
    // Tab sends a message, Down moves the selection.
    EXPECT_EQ(f.Control().OnKey(vlmsg::kKeyReturn), -2);
    EXPECT_EQ(f.host.commands.size(), 2u);
    EXPECT_EQ(f.Control().OnKey(vlmsg::kKeyTab), -2);
    EXPECT_EQ(f.host.sent.back().message, WM_QVR_FOCUSFIND);
    // Other keys are left to the control.
    f.wnd.Select(1);
    EXPECT_EQ(f.Control().OnKey(vlmsg::kKeyDown), -2);
    EXPECT_EQ(f.wnd.Selection(), 2);
}

} // namespace
} // namespace qvr::test
