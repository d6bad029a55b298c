// Back and Forward, zoom, recent topics and the desktop's colours in the running program, over a
// small book: real keys, wheel and mouse-button events on the real widgets, offscreen, and the
// settings file read afterwards.

#include "navigation/ui/ReadingCommands.h"

#include "navigation/ui/NavigationFrames.h"
#include "navigation/ui/TopicViewWnd.h"
#include "platform/posix/PosixFileSystem.h"
#include "shell/CommandIds.h"
#include "tests/gui/NavigationBook.h"
#include "textengine/ReadingPlace.h"
#include "textengine/ui/TextPane.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace qvr::test {
namespace {

// A "Hello, Doctor?" long enough to scroll through.
std::vector<BookTopic> LongTopics() {
    std::vector<BookTopic> topics = StandardTopics();
    std::string hello;
    for (int i = 0; i < 120; ++i) {
        hello += "Sign " + std::to_string(i) + ": call for help when it lasts.\\R";
    }
    topics[0].hello = hello;
    return topics;
}

// Runs the whole program over a book in a folder of its own. A test may stop the program and start
// it again in its middle: the folder belongs to the book, so the settings file survives and the
// second run reads what the first one wrote. Pointers to windows, panes or actions do not survive
// and have to be fetched again.
class ReadingCommandsTest : public ::testing::Test {
protected:
    void SetUp() override { StartProgram(); }
    void TearDown() override { StopProgram(); }
    void StartProgram() {
        run = book.Start(boxes);
        ASSERT_NE(run, nullptr);
        run->Frame()->resize(1000, 700);
        Settle();
    }
    void StopProgram() {
        // run is null when the start failed, or when a test has stopped the program itself before
        // TearDown comes here again.
        if (run) {
            run->Exit();
            run.reset();
        }
    }
    static void Settle() {
        // Several rounds, because handling one event can post others that get their turn only in a
        // later round.
        for (int i = 0; i < 4; ++i) {
            QApplication::processEvents();
        }
    }
    QMdiArea& Area() const { return *run->Frame()->MdiArea(); }
    // Null when no window is active or the active one is of another kind, so callers check it
    // before use.
    CFullTopicFrame* ActiveTopic() const {
        return qobject_cast<CFullTopicFrame*>(Area().activeSubWindow());
    }
    CFullTopicFrame* Open(std::size_t topic, int section) {
        auto request = std::make_unique<CTopicRequest>();
        request->topicKey = static_cast<std::int32_t>(0x30000 | NavigationBook::KeyOf(topic));
        request->title = book.Topics()[topic].title;
        // The request is moved away and must not be touched afterwards. The new window is looked
        // up only after the event loop has run.
        run->Frame()->PostOpenTopic(std::move(request), section);
        Settle();
        return ActiveTopic();
    }
    static CTopicTextView& TextOf(CFullTopicFrame* window) {
        return window->View()->TextPane()->TopicView();
    }
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        // Keys go to the widget with the focus, as from a keyboard. A failed assertion here leaves
        // only Press, not the test that called it.
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key, modifiers);
        Settle();
    }
    std::string Setting(std::string_view section, std::string_view key) const {
        PosixFileSystem files;
        // The file is opened afresh on each call, so this sees what is on disk and not what the
        // program holds in memory. A key that is missing reads as "-".
        return ProfileFile(files, book.folder.File("QUILLORY.INI")).ReadText(section, key, "-");
    }
    QStringList FileMenuTexts() const {
        QMenu* file = run->Frame()->menuBar()->actions().at(0)->menu();
        // The menu is not popped up here, so its signal is sent by hand to let the handlers that
        // run at opening do their work. Hidden actions and separators are left out below, so
        // neighbours in the returned list are neighbours to the reader's eye.
        emit file->aboutToShow();
        QStringList texts;
        for (QAction* action : file->actions()) {
            if (action->isVisible() && !action->isSeparator()) {
                texts.push_back(action->text());
            }
        }
        return texts;
    }

    // Members are destroyed in reverse order, so the program goes before the message boxes and the
    // book it was started with.
    NavigationBook book{LongTopics()};
    RecordingMessageBoxes boxes;
    std::unique_ptr<ProgramRun> run;
};

TEST_F(ReadingCommandsTest, BackReopensAClosedWindowWhereTheReaderWasAndForwardUndoesIt) {
    QAction* back = run->Frame()->Action(cmd::kBack);
    QAction* forward = run->Frame()->Action(cmd::kForward);
    EXPECT_FALSE(back->isEnabled()) << "nothing read yet";

    CFullTopicFrame* hello = Open(0, kSectionHello);
    ASSERT_NE(hello, nullptr);
    CTopicTextView& text = TextOf(hello);
    ASSERT_GT(text.LineCount(), 60);
    // The caret is put five lines below the top line, so the two parts of the place differ. The
    // check that topOffset is above 0 keeps a window that merely reopens at its start from
    // passing.
    text.ScrollTo(40);
    text.PlaceCaret(45, 3);
    const ReadingPlace left = PlaceIn(text);
    ASSERT_GT(left.topOffset, 0u);

    CFullTopicFrame* acne = Open(1, kSectionInfo);
    ASSERT_NE(acne, hello);
    // With its window closed, Back cannot simply activate it and has to open a new one. The old
    // pointer is not used after this; the new window is found through ActiveTopic().
    hello->close();
    Settle();
    run->Frame()->UpdateCommandStates();
    ASSERT_TRUE(back->isEnabled());
    EXPECT_FALSE(forward->isEnabled());

    Press(Qt::Key_Left, Qt::AltModifier);
    CFullTopicFrame* reopened = ActiveTopic();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->windowTitle(), QStringLiteral("Abscess - Hello, Doctor?"));
    EXPECT_EQ(PlaceIn(TextOf(reopened)), left) << "the reader's top line and caret come back";
    // The scroll bar is checked apart from the text, as a restored top line does not by itself
    // prove that the bar moved along.
    EXPECT_EQ(reopened->View()->TextPane()->ScrollBar()->value(), TextOf(reopened).TopLine());
    EXPECT_FALSE(back->isEnabled());
    EXPECT_TRUE(forward->isEnabled());

    // The second topic's window was left open, so Forward must activate that same window and not
    // make another.
    Press(Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(ActiveTopic(), acne);
    // The mouse's side button goes back as Alt+Left does.
    QWidget* target = acne->View()->TextPane()->ViewWindow();
    QTest::mousePress(target, Qt::BackButton, Qt::NoModifier, QPoint(20, 20));
    QTest::mouseRelease(target, Qt::BackButton, Qt::NoModifier, QPoint(20, 20));
    Settle();
    EXPECT_EQ(ActiveTopic(), reopened);
    // Going back is not a step: the trail still holds the two topics.
    EXPECT_EQ(run->Personal().Navigation().Count(), 2u);
    // A new step after going back drops the way forward.
    Open(2, kSectionInfo);
    run->Frame()->UpdateCommandStates();
    EXPECT_FALSE(forward->isEnabled());
    // The reader stood on the first of two topics. The new step replaces the second one, so the
    // count is 2 again and not 3.
    EXPECT_EQ(run->Personal().Navigation().Count(), 2u);
}

TEST_F(ReadingCommandsTest, ZoomLaysEveryTextOutOnceKeepsThePlaceAndIsKeptForTheNextRun) {
    CFullTopicFrame* hello = Open(0, kSectionHello);
    CFullTopicFrame* acne = Open(1, kSectionInfo);
    ASSERT_NE(hello, nullptr);
    ASSERT_NE(acne, nullptr);
    TextOf(hello).ScrollTo(30);
    TextOf(hello).PlaceCaret(31, 0);
    const ReadingPlace place = PlaceIn(TextOf(hello));
    // Every text pane in the program is measured, not just the one under the wheel. The list is
    // reused after zooming, with index i standing for the same pane in layouts and heights.
    const QList<CTextPane*> panes = run->Frame()->findChildren<CTextPane*>();
    ASSERT_GE(panes.size(), 2);
    std::vector<std::uint32_t> layouts;
    std::vector<int> heights;
    for (CTextPane* pane : panes) {
        layouts.push_back(pane->View().ScreenLayouts());
        heights.push_back(pane->View().LineHeight(0));
    }

    // Ten notches of Ctrl and the wheel over the text: 100 % to 200 %.
    QWidget* text = acne->View()->TextPane()->ViewWindow();
    for (int i = 0; i < 10; ++i) {
        // An angle delta of 120 is one wheel notch in Qt. Ten of them at 10 % each lead from 100
        // to 200.
        QWheelEvent wheel(QPointF(20, 20), text->mapToGlobal(QPointF(20, 20)), QPoint(),
                          QPoint(0, 120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(text, &wheel);
    }
    Settle();
    EXPECT_EQ(run->UserFont().Zoom(), 200);
    for (int i = 0; i < panes.size(); ++i) {
        // Exactly ten more layouts: fewer would mean a pane was left out of a step, more that a
        // step laid the same text out twice.
        EXPECT_EQ(panes[i]->View().ScreenLayouts(), layouts[i] + 10) << "once a step";
        // Font heights are rounded to pixels, so the test does not ask for exactly double: a line
        // of 14 must grow beyond 21.
        EXPECT_GT(panes[i]->View().LineHeight(0), heights[i] * 3 / 2);
    }
    EXPECT_EQ(PlaceIn(TextOf(hello)).topOffset, place.topOffset) << "still reading the same line";
    EXPECT_EQ(Setting("OPTIONS", "zoom"), "200");
    EXPECT_EQ(run->UserFont().Description().height, -11) << "the font dialog's size stays";

    Press(Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(run->UserFont().Zoom(), 190);
    // From here on hello, acne and panes belong to a program that is gone. Only the settings file
    // links the two runs.
    StopProgram();
    StartProgram();
    EXPECT_EQ(run->UserFont().Zoom(), 190) << "the next run starts at the reader's size";
    Open(1, kSectionInfo);
    Press(Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(run->UserFont().Zoom(), 100);
    EXPECT_FALSE(run->Frame()->Action(cmd::kActualSize)->isEnabled());
    // Twenty steps lead from 100 to 300, and the other ten must leave it there.
    for (int i = 0; i < 30; ++i) {
        run->Frame()->RouteCommand(cmd::kZoomIn);
    }
    EXPECT_EQ(run->UserFont().Zoom(), 300);
    run->Frame()->UpdateCommandStates();
    EXPECT_FALSE(run->Frame()->Action(cmd::kZoomIn)->isEnabled());
}

TEST_F(ReadingCommandsTest, RecentTopicsAppearOnlyWhenKeptAndGoWhenTheOptionGoes) {
    Open(1, kSectionInfo);
    EXPECT_FALSE(FileMenuTexts().contains(QStringLiteral("Clear Recent &Topics")));
    EXPECT_EQ(Setting("Recent topics", "count"), "-") << "nothing kept without the option";

    ASSERT_TRUE(run->App().SetRecentFlag(true));
    run->Desktop().BroadcastSettingsChanged(); // as Preferences' OK does
    Open(1, kSectionInfo);
    Open(0, kSectionHello);
    QStringList menu = FileMenuTexts();
    // The topic opened last comes first. The entries after it are checked by their distance from
    // this index, which is -1 when the entry is missing.
    const int first = static_cast<int>(menu.indexOf(QStringLiteral("&1 Abscess - Hello, Doctor?")));
    ASSERT_GE(first, 0) << menu.join('|').toStdString();
    EXPECT_EQ(menu.value(first + 1), QStringLiteral("&2 Acne"));
    EXPECT_EQ(menu.value(first + 2), QStringLiteral("Clear Recent &Topics"));
    EXPECT_EQ(menu.last(), QStringLiteral("E&xit"));
    EXPECT_EQ(Setting("Recent topics", "count"), "2");

    // The next run lists them again; a topic the book no longer has under its title goes.
    StopProgram();
    {
        // The file is changed between two runs, so that no running program holds other values for
        // it.
        PosixFileSystem files;
        ProfileFile settings(files, book.folder.File("QUILLORY.INI"));
        // 196621 is 0x3000D, a key of the same form as the ones Open() builds. The count is raised
        // to 3 below so that the added entry is within the list.
        ASSERT_TRUE(settings.WriteText("Recent topics", "topic3", "196621,Not a topic any more"));
        ASSERT_TRUE(settings.WriteText("Recent topics", "count", "3"));
    }
    StartProgram();
    menu = FileMenuTexts();
    EXPECT_TRUE(menu.contains(QStringLiteral("&2 Acne")));
    EXPECT_FALSE(menu.join('|').contains(QStringLiteral("Not a topic")));
    // Back from 3 to 2: the entry is dropped from the file as well, not just left out of the menu.
    EXPECT_EQ(Setting("Recent topics", "count"), "2");
    // Choosing an entry opens it.
    QMenu* file = run->Frame()->menuBar()->actions().at(0)->menu();
    // The entries are those put there when FileMenuTexts() last sent the opening signal. actions()
    // returns a copy of the list, so a menu that changes on the trigger does not change the list
    // being walked.
    for (QAction* action : file->actions()) {
        if (action->text() == QStringLiteral("&2 Acne")) {
            action->trigger();
        }
    }
    Settle();
    ASSERT_NE(ActiveTopic(), nullptr);
    EXPECT_EQ(ActiveTopic()->windowTitle(), QStringLiteral("Acne"));

    // Turning the option off has to clear both places, the menu and the file.
    ASSERT_TRUE(run->App().SetRecentFlag(false));
    run->Desktop().BroadcastSettingsChanged();
    menu = FileMenuTexts();
    EXPECT_FALSE(menu.join('|').contains(QStringLiteral("Acne")));
    EXPECT_FALSE(menu.contains(QStringLiteral("Clear Recent &Topics")));
    EXPECT_EQ(Setting("Recent topics", "count"), "-") << "the section is gone";
    EXPECT_EQ(Setting("Recent topics", "topic1"), "-");
}

TEST_F(ReadingCommandsTest, WithTheDesktopsColoursAPaletteSwitchGivesLightText) {
    CFullTopicFrame* acne = Open(1, kSectionInfo);
    ASSERT_NE(acne, nullptr);
    ASSERT_TRUE(run->App().SetSysColoursFlag(true));
    // The palette belongs to the application and not to this run, so it is kept here and put back
    // at the end.
    const QPalette before = QApplication::palette();
    QPalette dark = before;
    dark.setColor(QPalette::Base, QColor(20, 20, 20));
    dark.setColor(QPalette::Text, QColor(235, 235, 235));
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    dark.setColor(QPalette::WindowText, QColor(235, 235, 235));
    QApplication::setPalette(dark);
    Settle();
    EXPECT_EQ(run->Texts().SettingColour(TextColourSetting::Font), RGB(235, 235, 235));
    // The colour is the behaviour here: the text is drawn light on the dark page.
    const QImage shown = acne->View()->TextPane()->ViewWindow()->grab().toImage();
    int light = 0;
    int dark_ = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QColor c = shown.pixelColor(x, y);
            // Lightness runs from 0 to 255. The letters' colour of 235 counts as light and the
            // page's 20 as dark, while the blended pixels at the edges of letters mostly fall
            // between 40 and 200 and count as neither.
            light += c.lightness() > 200 ? 1 : 0;
            dark_ += c.lightness() < 40 ? 1 : 0;
        }
    }
    EXPECT_GT(light, 20) << "light letters";
    EXPECT_GT(dark_, light) << "on a dark page";

    // The background picture around a sub-section's text is toned down on the dark page, and
    // only while the reader asks for the desktop's colours.
    ASSERT_TRUE(run->App().SetPictureFlag(true));
    CFullTopicFrame* hello = Open(1, kSectionHello);
    ASSERT_NE(hello, nullptr);
    // Mean lightness, from 0 to 1, of the top 12 rows. Each call grabs the window anew, so it
    // shows the settings in force at that moment.
    const auto brightness = [&] {
        const QImage image = hello->View()->grab().toImage();
        double sum = 0;
        for (int y = 0; y < 12; ++y) { // the band above the text pane: picture only
            for (int x = 0; x < image.width(); ++x) {
                sum += image.pixelColor(x, y).lightnessF();
            }
        }
        return sum / (12.0 * image.width());
    };
    const double dimmed = brightness();
    // The dark palette is still set here. Only the option changes between the two measurements, so
    // the difference comes from it alone.
    ASSERT_TRUE(run->App().SetSysColoursFlag(false));
    const double plain = brightness();
    QApplication::setPalette(before);
    // At least 30 % darker: a plain mean of 0.5 asks for less than 0.35 when toned down.
    EXPECT_LT(dimmed, plain * 0.7);
}

} // namespace
} // namespace qvr::test
