// The picture windows on real widgets, offscreen: the workspace background's part and stretch,
// the splash window's place and picture, the picture button under real mouse and key events,
// and the splitter's relaying of messages.

#include "pictures/ui/PictureBackground.h"
#include "pictures/ui/PictureButton.h"
#include "pictures/ui/QvrSplitterWnd.h"
#include "pictures/ui/SplashWindow.h"

#include "pictures/PictureGeometry.h"
#include "tests/support/FakeSystemInfo.h"

#include <QAccessible>
#include <QApplication>
#include <QMdiArea>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace qvr::pictures {
namespace {

// Whether two colours differ by at most `tolerance` in every channel: the same picture drawn
// along two paths differs only by rounding and antialiasing.
bool Near(QColor a, QColor b, int tolerance = 6) {
    // Each channel is tested alone, so differences do not add up: with tolerance 6, (10, 20, 30)
    // is near (16, 14, 30) but not (17, 20, 30). Alpha is ignored.
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// grab() renders the viewport afresh, so each call reflects the state at that moment. RGB32 has no
// alpha, which keeps the colours comparable with the reference images.
QImage Shown(QMdiArea& area) {
    return area.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

class PictureBackgroundTest : public ::testing::Test {
protected:
    PictureBackgroundTest() {
        // The tests recognise unpainted area by this exact colour.
        area.setBackground(QColor(10, 20, 30));
        // Without a frame and scroll bars the viewport is as large as the area itself, which
        // SizeViewport relies on when it resizes the area and checks the viewport.
        area.setFrameShape(QFrame::NoFrame);
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    // The size check is an ASSERT inside a helper: on failure it marks the test as failed and
    // leaves this function, but the calling test goes on.
    void SizeViewport(QSize size) {
        area.resize(size);
        area.show();
        QApplication::processEvents();
        ASSERT_EQ(area.viewport()->size(), size);
    }

    QMdiArea area;
    // The tests' lambdas read this through the fixture each time they are asked, so flipping it
    // needs no call to the background object.
    bool pictureOn = true;
    QImage whole = Artwork::Shared()
                       .Image(ArtKind::Bitmap, art::kBackground, 1.0)
                       .convertToFormat(QImage::Format_RGB32);
};

TEST_F(PictureBackgroundTest, A640By480AreaShowsTheMiddleOfThePictureUnscaled) {
    CPictureBackground background(area, [this] { return pictureOn; });
    ASSERT_TRUE(background.Loaded());
    SizeViewport({640, 480});
    const QImage shown = Shown(area);
    int compared = 0;
    for (int y = 0; y < 480; y += 37) {
        for (int x = 0; x < 640; x += 41) {
            // The offset centres the area in an 800 by 600 picture: (800 - 640) / 2 = 80 and (600
            // - 480) / 2 = 60.
            ASSERT_TRUE(Near(shown.pixelColor(x, y), whole.pixelColor(x + 80, y + 60)))
                << x << "," << y;
            ++compared;
        }
    }
    // The grid has 13 rows and 16 columns, 208 points. The count makes sure the loops really
    // compared something.
    EXPECT_GT(compared, 150);
}

TEST_F(PictureBackgroundTest, A1024By500AreaShowsTheWholePictureStretched) {
    CPictureBackground background(area, [this] { return pictureOn; });
    SizeViewport({1024, 500});
    const QImage shown = Shown(area);
    // The area is wider but lower than the picture, so width and height are scaled by different
    // factors and the aspect ratio is not kept.
    const QImage stretched =
        whole.scaled(1024, 500, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    int differing = 0;
    int compared = 0;
    // The outermost three pixels are left out. The grid has 26 rows and 45 columns, 1170 points,
    // and 1170 / 50 = 23, so up to 22 of them may differ.
    for (int y = 3; y < 497; y += 19) {
        for (int x = 3; x < 1021; x += 23) {
            differing += Near(shown.pixelColor(x, y), stretched.pixelColor(x, y), 12) ? 0 : 1;
            ++compared;
        }
    }
    // The vector source drawn at the area's size and a scaled copy of the picture agree but for
    // the edges of a few shapes.
    EXPECT_LT(differing, compared / 50) << differing << " of " << compared;
    // The picture's corners land in the area's corners.
    EXPECT_TRUE(Near(shown.pixelColor(1, 1), whole.pixelColor(1, 1), 10));
    // One pixel in from the bottom right corner on both sides: (1022, 498) of 1024 by 500 against
    // (798, 598) of 800 by 600.
    EXPECT_TRUE(Near(shown.pixelColor(1022, 498), whole.pixelColor(798, 598), 10));
}

TEST_F(PictureBackgroundTest, TurningThePictureOffShowsTheAreasOwnBackgroundAtTheNextPaint) {
    CPictureBackground background(area, [this] { return pictureOn; });
    SizeViewport({300, 200});
    // A colour other than the area's own means the picture was painted there. No update is
    // requested between the flips, as each grab paints anew.
    EXPECT_NE(Shown(area).pixelColor(150, 100), QColor(10, 20, 30));
    pictureOn = false;
    EXPECT_EQ(Shown(area).pixelColor(150, 100), QColor(10, 20, 30));
    pictureOn = true;
    EXPECT_NE(Shown(area).pixelColor(150, 100), QColor(10, 20, 30));
}

TEST_F(PictureBackgroundTest, APictureThatDoesNotLoadLeavesTheAreaBlank) {
    // An empty folder as the artwork source makes loading fail. The predicate below still answers
    // true, so the blank area comes from the failed load and not from the picture being switched
    // off.
    QTemporaryDir empty;
    Artwork missing(empty.path());
    CPictureBackground background(
        area, [] { return true; }, missing);
    EXPECT_FALSE(background.Loaded());
    SizeViewport({200, 150});
    const QImage shown = Shown(area);
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(10, 20, 30));
    EXPECT_EQ(shown.pixelColor(199, 149), QColor(10, 20, 30));
}

TEST(SplashWindow, IsAStayOnTopPanelPlacedOnTheMainWindowsScreenShowingItsPicture) {
    QWidget mainWindow;
    CSplashWindow splash(&mainWindow);
    ASSERT_TRUE(splash.Loaded());
    EXPECT_TRUE(splash.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    const QRect screen = mainWindow.screen()->geometry();
    // QRect::right() and bottom() name the last pixel inside, while SplashRect is given edges one
    // past it. A screen 1920 wide at 0 has right() 1919, hence the + 1.
    const Rect expected =
        SplashRect({screen.left(), screen.top(), screen.right() + 1, screen.bottom() + 1});
    splash.ShowAndPaint();
    EXPECT_EQ(splash.geometry(), QRect(expected.left, expected.top, 465, 312));
    const QImage shown = splash.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage picture = Artwork::Shared()
                               .Image(ArtKind::Bitmap, art::kSplash, 1.0)
                               .convertToFormat(QImage::Format_RGB32);
    // Both sides are drawn at scale 1.0, so the colours must match exactly, without the tolerance
    // used for stretched pictures.
    for (const QPoint p : {QPoint(5, 5), QPoint(100, 150), QPoint(330, 110), QPoint(460, 300)}) {
        EXPECT_EQ(shown.pixelColor(p), picture.pixelColor(p)) << p.x() << "," << p.y();
    }
}

TEST(SplashWindow, WithoutItsPictureTheWindowIsBlank) {
    QTemporaryDir empty;
    Artwork missing(empty.path());
    CSplashWindow splash(nullptr, missing);
    EXPECT_FALSE(splash.Loaded());
    splash.ShowAndPaint();
    const QImage shown = splash.grab().toImage();
    // Two points far apart having the same colour stands for a blank window. The size still has to
    // be the full one although no picture supplied it.
    EXPECT_EQ(shown.pixelColor(5, 5), shown.pixelColor(300, 200));
    EXPECT_EQ(shown.size(), QSize(465, 312));
}

// Gives each test a shown button at (100, 50) in its parent, and collects the commands it posts.
// Make can return null, so the tests assert the pointer before using it. The fixture never deletes
// the button itself.
class PictureButtonTest : public ::testing::Test {
protected:
    PictureButtonTest() {
        parent.resize(400, 200);
        button = CPictureButton::Make(
            parent, [this](CommandId id) { posted.push_back(id); }, system);
        if (button) {
            button->move(100, 50);
        }
        parent.show();
        QApplication::processEvents();
    }
    // What the button shows, compared with one of its two pictures.
    bool Shows(int picture) {
        const QImage shown = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QImage expected(shown.size(), QImage::Format_RGB32);
        // The picture is drawn over the parent's window colour, so that transparent parts of it
        // compare equal to what shows through the button.
        expected.fill(parent.palette().color(QPalette::Window));
        {
            // The inner scope ends the painter before the image's pixels are read.
            QPainter painter(&expected);
            painter.drawImage(0, 0, Artwork::Shared().Image(ArtKind::Bitmap, picture, 1.0));
        }
        // Away from the focus frame's inset.
        for (const QPoint p : {QPoint(80, 30), QPoint(40, 60), QPoint(150, 75), QPoint(2, 40)}) {
            if (!Near(shown.pixelColor(p), expected.pixelColor(p), 2)) {
                return false;
            }
        }
        return true;
    }
    // Runs the event loop first, so that waiting commands arrive. The list keeps growing across
    // calls, and a test that checks several presses has to clear it in between.
    std::vector<CommandId> Posted() {
        QApplication::processEvents();
        return posted;
    }

    test::FakeSystemInfo system;
    QWidget parent;
    CPictureButton* button = nullptr;
    std::vector<CommandId> posted;
};

TEST_F(PictureButtonTest, AClickPostsTopicInformationAfterTheClickNotDuringIt) {
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->size(), QSize(160, 80));
    EXPECT_TRUE(Shows(art::kPictureButtonUp));
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(80, 40));
    EXPECT_EQ(button->State(), PictureButtonState::Pressed);
    EXPECT_TRUE(Shows(art::kPictureButtonDown));
    // The release is at a different point from the press but still within the 160 by 80 button, so
    // it counts as a click.
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(150, 70));
    EXPECT_TRUE(posted.empty()); // posted, so it waits for the event loop
    EXPECT_EQ(Posted(), std::vector<CommandId>{cmd::kTopicInformation});
    EXPECT_TRUE(Shows(art::kPictureButtonUp));
}

TEST_F(PictureButtonTest, APressReleasedOutsideDoesNothingAndTheButtonShowsUpAgain) {
    ASSERT_NE(button, nullptr);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(80, 40));
    // x = 200 lies beyond the button's width of 160, so the pointer has left it before the
    // release.
    QTest::mouseMove(button, QPoint(200, 40));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(200, 40));
    EXPECT_TRUE(Posted().empty());
    EXPECT_EQ(button->State(), PictureButtonState::Up);
    EXPECT_TRUE(Shows(art::kPictureButtonUp));
    // Another mouse button does not press it.
    QTest::mouseClick(button, Qt::RightButton, {}, QPoint(80, 40));
    EXPECT_TRUE(Posted().empty());
}

TEST_F(PictureButtonTest, SpaceAndEnterPressItFromTheKeyboard) {
    ASSERT_NE(button, nullptr);
    button->setFocus();
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        // Emptied for each key, so the comparison below proves exactly one command per press.
        posted.clear();
        QTest::keyPress(button, key);
        EXPECT_EQ(button->State(), PictureButtonState::Pressed) << key;
        QTest::keyRelease(button, key);
        EXPECT_EQ(Posted(), std::vector<CommandId>{cmd::kTopicInformation}) << key;
        EXPECT_EQ(button->State(), PictureButtonState::Up) << key;
    }
    posted.clear();
    QTest::keyClick(button, Qt::Key_A);
    QTest::keyClick(button, Qt::Key_Escape);
    EXPECT_TRUE(Posted().empty());
}

TEST_F(PictureButtonTest, AssistiveToolsSeeAPushButtonTheyCanPress) {
    ASSERT_NE(button, nullptr);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Button);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Topic Information"));
    QAccessibleActionInterface* actions = accessible->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // The press action involves no mouse or key event, yet it must post the same command and leave
    // the button up.
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(Posted(), std::vector<CommandId>{cmd::kTopicInformation});
    EXPECT_EQ(button->State(), PictureButtonState::Up);
}

TEST_F(PictureButtonTest, LosingTheFocusDuringAKeyPressCancelsIt) {
    ASSERT_NE(button, nullptr);
    // A child on the stack is fine here: it is destroyed before the fixture's parent and takes
    // itself out of the parent's list of children.
    QWidget other(&parent);
    other.setFocusPolicy(Qt::StrongFocus);
    other.show();
    button->setFocus();
    QTest::keyPress(button, Qt::Key_Space);
    // The focus moves away between press and release. The release is still sent to the button,
    // which must not take it as the end of a press.
    other.setFocus();
    QApplication::processEvents();
    QTest::keyRelease(button, Qt::Key_Space);
    EXPECT_TRUE(Posted().empty());
    EXPECT_EQ(button->State(), PictureButtonState::Up);
}

TEST_F(PictureButtonTest, TheOwnerCanShowItPressedAndAClickStillEndsUp) {
    ASSERT_NE(button, nullptr);
    button->SetState(PictureButtonState::Pressed);
    EXPECT_TRUE(Shows(art::kPictureButtonDown));
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(20, 20));
    // A single command in the list also shows that SetState posted nothing by itself.
    EXPECT_EQ(Posted(), std::vector<CommandId>{cmd::kTopicInformation});
    EXPECT_EQ(button->State(), PictureButtonState::Up);
}

TEST(PictureButtonMake, RefusesBelowTheMemoryFloorOrWithoutBothPictures) {
    QWidget parent;
    test::FakeSystemInfo low;
    // The fixture's unchanged FakeSystemInfo lets Make succeed, so the lowered memory is what
    // brings the refusal here.
    low.freeMemory = 299999;
    EXPECT_EQ(CPictureButton::Make(parent, nullptr, low), nullptr);

    QTemporaryDir folder;
    QFile up(folder.filePath(QStringLiteral("picture-button-up.svg")));
    QFile shipped(QStringLiteral(":/art/picture-button-up.svg"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    ASSERT_TRUE(up.open(QIODevice::WriteOnly));
    up.write(shipped.readAll());
    // Closing flushes the copy to disk before the artwork looks for it.
    up.close();
    Artwork onlyUp(folder.path()); // the pressed picture is missing
    test::FakeSystemInfo plenty;
    EXPECT_EQ(CPictureButton::Make(parent, nullptr, plenty, onlyUp), nullptr);
    // Neither refusal may leave a half-made button behind among the parent's children.
    EXPECT_TRUE(parent.findChildren<CPictureButton*>().isEmpty());
}

// A widget that answers messages and remembers what reached it.
class RecordingTarget : public QWidget, public MessageTarget {
public:
    explicit RecordingTarget(LResult answer, QWidget* parent = nullptr)
        : QWidget(parent), answer_(answer) {}
    LResult HandleMessage(MessageId message, WParam wParam, LParam lParam) override {
        received.push_back({message, wParam, lParam});
        return answer_;
    }
    struct Received {
        MessageId message;
        WParam wParam;
        LParam lParam;
        // Lets whole lists of received messages be compared with EXPECT_EQ, order and count
        // included.
        friend bool operator==(const Received&, const Received&) = default;
    };
    std::vector<Received> received;

private:
    LResult answer_;
};

TEST(QvrSplitterWnd, PassesTheListPanesQuestionsToItsFirstPaneAndRowChangesUp) {
    // The three targets answer -7, 42 and 99, so the returned number tells which of them was
    // asked.
    RecordingTarget frame(-7);
    QWidget between(&frame); // the splitter's parent need not take messages itself
    auto* splitter = new CQvrSplitterWnd(Qt::Horizontal, &between);
    auto* list = new RecordingTarget(42);
    auto* preview = new RecordingTarget(99);
    // The pane added first is the one that gets the questions; adding them in the other order
    // would make the preview answer.
    splitter->addWidget(list);
    splitter->addWidget(preview);

    for (const MessageId toPane :
         {WM_QVR_GETROW, WM_QVR_GETROWKEY, WM_QVR_GETMODEL, WM_QVR_OWNMODEL, WM_QVR_OPENROW}) {
        list->received.clear();
        EXPECT_EQ(SendMessage(*splitter, toPane, 3, 123456789), 42) << toPane;
        EXPECT_EQ(list->received, (std::vector<RecordingTarget::Received>{{toPane, 3, 123456789}}))
            << toPane;
    }
    // The row change travels past the plain widget in between to the nearest receiver above, and
    // the frame's answer comes back to the sender.
    EXPECT_EQ(SendMessage(*splitter, WM_QVR_ROWCHANGED, 0, 17), -7);
    EXPECT_EQ(frame.received, (std::vector<RecordingTarget::Received>{{WM_QVR_ROWCHANGED, 0, 17}}));
    // Everything else is the splitter's own and reaches no one.
    list->received.clear();
    frame.received.clear();
    for (const MessageId other : {WM_QVR_OPENTOPIC, WM_QVR_SETTINGSCHANGED, WM_QVR_FOCUSFIND,
                                  WM_QVR_TEXTNOTIFY, MessageId{0}}) {
        // None of the targets answers 0, so a 0 here cannot have come from one of them.
        EXPECT_EQ(SendMessage(*splitter, other, 1, 1), 0) << other;
    }
    EXPECT_TRUE(list->received.empty());
    EXPECT_TRUE(preview->received.empty());
    EXPECT_TRUE(frame.received.empty());
}

// Covers three ways of having no receiver: no pane at all, no parent, and a first pane that is a
// plain widget. Each must give 0 rather than fail.
TEST(QvrSplitterWnd, WithNoReceiverTheAnswerIsZero) {
    CQvrSplitterWnd lonely(Qt::Horizontal);
    EXPECT_EQ(SendMessage(lonely, WM_QVR_GETROW, 0, 0), 0);
    EXPECT_EQ(SendMessage(lonely, WM_QVR_ROWCHANGED, 0, 5), 0);
    lonely.addWidget(new QWidget); // a first pane that takes no messages
    EXPECT_EQ(SendMessage(lonely, WM_QVR_GETMODEL, 0, 0), 0);
}

} // namespace
} // namespace qvr::pictures
