// The text panes as real widgets, offscreen: geometry, the scroll bar's requests, keys, mouse,
// the caret, the clipboard, and the messages a full topic pane sends its window.

#include "textengine/ui/TextPane.h"
#include "tests/gui/GuiTextEnvironment.h"

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <string>

namespace qvr {
namespace {

std::string Paragraphs(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += (i > 0 ? "\\R" : "") + ("Line " + std::to_string(i) + " of the sample text.");
    }
    return text;
}

class TextPaneTest : public ::testing::Test {
protected:
    // Shows the pane at a fixed 400 x 200 before loading topic 10, so the text is laid out for a
    // pane that already has its final size. The geometry and line counts in the tests rest on that
    // size. It has to return void because ASSERT_TRUE leaves the function with a plain return.
    template <class Pane> void Show(Pane& pane, std::string_view text) {
        pane.resize(400, 200);
        pane.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
        pane.LoadTopic(10, text);
        QApplication::processEvents();
    }
    // Turns a line and column into a point in the view window's own coordinates, which the mouse
    // tests click on. The line must be in view, since the search covers only the window's width at
    // the line's current height.
    QPoint PointOf(CTextPane& pane, int line, int column) {
        // The middle of the column's cell, found by walking the hit test along the line.
        const CTextView& view = pane.View();
        const Rect box = view.LineRect(line);
        const int y = (box.top + box.bottom) / 2;
        for (int x = 0; x < pane.ViewWindow()->width(); ++x) {
            TextPosition hit;
            if (view.HitTest({x, y}, hit) && hit.line == line && hit.column == column) {
                // One unit past the first x that hits the column, so the point is just inside the
                // cell and not on its edge.
                return {x + 1, y};
            }
        }
        // The test is marked as failed but goes on with the point (0, 0), so later failures in the
        // same test may only follow from this one.
        ADD_FAILURE() << "no point for " << line << "," << column;
        return {};
    }

    // Each test gets a fresh environment. The panes are locals of the test bodies, so they are
    // gone before the environment they were built on.
    test::GuiTextEnvironment environment;
};

TEST_F(TextPaneTest, TheScrollBarTakesEighteenUnitsAndTheViewTheRestLessOne) {
    CTopicPane pane(environment);
    Show(pane, Paragraphs(3));
    // The bar covers x 382 to 399 of the 400. The view covers 0 to 380, which leaves x 381 free
    // between them.
    EXPECT_EQ(pane.ScrollBar()->geometry(), QRect(382, 0, 18, 200));
    EXPECT_EQ(pane.ViewWindow()->geometry(), QRect(0, 0, 381, 200));
    EXPECT_EQ(pane.View().LineCount(), 3);
}

// Each step starts from the top line the last one left, so the order matters. With 12 visible
// lines the top line would run 0, 1, 13, 12, 28, 28, 16 and then 3. A page is the number of
// visible lines, and the sums need at most 19 of them, or the first page step would already be
// stopped by the end of the text.
TEST_F(TextPaneTest, ScrollBarRequestsScrollTheViewByWholeLines) {
    CTopicPane pane(environment);
    Show(pane, Paragraphs(40));
    CTextView& view = pane.View();
    QScrollBar* bar = pane.ScrollBar();
    const int visible = view.VisibleLines();
    ASSERT_GT(visible, 2);
    EXPECT_EQ(bar->maximum(), 40 - visible);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(view.TopLine(), 1);
    EXPECT_EQ(bar->value(), 1);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(view.TopLine(), 1 + visible);
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(bar->value(), visible);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(view.TopLine(), 40 - visible);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); // at the last page: nothing
    EXPECT_EQ(view.TopLine(), 40 - visible);
    EXPECT_EQ(bar->value(), 40 - visible);
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(bar->value(), 40 - 2 * visible);
    // Dragging the thumb moves nothing until it is let go.
    bar->setSliderDown(true);
    // With the slider held down, only its position changes to 3. Letting it go is what applies
    // that position to the view.
    bar->setSliderPosition(3);
    EXPECT_EQ(view.TopLine(), 40 - 2 * visible);
    bar->setSliderDown(false);
    EXPECT_EQ(view.TopLine(), 3);
    EXPECT_EQ(bar->value(), 3);
}

TEST_F(TextPaneTest, KeysMoveTheCaretSelectAndCopyToTheClipboard) {
    CTopicPane pane(environment);
    Show(pane, "First line of text here.\\RSecond line.");
    CTextViewWidget* window = pane.ViewWindow();
    window->setFocus();
    QApplication::processEvents();
    // The caret is shown only while the window has the focus, so the caret checks below would mean
    // nothing without it.
    ASSERT_TRUE(window->hasFocus());
    EXPECT_TRUE(window->CaretVisible());
    EXPECT_EQ(window->CaretRect().height(), pane.View().LineHeight(0) - 2);
    QTest::keyClick(window, Qt::Key_Right, Qt::ControlModifier); // to the blank after "First"
    EXPECT_EQ(pane.View().Caret().column, 5);
    // Back to column 0, the anchor for the selection. Four steps then bring the caret to column 4,
    // the "t" of "First".
    QTest::keyClick(window, Qt::Key_Home);
    // The selection runs from the anchor to the end inclusive: four steps take five letters.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(window, Qt::Key_Right, Qt::ShiftModifier);
    }
    EXPECT_EQ(pane.View().SelectedText(), "First");
    // Emptied first, so that the text found afterwards can only come from this copy.
    QApplication::clipboard()->clear();
    QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("First"));
    // Copying also drops the selection, so the Down key that follows starts from a plain caret.
    EXPECT_FALSE(pane.View().HasSelection());
    QTest::keyClick(window, Qt::Key_Down);
    EXPECT_EQ(pane.View().Caret().line, 1);
    EXPECT_EQ(window->CaretRect().top(), pane.View().LineRect(1).top + 3);
    window->clearFocus();
    QApplication::processEvents();
    EXPECT_FALSE(window->CaretVisible());
}

TEST_F(TextPaneTest, MouseDragSelectsAndDoubleClickTakesAWord) {
    CTopicPane pane(environment);
    Show(pane, "Rest and plenty of fluids help most colds.");
    CTextViewWidget* window = pane.ViewWindow();
    // Column 10 is the "l" of "plenty", which fills columns 9 to 14: a double click anywhere in a
    // word takes all of it.
    QTest::mouseDClick(window, Qt::LeftButton, {}, PointOf(pane, 0, 10));
    EXPECT_EQ(pane.View().SelectedText(), "plenty");
    QTest::mousePress(window, Qt::LeftButton, {}, PointOf(pane, 0, 0));
    // A plain press drops the word selected before and sets the anchor for the drag.
    EXPECT_FALSE(pane.View().HasSelection());
    // Moves with the button held, as a drag delivers them.
    for (const int column : {0, 1, 3}) {
        const QPoint at = PointOf(pane, 0, column);
        // A move event is caused by no button, hence NoButton; the button being held is given in
        // the set that follows it.
        QMouseEvent drag(QEvent::MouseMove, at, window->mapToGlobal(at), Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(window, &drag);
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, PointOf(pane, 0, 3));
    EXPECT_EQ(pane.View().SelectedText(), "Rest");
    EXPECT_EQ(pane.View().Caret().column, 3);
}

// Qt merges the moves of a quick drag: the one move that arrives is far from the press.
TEST_F(TextPaneTest, AQuickDragSelectsFromThePress) {
    CTopicPane pane(environment);
    Show(pane, "Rest and plenty of fluids help most colds.");
    CTextViewWidget* window = pane.ViewWindow();
    // The anchor must come from the press at column 5, not from the first move. Columns 5 to 14
    // inclusive are the ten characters of "and plenty".
    QTest::mousePress(window, Qt::LeftButton, {}, PointOf(pane, 0, 5));
    const QPoint at = PointOf(pane, 0, 14);
    QMouseEvent drag(QEvent::MouseMove, at, window->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                     {});
    QApplication::sendEvent(window, &drag);
    QTest::mouseRelease(window, Qt::LeftButton, {}, at);
    EXPECT_EQ(pane.View().SelectedText(), "and plenty");
}

TEST_F(TextPaneTest, APreviewTakesNoMousePresses) {
    CPreviewPane pane(environment);
    Show(pane, "Rest and plenty of fluids help most colds.");
    // The same click selects "plenty" in a topic pane, so an empty selection here shows that the
    // preview ignored it.
    QTest::mouseDClick(pane.ViewWindow(), Qt::LeftButton, {}, PointOf(pane, 0, 10));
    EXPECT_FALSE(pane.View().HasSelection());
}

TEST_F(TextPaneTest, AFullTopicPaneReportsACaretThatLeavesTheShownSection) {
    CFullTopicPane pane(environment);
    std::vector<std::pair<MessageId, WParam>> sent;
    pane.SetOwner([&sent](MessageId message, WParam wParam, LParam) -> LResult {
        sent.emplace_back(message, wParam);
        return 0;
    });
    Show(pane, "\\S0Intro line.\\R\\S1Causes line.\\RMore causes.\\R\\S2Treatment.");
    pane.ViewWindow()->setFocus();
    QApplication::processEvents();
    // Drops whatever loading and focusing sent, so that the three key presses alone are counted.
    sent.clear();
    QTest::keyClick(pane.ViewWindow(), Qt::Key_Down);
    QTest::keyClick(pane.ViewWindow(), Qt::Key_Down);
    // The pane does not take over the section it reports: the second Down, still in section 1,
    // reports 1 again. Only this call makes 1 the shown section, and the next Down then reports 2.
    pane.SetShownSection(1);
    QTest::keyClick(pane.ViewWindow(), Qt::Key_Down);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0], (std::pair<MessageId, WParam>{WM_QVR_TEXTNOTIFY, 1}));
    EXPECT_EQ(sent[1], (std::pair<MessageId, WParam>{WM_QVR_TEXTNOTIFY, 1}));
    EXPECT_EQ(sent[2], (std::pair<MessageId, WParam>{WM_QVR_TEXTNOTIFY, 2}));
}

TEST_F(TextPaneTest, AWiderPaneLaysTheTextOutAgain) {
    CTopicPane pane(environment);
    std::string longText;
    for (int i = 0; i < 30; ++i) {
        longText += "word ";
    }
    Show(pane, longText);
    const int narrow = pane.View().LineCount();
    pane.resize(800, 200);
    QApplication::processEvents();
    EXPECT_LT(pane.View().LineCount(), narrow);
    // 765: the 800 less 19 for the scroll bar and the free unit beside it, and less a further 16.
    EXPECT_EQ(pane.View().LayoutWidth(), 800 - 19 - 16);
}

} // namespace
} // namespace qvr
