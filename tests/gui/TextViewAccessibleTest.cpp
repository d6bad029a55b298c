// The topic text as a screen reader reads it, offscreen: the interface of the view's window,
// its text, caret, selection, units, attributes and character boxes. (Qt passes events on only
// to an active reader; the events are checked on the accessibility bus, tests/e2e.)

#include "tests/gui/GuiTextEnvironment.h"
#include "textengine/ui/TextPane.h"

#include <QAccessible>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace qvr {
namespace {

class TextViewAccessibleTest : public ::testing::Test {
protected:
    // Runs before each test. A failed ASSERT here keeps the test body from running, so the tests
    // use pane, accessible and text without checking them again.
    void SetUp() override {
        area.resize(500, 300);
        pane = new CFullTopicPane(environment);
        window = area.addSubWindow(pane);
        window->setWindowTitle(QStringLiteral("Burns"));
        window->resize(420, 220);
        area.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
        pane->LoadTopic(10, "Cool the burn.\\R\\I2 Hold it under water\\T2for ten minutes. "
                            "\\B4See\\B0 a doctor \\F1if\\F0 it blisters.");
        QApplication::processEvents();
        accessible = QAccessible::queryAccessibleInterface(pane->ViewWindow());
        ASSERT_NE(accessible, nullptr);
        text = accessible->textInterface();
        ASSERT_NE(text, nullptr);
    }

    // Declared before area and so destroyed after it: the area takes the window and the pane down
    // with it, and the pane was built on this environment.
    test::GuiTextEnvironment environment;
    QMdiArea area;
    CFullTopicPane* pane = nullptr;
    QMdiSubWindow* window = nullptr;
    // Qt keeps this interface in its own cache, and text is reached through it, so the fixture
    // deletes neither.
    QAccessibleInterface* accessible = nullptr;
    QAccessibleTextInterface* text = nullptr;
};

// What the loaded marks must become when heard: \R is a newline, \I2 the icon's name in brackets,
// \T2 a tab, while \B and \F add no characters. Offsets count in this string: the second line
// starts at 15, Hold at 33, See at 70 and if at 83.
constexpr auto kHeard = "Cool the burn.\n[icon: first aid] Hold it under water\tfor ten minutes. "
                        "See a doctor if it blisters.";

TEST_F(TextViewAccessibleTest, ReadsAsStaticTextNamedAfterItsWindow) {
    EXPECT_EQ(accessible->role(), QAccessible::StaticText);
    EXPECT_TRUE(accessible->state().readOnly);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Burns"));
    EXPECT_EQ(text->text(0, text->characterCount()), QString::fromLatin1(kHeard));
    EXPECT_EQ(accessible->text(QAccessible::Value), QString::fromLatin1(kHeard));

    // This pane sits in no MDI window whose title it could be named after, so a fixed name is
    // expected.
    CPreviewPane preview(environment);
    preview.resize(300, 100);
    preview.LoadTopic(10, "Short.");
    QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(preview.ViewWindow());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text(QAccessible::Name), QStringLiteral("Preview"));
    // An end of -1 reads to the end of the text.
    EXPECT_EQ(shown->textInterface()->text(0, -1), QStringLiteral("Short."));
}

TEST_F(TextViewAccessibleTest, CaretAndSelectionGoBothWays) {
    pane->ViewWindow()->setFocus();
    CTextView& view = pane->View();
    EXPECT_EQ(text->cursorPosition(), 0);
    QTest::keyClick(pane->ViewWindow(), Qt::Key_Down);
    EXPECT_EQ(text->cursorPosition(), 15) << "the second line starts after the newline";
    // The caret stands before the icon, which is one byte in the line but 17 characters when
    // heard. Offsets and columns therefore do not advance together, and the check below asks only
    // for a range that is not empty.
    QTest::keyClick(pane->ViewWindow(), Qt::Key_Right, Qt::ShiftModifier);
    int start = -1;
    int end = -1;
    ASSERT_EQ(text->selectionCount(), 1);
    text->selection(0, &start, &end);
    EXPECT_LT(start, end);

    const int see = static_cast<int>(QString::fromLatin1(kHeard).indexOf(QStringLiteral("See")));
    text->setCursorPosition(see);
    // Offset 70 has to be mapped back to a line and column; taking it for a plain distance from
    // the start would land on another letter, because of the icon.
    EXPECT_EQ(view.LineAt(view.Caret().line)->ByteAt(view.Caret().column), 'S');
    // The end is exclusive: 70 to 73 covers the three letters.
    text->setSelection(0, see, see + 3);
    EXPECT_EQ(QString::fromStdString(view.SelectedText()), QStringLiteral("See"));
    text->removeSelection(0);
    EXPECT_EQ(text->selectionCount(), 0);
    EXPECT_FALSE(view.HasSelection());
}

TEST_F(TextViewAccessibleTest, UnitsAttributesAndBoxes) {
    const QString all = QString::fromLatin1(kHeard);
    int start = 0;
    int end = 0;
    const int hold = static_cast<int>(all.indexOf(QStringLiteral("Hold")));
    // Offset 34 is inside the word, and the unit still comes back whole from its start at 33.
    EXPECT_EQ(text->textAtOffset(hold + 1, QAccessible::WordBoundary, &start, &end),
              QStringLiteral("Hold"));
    EXPECT_EQ(text->textAtOffset(2, QAccessible::SentenceBoundary, &start, &end),
              QStringLiteral("Cool the burn.\n"));
    // Offset 2 is in the first line, so the unit after it is the second line, which opens with the
    // icon's heard name.
    EXPECT_EQ(text->textAfterOffset(2, QAccessible::LineBoundary, &start, &end).left(4),
              QStringLiteral("[ico"));
    EXPECT_EQ(text->textBeforeOffset(hold, QAccessible::CharBoundary, &start, &end),
              QStringLiteral(" "));

    // The search hit is heard in the search colour; the bold word in its weight.
    const int see = static_cast<int>(all.indexOf(QStringLiteral("See")));
    // start and end return the bounds of the run sharing these attributes. A length of 3 proves
    // that the search colour stops with the word, at 73.
    const QString hit = text->attributes(see, &start, &end);
    EXPECT_EQ(end - start, 3);
    const Colour search = environment.SettingColour(TextColourSetting::Search);
    EXPECT_TRUE(hit.contains(QStringLiteral("background-color:rgb(%1,%2,%3)")
                                 .arg(RedOf(search))
                                 .arg(GreenOf(search))
                                 .arg(BlueOf(search))))
        << hit.toStdString();
    // Both spaces are part of the search, so 1 is added to step from the space at 82 to the word
    // at 83.
    const int ifAt = static_cast<int>(all.indexOf(QStringLiteral(" if ")) + 1);
    EXPECT_TRUE(text->attributes(ifAt, &start, &end).contains(QStringLiteral("font-weight:700")));
    EXPECT_TRUE(text->attributes(0, &start, &end).contains(QStringLiteral("font-family:")));

    // A character's box is where it is drawn; the point in it names it again.
    const QRect box = text->characterRect(hold);
    // The centre of an empty box would name no character, so the way back to offset 33 is tried
    // only with a real box.
    ASSERT_FALSE(box.isEmpty());
    EXPECT_EQ(text->offsetAtPoint(box.center()), hold);
    EXPECT_EQ(text->offsetAtPoint(QPoint(-100, -100)), -1);
    EXPECT_GT(text->characterRect(hold + 1).left(), box.left());
}

// Samples the same pixels with the focus elsewhere, on the preview, and elsewhere again. The
// second sample must differ from the first and the third must equal it, so the test needs no
// knowledge of the frame's colour.
TEST(PreviewFocusTest, TheFocusedPreviewShowsAFrame) {
    test::GuiTextEnvironment environment;
    QWidget window;
    window.resize(320, 140);
    auto* preview = new CPreviewPane(environment, &window);
    preview->setGeometry(0, 0, 300, 120);
    auto* other = new QWidget(&window);
    other->setFocusPolicy(Qt::StrongFocus);
    other->setGeometry(300, 0, 20, 20);
    window.show();
    // A widget has the focus only while its window is active; without this the hasFocus check
    // below would fail.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    preview->LoadTopic(10, "Short.");
    other->setFocus();
    // The frame lies along the edges, where the text never reaches.
    auto edge = [&] {
        const QImage image = preview->ViewWindow()->grab().toImage();
        std::vector<QRgb> pixels;
        // Reads every seventh pixel of the last row but one, leaving out 10 at each end. A picture
        // 300 wide gives 40 samples, from x = 10 to x = 283.
        for (int x = 10; x < image.width() - 10; x += 7) {
            pixels.push_back(image.pixel(x, image.height() - 2));
        }
        return pixels;
    };
    const auto without = edge();
    preview->ViewWindow()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(preview->ViewWindow()->hasFocus());
    EXPECT_NE(edge(), without) << "no frame while the preview has the focus";
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(edge(), without) << "the frame stays after the focus left";
}

} // namespace
} // namespace qvr
