// The topic list window, the topic window and the preview pane on the real widgets, offscreen,
// over a small book and the program's own start: real key and mouse events, the settings file
// and USER.DAT on disk.

#include "navigation/ui/NavigationWindows.h"
#include "navigation/ui/NavigationFrames.h"
#include "navigation/ui/NavigationStartup.h"
#include "navigation/ui/PreviewVw.h"
#include "navigation/ui/TreeView.h"
#include "personal/RecordKinds.h"
#include "personal/ui/ListDialogForms.h"
#include "pictures/ui/PictureButton.h"
#include "platform/posix/PosixFileSystem.h"
#include "search/SearchHits.h"
#include "shell/StringTable.h"
#include "shell/ui/HelpBook.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/ShellDialogCommands.h"
#include "shell/ui/ToolBarEx.h"
#include "shell/ui/WelcomeDlg.h"
#include "tests/gui/NavigationBook.h"
#include "textengine/ui/NoteDialog.h"
#include "textengine/ui/TextPane.h"

#include <QPlainTextEdit>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace qvr::test {
namespace {

// Starts the program afresh for each test on a small book in its own folder, with the message
// boxes recorded instead of shown, and ends it with a regular exit. Tests reach the windows
// through the main frame: they post a request or send a key, let the event loop run with Settle,
// then read the active subwindow. Members are destroyed in reverse order, so the run goes before
// the boxes it was started with and before the folder it works on.
class NavigationWindowsTest : public ::testing::Test {
protected:
    // The frame gets a fixed size because several tests compare window geometry. A failed
    // assertion here makes googletest skip the test body but still call TearDown.
    void SetUp() override {
        run = book.Start(boxes);
        ASSERT_NE(run, nullptr);
        run->Frame()->resize(1000, 700);
    }
    void TearDown() override {
        // The run is null when the start failed, and also when a test has already exited and reset
        // it to read the saved settings; Exit must not be called through it then.
        if (run) {
            run->Exit();
        }
    }
    QMdiArea& Area() const { return *run->Frame()->MdiArea(); }
    CNavigationWindows& Nav() const { return *CNavigationWindows::Of(run->Frame()); }
    // The main frame's open-topic step, as a list or a button asks for it.
    CFullTopicFrame* OpenTopic(std::string title, std::uint32_t key, int section = kSectionInfo) {
        // The request is posted, not carried out on the spot, so the window exists after Settle
        // has run the event loop. The result is whichever topic window is active then, or null if
        // the active subwindow is of another kind. Callers pass the bare record number (13) or the
        // number with its kind in the upper bits (0x3000D).
        auto request = std::make_unique<CTopicRequest>();
        request->topicKey = static_cast<std::int32_t>(key);
        request->title = std::move(title);
        run->Frame()->PostOpenTopic(std::move(request), section);
        Settle();
        return ActiveTopic();
    }
    CTopicListFrame* OpenList() {
        CTopicListFrame* list = Nav().OpenTopicList();
        QApplication::processEvents();
        return list;
    }
    static void Settle() {
        // Several passes, since handling one event can queue another: a posted request opens a
        // window, whose activation then moves the focus. Work that runs on a timer is not covered,
        // so tests that depend on a delay use qWait as well.
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
        }
    }
    CFullTopicFrame* ActiveTopic() const {
        // The cast gives null both for an empty area and for an active topic list, so callers
        // check the result before using it.
        return qobject_cast<CFullTopicFrame*>(Area().activeSubWindow());
    }
    int TopicWindowCount() const {
        int n = 0;
        for (QMdiSubWindow* w : Area().subWindowList()) {
            // Counts topic windows of any section, minimised ones too, and leaves topic lists out.
            // Tests use it to tell an activated window from one opened a second time.
            n += qobject_cast<CFullTopicFrame*>(w) != nullptr ? 1 : 0;
        }
        return n;
    }
    void Key(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // The key goes straight to the given widget whether or not it has the focus; Press is the
        // variant that depends on the focus.
        QTest::keyClick(target, key, modifiers);
        Settle();
    }
    // Sends a key to whatever has the focus, as a user's key press goes.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget();
        // A fatal assertion in a helper returns from the helper alone, so the calling test runs on
        // after a failure here.
        ASSERT_NE(target, nullptr);
        Key(target, key, modifiers);
    }

    NavigationBook book;
    RecordingMessageBoxes boxes;
    std::unique_ptr<ProgramRun> run;
};

TEST_F(NavigationWindowsTest, NewListHasItsFindBoxFocusedAndFindsByPrefix) {
    CTopicListFrame* list = OpenList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("List of Topics"));
    QLineEdit* find = list->Panes()->FindBox();
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), find);
    EXPECT_EQ(find->maxLength(), 45);
    // The list answers the model query with a pointer packed into the result when the first
    // parameter is 0, and with 0 for the parameter 1.
    EXPECT_EQ(list->HandleMessage(WM_QVR_GETMODEL, 0, 0),
              reinterpret_cast<LResult>(list->Panes()->ListPane()->Model()));
    EXPECT_EQ(list->HandleMessage(WM_QVR_GETMODEL, 1, 0), 0);

    Key(find, Qt::Key_Return); // empty box: nothing, no message
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(list->Panes()->ListPane()->CurrentRow(), 0);

    // Typing moves the selection at once, without a message; Enter goes on from the match the
    // reader sees (here the only one, so it asks whether to go on from the top).
    QTest::keyClicks(find, "a");
    // The keys build up a prefix: "a" stops at the first title beginning with it, row 1, and "ab"
    // moves on to row 3. Backspace leaves "a" again and the search returns to row 1, which shows
    // that each edit searches from the top and not from the current row.
    EXPECT_EQ(list->Panes()->ListPane()->CurrentRow(), 1) << "Advisors";
    QTest::keyClicks(find, "b");
    EXPECT_EQ(list->Panes()->ListPane()->CurrentRow(), 3) << "Abscess";
    EXPECT_TRUE(boxes.shown.empty());
    Key(find, Qt::Key_Backspace);
    EXPECT_EQ(list->Panes()->ListPane()->CurrentRow(), 1) << "deleting finds again";

    find->clear();
    QTest::keyClicks(find, "fever"); // only inside a title
    EXPECT_EQ(list->Panes()->ListPane()->CurrentRow(), 6) << "Cabin fever";
    // No title begins with "fever", so the search falls back to text inside a title and says so in
    // the status pane. No message box appears while typing.
    EXPECT_EQ(run->Frame()->MessagePane()->text(), QStringLiteral("Found inside a title"));
    // Answers are set up before the key, because the question is asked while the key is being
    // handled. No leaves the selection alone and returns the focus to the Find box.
    boxes.answers = {MessageResult::No};
    Key(find, Qt::Key_Return);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              "You have reached the end of the topic list.  Do you wish to continue?");
    EXPECT_EQ(QApplication::focusWidget(), find);

    boxes.shown.clear();
    find->clear();
    QTest::keyClicks(find, "zzz");
    EXPECT_EQ(list->Panes()->ListPane()->CurrentRow(), 6) << "no match: the row stays";
    // The earlier hint must go once the text matches nothing, or it would describe a match that is
    // no longer there. The message box for a failed search waits for Enter.
    EXPECT_NE(run->Frame()->MessagePane()->text(), QStringLiteral("Found inside a title"));
    Key(find, Qt::Key_Return);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Unable to find zzz.");
    EXPECT_EQ(QApplication::focusWidget(), find);
}

TEST_F(NavigationWindowsTest, AListThatCannotBeBuiltSaysSoOnce) {
    // The program has already started, so taking the file away now makes the building of the list
    // fail and not the start.
    ASSERT_EQ(std::remove(book.folder.File("ChptTree.MED").c_str()), 0);
    boxes.shown.clear();
    Key(run->Frame(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(Area().subWindowList().isEmpty());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, strings::kLowMemoryOrFileWindow);
    EXPECT_EQ(boxes.shown[0].caption, "Low Memory or File I/O");

    // A result list needs the same file, so it fails too: the caller gets null and one more box is
    // shown, which brings the total to two.
    CSearchHits hits(24);
    hits.Set(16);
    EXPECT_EQ(Nav().OpenResultList(hits, "burns", false), nullptr);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].caption, "Low Memory or File I/O");
}

TEST_F(NavigationWindowsTest, FindBoxClipboardCommandsAndAltI) {
    CTopicListFrame* list = OpenList();
    QLineEdit* find = list->Panes()->FindBox();
    QTest::keyClicks(find, "burns");
    // Cut works on the selection, so the text has to be selected first; the empty box afterwards
    // shows that it was moved and not copied.
    find->selectAll();
    Settle();
    EXPECT_TRUE(run->Frame()->RouteCommand(cmd::kCut));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("burns"));
    EXPECT_TRUE(find->text().isEmpty());
    EXPECT_TRUE(run->Frame()->RouteCommand(cmd::kPaste));
    EXPECT_EQ(find->text(), QStringLiteral("burns"));

    // With the focus in the list, the same paste command must leave the Find box alone. The
    // clipboard gets a different word first, so that a wrong paste would show in the text.
    list->Panes()->FocusList();
    Settle();
    QApplication::clipboard()->setText(QStringLiteral("other"));
    (void)run->Frame()->RouteCommand(cmd::kPaste);
    EXPECT_EQ(find->text(), QStringLiteral("burns")) << "only while the Find box has the focus";
    (void)run->Frame()->RouteCommand(cmd::kListKeyAltI);
    Settle();
    EXPECT_EQ(QApplication::focusWidget(), find);

    // The key itself, from the list: the command's alone, with no second shortcut beside it.
    static int ambiguous = 0;
    // The counter is static because Qt takes the message handler as a plain function pointer,
    // which a capturing lambda cannot become. It is reset here since a static keeps its value when
    // the test is repeated in one process.
    ambiguous = 0;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            ambiguous += text.contains(QStringLiteral("Ambiguous")) ? 1 : 0;
        });
    list->Panes()->FocusList();
    Settle();
    // Makes sure the focus is elsewhere, as otherwise the check after the key press would pass
    // without the key doing anything.
    ASSERT_NE(QApplication::focusWidget(), find);
    Press(Qt::Key_I, Qt::AltModifier);
    // The handler is global to the process, so it is put back before the checks. A failed
    // assertion inside Press returns from Press alone and still reaches this line.
    qInstallMessageHandler(previous);
    EXPECT_EQ(QApplication::focusWidget(), find);
    EXPECT_EQ(ambiguous, 0);
}

TEST_F(NavigationWindowsTest, SectionButtonsAreInTheF6CycleAndPressWithSpaceAndEnter) {
    CFullTopicFrame* acne = OpenTopic("Acne", 13);
    ASSERT_NE(acne, nullptr);
    QToolButton* hello = acne->View()->HelloButton();
    ASSERT_NE(hello, nullptr);
    // The cycle is entered from the text, so the focus is put there first. The loop below stops at
    // the button or after four presses, so a button missing from the cycle fails the test instead
    // of hanging it.
    acne->View()->TextPane()->ViewWindow()->setFocus();
    Settle();
    // F6 from the text reaches the Hello button, then the Extra button.
    for (int i = 0; i < 4 && QApplication::focusWidget() != hello; ++i) {
        Press(Qt::Key_F6);
    }
    ASSERT_EQ(QApplication::focusWidget(), hello);
    EXPECT_FALSE(hello->accessibleName().isEmpty());
    Press(Qt::Key_Space);
    QTest::qWait(300); // the button's press shows for a moment before it acts
    Settle();
    CFullTopicFrame* helloWindow = ActiveTopic();
    // The section opens in a window of its own and the Info window stays open behind it, which is
    // why the Info button can later bring back the very same window.
    ASSERT_NE(helloWindow, acne);
    EXPECT_EQ(helloWindow->windowTitle(), QStringLiteral("Acne - Hello, Doctor?"));
    // In the section's window the Info button takes the focus and Enter brings the topic back.
    QToolButton* info = helloWindow->View()->InfoButton();
    ASSERT_NE(info, nullptr);
    for (int i = 0; i < 4 && QApplication::focusWidget() != info; ++i) {
        Press(Qt::Key_F6);
    }
    ASSERT_EQ(QApplication::focusWidget(), info);
    Press(Qt::Key_Return);
    QTest::qWait(300);
    Settle();
    EXPECT_EQ(ActiveTopic(), acne);
    // Tab in the text stays the text's.
    acne->View()->TextPane()->ViewWindow()->setFocus();
    Settle();
    Press(Qt::Key_Tab);
    // This topic was opened without search terms, so there are no hits for Tab to walk; the key
    // must still not move the focus out of the text.
    EXPECT_EQ(QApplication::focusWidget(), acne->View()->TextPane()->ViewWindow());
}

TEST_F(NavigationWindowsTest, TheFindBoxAndFindNextHaveBubblesAndPromptsTogether) {
    CTopicListFrame* list = OpenList();
    ASSERT_NE(list, nullptr);
    list->Panes()->FocusList(); // with the focus in the Find box its bar shows no bubbles
    Settle();
    QLineEdit* find = list->Panes()->FindBox();
    CBubble& bubble = CBubble::Instance();
    QLabel* status = run->Frame()->MessagePane();
    QTest::mouseMove(find, find->rect().center());
    // The bubble waits for the pause and then the delay. Half a delay past the pause it must still
    // be hidden, and the status line must still show its idle text, because the two are meant to
    // appear together.
    QTest::qWait(kBubblePauseMs + kBubbleDelayMs / 2);
    EXPECT_FALSE(bubble.isVisible());
    EXPECT_EQ(status->text(), QStringLiteral("For Help, press F1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bubble.isVisible(); }, 1500));
    EXPECT_EQ(bubble.Text(), QStringLiteral("Topic to find"));
    EXPECT_EQ(status->text(), QStringLiteral("Topic to find"));
    // Below the box, centred on it.
    const QPoint below = find->mapToGlobal(QPoint(find->width() / 2, find->height()));
    EXPECT_EQ(bubble.y(), below.y());
    // One pixel of slack is allowed, because halving an odd width rounds and the centre of a QRect
    // is rounded too.
    EXPECT_LE(std::abs(bubble.geometry().center().x() - below.x()), 1);

    QToolButton* next = list->findChild<QToolButton*>("findNext");
    ASSERT_NE(next, nullptr);
    QTest::mouseMove(next, next->rect().center());
    // The condition includes the text, since the bubble may still be visible with the Find box's
    // words when the mouse reaches the button.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return bubble.isVisible() && bubble.Text() == QStringLiteral("Find Next"); }, 1000));
    EXPECT_EQ(
        status->text(),
        QStringLiteral("Find the next topic whose title begins with the text in the Find box"));
    // Shift types nothing and selects nothing, so the bubble goes because of the key press itself
    // and not because the list changed.
    QTest::keyClick(list->Panes()->ListPane(), Qt::Key_Shift);
    EXPECT_FALSE(bubble.isVisible());
}

TEST_F(NavigationWindowsTest, RepeatingAfterTheLastMatchAsksAndYesStartsAtTheTop) {
    CTopicListFrame* list = OpenList();
    QLineEdit* find = list->Panes()->FindBox();
    QTest::keyClicks(find, "co"); // typing selects Colds, the last row
    ASSERT_EQ(list->Panes()->ListPane()->CurrentRow(), 7) << "Colds, the last row";
    EXPECT_TRUE(boxes.shown.empty());
    // Find Next goes on from row 7, finds nothing below it and asks. Yes wraps to the top, where
    // the first title beginning with "co" is again row 7, so the row looks unchanged although a
    // full search was made.
    boxes.answers = {MessageResult::Yes};
    QTest::mouseClick(list->findChild<QToolButton*>("findNext"), Qt::LeftButton);
    Settle();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              "You have reached the end of the topic list.  Do you wish to continue?");
    EXPECT_EQ(list->Panes()->ListPane()->CurrentRow(), 7) << "from the top, Colds again";

    // Refreshing drops the remembered position, so the same text counts as a new search: Enter
    // finds row 7 again without reporting the end of the list.
    list->Panes()->OnCommand(cmd::kListRefresh); // F5 forgets: no question
    boxes.shown.clear();
    Key(find, Qt::Key_Return);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(NavigationWindowsTest, OpeningALineAndActivatingAnOpenOne) {
    CTopicListFrame* list = OpenList();
    list->Panes()->ListPane()->SelectRow(4); // Acne
    Settle();
    Press(Qt::Key_I, Qt::ControlModifier);
    Settle();
    CFullTopicFrame* acne = ActiveTopic();
    ASSERT_NE(acne, nullptr);
    EXPECT_EQ(acne->windowTitle(), QStringLiteral("Acne"));
    // The key may carry the kind of entry above its low 16 bits; the mask leaves the record
    // number, so 0x3000D and 13 both pass.
    EXPECT_EQ(acne->View()->TopicKey() & 0xFFFFu, 13u);
    EXPECT_EQ(run->Personal().History()->Count(), 1u) << "the shown record is in the history";

    // Minimising first makes the second opening prove two things: the existing window is found by
    // its topic, and it is restored as well as activated.
    acne->showMinimized();
    QTest::qWait(200);
    Area().setActiveSubWindow(list);
    list->Panes()->FocusList();
    Settle();
    list->Panes()->FocusList();
    Press(Qt::Key_Return); // Enter in the list opens the current row
    Settle();
    EXPECT_EQ(TopicWindowCount(), 1) << "the open window is brought back, not opened twice";
    EXPECT_EQ(ActiveTopic(), acne);
    EXPECT_FALSE(acne->isMinimized());
}

TEST(NavigationTopicKeys, TabAndShiftTabInATopicFromASearchWalkItsHits) {
    std::vector<BookTopic> topics = StandardTopics();
    std::string part = "Treatment:";
    for (int i = 0; i < 12; ++i) {
        part += " rest, water and sleep help most of all, Acne care later;";
    }
    // Replaces the last part of Acne with text long enough to wrap over many lines, with the
    // search word repeated through it. The shared fixture uses the standard topics, so this test
    // starts its own book and exits its own run.
    topics[1].lastPart = part;
    NavigationBook book(std::move(topics));
    RecordingMessageBoxes boxes;
    std::unique_ptr<ProgramRun> run = book.Start(boxes);
    ASSERT_NE(run, nullptr);
    run->Frame()->resize(1000, 700);
    auto request = std::make_unique<CTopicRequest>();
    // The upper bits hold the kind of entry and the low 16 the record, so Acne's record 13 gives
    // 0x3000D.
    request->topicKey = static_cast<std::int32_t>(0x30000 | NavigationBook::KeyOf(1));
    request->title = "Acne";
    request->searchText = "acne";
    request->wholeWord = true;
    run->Frame()->PostOpenTopic(std::move(request), kSectionInfo);
    const auto settle = [] {
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
        }
    };
    const auto Key = [&settle](QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(target, key, modifiers);
        settle();
    };
    settle();
    auto* acne = qobject_cast<CFullTopicFrame*>(run->Frame()->MdiArea()->activeSubWindow());
    ASSERT_NE(acne, nullptr);
    acne->resize(520, 300); // fewer lines shown than the text has, so the hits scroll
    settle();
    QWidget* text = acne->View()->TextPane()->ViewWindow();
    text->setFocus();
    settle();
    const CTopicTextView& view = acne->View()->TextPane()->TopicView();
    // Without more lines than fit in the window nothing would scroll, and the checks on the top
    // line would say nothing.
    ASSERT_GT(view.LineCount(), view.VisibleLines());
    // Every line that names the topic holds a hit (but the title line, which is not searched);
    // Tab visits them in order, wrapping.
    std::vector<int> hitLines;
    for (int line = 1; line < view.LineCount(); ++line) {
        const std::vector<std::uint8_t>& bytes = view.LineAt(line)->text;
        if (std::string(bytes.begin(), bytes.end()).find("Acne") != std::string::npos) {
            hitLines.push_back(line);
        }
    }
    ASSERT_GE(hitLines.size(), 3u);
    const auto topFor = [&view](int line) {
        return view.LineCount() - line < view.VisibleLines()
                   ? std::max(0, view.LineCount() - view.VisibleLines())
                   : line;
    };
    // The caret starts on the first hit, so the first Tab must reach the second. The modulo below
    // covers the wrap: with 3 hits, Tabs 1, 2 and 3 expect the hits at index 1, 2 and 0.
    acne->View()->TextPane()->TopicView().PlaceCaret(hitLines[0], 0);
    for (std::size_t i = 1; i <= hitLines.size(); ++i) {
        Key(text, Qt::Key_Tab, Qt::NoModifier);
        const int expected = hitLines[i % hitLines.size()];
        EXPECT_EQ(view.Caret().line, expected) << "Tab " << i;
        EXPECT_EQ(view.TopLine(), topFor(expected)) << "Tab " << i;
        EXPECT_EQ(QApplication::focusWidget(), text);
    }
    // The caret is back on the first hit here, so Shift+Tab has to wrap to the last one before it
    // steps back in the ordinary way.
    Key(text, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(view.Caret().line, hitLines.back());
    EXPECT_EQ(view.TopLine(), topFor(hitLines.back()));
    Key(text, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(view.Caret().line, hitLines[hitLines.size() - 2]);
    EXPECT_EQ(QApplication::focusWidget(), text);
    run->Exit();
}

TEST_F(NavigationWindowsTest, AResultForAnOpenTopicMarksItsHitsThereAndIsSavedWithIt) {
    CFullTopicFrame* acne = OpenTopic("Acne", 13);
    ASSERT_NE(acne, nullptr);
    const CTopicTextView& view = acne->View()->TextPane()->TopicView();
    ASSERT_TRUE(view.SearchTerms().empty());
    // A second topic takes the activation, so the result below has to bring the first window back
    // and not merely find it already active.
    CFullTopicFrame* other = OpenTopic("Burns", 16);
    ASSERT_NE(other, acne);

    auto result = std::make_unique<CTopicRequest>();
    result->topicKey = 13;
    result->title = "Acne";
    result->searchText = "causes";
    result->wholeWord = true;
    run->Frame()->PostOpenTopic(std::move(result), kSectionInfo);
    Settle();
    EXPECT_EQ(TopicWindowCount(), 2);
    ASSERT_EQ(ActiveTopic(), acne);
    // The open window takes over the terms from the request, both in its view, which marks them,
    // and in the request it keeps, which is what gets saved.
    ASSERT_EQ(view.SearchTerms().size(), 1u);
    EXPECT_EQ(acne->View()->Request().searchText, "causes");
    EXPECT_TRUE(acne->View()->Request().wholeWord);
    // The caret is on the first hit, the part's heading "Causes".
    const std::vector<std::uint8_t>& line = view.LineAt(view.Caret().line)->text;
    // The term was "causes" and the line reads "Causes", so the match ignores case even when whole
    // words are asked for.
    EXPECT_EQ(std::string(line.begin(), line.end()), "Causes");

    // A request without terms (a bookmark, the history) leaves the marks alone.
    OpenTopic("Acne", 13);
    EXPECT_EQ(view.SearchTerms().size(), 1u);

    // Saved with the new terms.
    ASSERT_TRUE(run->App().SetSaveDesktopFlag(true));
    run->Exit();
    // Letting go of the run keeps TearDown from exiting it a second time. The settings are then
    // read from disk through a separate ProfileFile, not from the program's own copy.
    run.reset();
    PosixFileSystem files;
    ProfileFile settings(files, book.folder.File("QUILLORY.INI"));
    bool saved = false;
    for (int d = 1; d <= 3; ++d) {
        // Two topic windows were open and the test does not rely on which section each was saved
        // in. Both values must be found in the same section, so a term from one window and a flag
        // from the other would not pass.
        saved |= settings.ReadText(DocumentSection(d), "search", "") == "causes" &&
                 settings.ReadInt(DocumentSection(d), "wholeword", 0) == 1;
    }
    EXPECT_TRUE(saved);
}

TEST_F(NavigationWindowsTest, ResultListKeepsItsSearchAndOpensHelloLinesOnce) {
    CSearchHits hits(book.Topics().size() * 3 + 9);
    // Records 10 to 21 are 12 hits, the number in the caption below. The list shows the hits
    // alone, so row 0 is record 10 and row 3 is record 13.
    for (std::int32_t r = 10; r <= 21; ++r) {
        hits.Set(r);
    }
    CTopicListFrame* result = Nav().OpenResultList(hits, "doctor", true);
    Settle();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->windowTitle(), QStringLiteral("Search Result  - 12 topics found"));
    EXPECT_EQ(result->Panes()->FindBox(), nullptr);
    EXPECT_EQ(result->findChild<QToolBar*>(), nullptr);

    CTreeView* pane = result->Panes()->ListPane();
    pane->SelectRow(3); // record 13, Acne's Info line
    Settle();
    // Whether Hello is enabled follows the kind of line selected: no on an Info line, yes on the
    // topic's Hello line one row down. The answer is an optional, and value() would throw if the
    // pane did not know the command.
    EXPECT_FALSE(result->Panes()->CommandEnabled(cmd::kHelloDoctor).value());
    result->Panes()->OnCommand(cmd::kTopicInformation);
    Settle();
    ASSERT_NE(ActiveTopic(), nullptr);
    EXPECT_EQ(ActiveTopic()->windowTitle(), QStringLiteral("Acne"));
    EXPECT_EQ(ActiveTopic()->View()->Request().searchText, "doctor");
    EXPECT_TRUE(ActiveTopic()->View()->Request().wholeWord);

    // Opening the topic made its window active, so the result list is activated again before its
    // next row is chosen.
    Area().setActiveSubWindow(result);
    pane->SelectRow(4); // record 14, Acne's Hello line
    Settle();
    EXPECT_TRUE(result->Panes()->CommandEnabled(cmd::kHelloDoctor).value());
    result->Panes()->OnCommand(cmd::kHelloDoctor);
    Settle();
    ASSERT_NE(ActiveTopic(), nullptr);
    EXPECT_EQ(ActiveTopic()->windowTitle(), QStringLiteral("Acne - Hello, Doctor?"));
    EXPECT_EQ(ActiveTopic()->View()->Section(), TopicSection::Hello);
    // The Info and the Hello section of one topic count as two windows. The same command given
    // again must find the Hello window by topic and section and leave the count at 2.
    EXPECT_EQ(TopicWindowCount(), 2);
    Area().setActiveSubWindow(result);
    result->Panes()->OnCommand(cmd::kHelloDoctor);
    Settle();
    EXPECT_EQ(TopicWindowCount(), 2) << "the Hello window is activated the second time";
    EXPECT_EQ(ActiveTopic()->windowTitle(), QStringLiteral("Acne - Hello, Doctor?"));
}

TEST_F(NavigationWindowsTest, OneHitIsOpenable) {
    CSearchHits hits(24);
    hits.Set(16);
    CTopicListFrame* result = Nav().OpenResultList(hits, "burns", false);
    Settle();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->windowTitle(), QStringLiteral("Search Result  - 1 topics found"));
    CTreeView* pane = result->Panes()->ListPane();
    // A list of one row is a boundary case: the row must already be current, as the test opens it
    // through the preview's button without selecting anything.
    ASSERT_EQ(pane->Model()->RowCount(), 1);
    EXPECT_TRUE(result->Panes()->CommandEnabled(cmd::kTopicInformation).value());
    QWidget* button = result->Panes()->PreviewPane()->Strip()->Button();
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    Settle();
    ASSERT_NE(ActiveTopic(), nullptr);
    EXPECT_EQ(ActiveTopic()->windowTitle(), QStringLiteral("Burns"));
}

// The frame's services, recording the commands posted before they go on to the frame; in slot's
// place while it lives.
class RecordingFrame final : public FrameServices {
public:
    // The reference to the real services is bound before the body replaces the pointer in the
    // slot. Taken afterwards, it would refer to this object and each forwarded call would call
    // itself without end.
    explicit RecordingFrame(FrameServices*& slot) : frame_(*slot), slot_(slot) { slot_ = this; }
    // Puts the real services back, so that nothing keeps a pointer to this object after its scope.
    // In the test that uses it this happens before TearDown exits the program.
    ~RecordingFrame() override { slot_ = &frame_; }
    // Each object owns one replacement of the slot and undoes it when destroyed; a copy would undo
    // it a second time.
    RecordingFrame(const RecordingFrame&) = delete;
    RecordingFrame& operator=(const RecordingFrame&) = delete;
    void PostOpenTopic(std::unique_ptr<CTopicRequest> request, int section) override {
        frame_.PostOpenTopic(std::move(request), section);
    }
    void PostCommand(CommandId id) override {
        // Recorded before it is passed on, so the order in the list is the order of posting even
        // if handling a command posts another.
        posted.push_back(id);
        frame_.PostCommand(id);
    }
    void CommandsChanged() override { frame_.CommandsChanged(); }
    LResult SendToMainWindow(MessageId message, WParam wParam, LParam lParam) override {
        return frame_.SendToMainWindow(message, wParam, lParam);
    }
    void PrintTopic(CTopicTextView& view, std::string_view title,
                    TopicPrintCommand command) override {
        frame_.PrintTopic(view, title, command);
    }
    std::optional<Size> ClientArea() const override { return frame_.ClientArea(); }
    bool PicturesOn() const override { return frame_.PicturesOn(); }
    void ShowStatusText(std::string_view text) override { frame_.ShowStatusText(text); }
    MessageBoxes& Boxes() override { return frame_.Boxes(); }

    std::vector<CommandId> posted;

private:
    FrameServices& frame_;
    FrameServices*& slot_;
};

TEST_F(NavigationWindowsTest, EnterAndThePictureButtonGoThroughTheMainFrame) {
    // Both post Topic Information to the main frame, which hands it to the active window.
    const RecordingFrame recording(Nav().Services().frame);
    const std::vector<CommandId>& posted = recording.posted;
    CTopicListFrame* list = OpenList();
    ASSERT_NE(list, nullptr);
    CTreeView* pane = list->Panes()->ListPane();
    // The row is looked up from the record number, so the test does not depend on where the topic
    // stands in the list.
    pane->SelectRow(pane->Model()->RowOfRecord(NavigationBook::KeyOf(2))); // Burns
    Settle();
    Key(pane->ListWidget(), Qt::Key_Return);
    // Exactly one command must have been posted: an extra one would mean that Enter also acts by a
    // second path beside the main frame.
    EXPECT_EQ(posted, std::vector<CommandId>{cmd::kTopicInformation});
    ASSERT_TRUE(QTest::qWaitFor([this] {
        return ActiveTopic() != nullptr && ActiveTopic()->windowTitle() == QStringLiteral("Burns");
    }));

    // A click on the inactive list's button activates the list, which then opens its row.
    pane->SelectRow(pane->Model()->RowOfRecord(NavigationBook::KeyOf(1))); // Acne
    Settle();
    QWidget* button = list->Panes()->PreviewPane()->Strip()->Button();
    ASSERT_NE(button, nullptr);
    // The Burns window is active at this point. The command goes to whichever window is active
    // when it is handled, so the click must first activate the list, or it would reach the topic
    // window instead.
    QTest::mouseClick(button, Qt::LeftButton);
    Settle();
    EXPECT_EQ(posted.size(), 2u);
    ASSERT_NE(ActiveTopic(), nullptr);
    EXPECT_EQ(ActiveTopic()->windowTitle(), QStringLiteral("Acne"));
    EXPECT_EQ(TopicWindowCount(), 2);
}

TEST_F(NavigationWindowsTest, NewListsCascadeAndKeepTheirBottomsOnTheArea) {
    // Each list k is 24 wider than a new window and client - 64 - 22 (k - 1) high, one step
    // down and right of the last, so every bottom stays 64 above the area's.
    const QSize area = Area().viewport()->size();
    // Two thirds of the area's width, but at least 240, plus 24. A width of 990 gives 660 + 24 =
    // 684, and below 360 the minimum of 240 takes over.
    const int wide = std::max(area.width() * 2 / 3, 240) + 24;
    std::vector<CTopicListFrame*> lists;
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        CTopicListFrame* list = OpenList();
        ASSERT_NE(list, nullptr);
        lists.push_back(list);
        const int step = 22 * (k - 1);
        // The step moves the window down and takes the same amount off its height, so the bottom
        // stays put: for k = 3, 44 + (height - 64 - 44) is height - 64.
        EXPECT_EQ(list->geometry(), QRect(step, step, wide, area.height() - 64 - step));
    }
    // New windows step on from the last one opened, whatever closed in between, and the
    // height counts on.
    lists[1]->close();
    Settle();
    CTopicListFrame* fourth = OpenList();
    ASSERT_NE(fourth, nullptr);
    // The fourth window takes step 22 * 3 = 66 although only two lists are left open; a position
    // worked out from the number of open windows would give 44.
    EXPECT_EQ(fourth->geometry(), QRect(66, 66, wide, area.height() - 64 - 66));
}

TEST_F(NavigationWindowsTest, ListPaneNeverShrinksTheListBelowItsMinimum) {
    CTopicListFrame* list = OpenList();
    CTreeView* pane = list->Panes()->ListPane();
    pane->resize(150, 80);
    Settle();
    QWidget* control = pane->ListWidget();
    ASSERT_NE(control, nullptr);
    // The frame around the list keeps a margin of 4 on each side, which would leave 142 by 72 in a
    // pane of 150 by 80. The minimum of 172 by 92 wins, so the frame is larger than the pane. At
    // 400 by 300 the margins alone decide: 392 by 292.
    EXPECT_EQ(control->parentWidget()->size(), QSize(172, 92));
    pane->resize(400, 300);
    Settle();
    EXPECT_EQ(control->parentWidget()->geometry(), QRect(4, 4, 392, 292));
}

TEST_F(NavigationWindowsTest, TopicWindowButtonsQuickFindAndSections) {
    struct Case {
        std::size_t topic;
        bool hello;
        bool extra;
    };
    // The three topics cover both sections, Extra alone and Hello alone. A button must exist
    // exactly when its section does, and the Hello command must agree with its button.
    for (const Case c : {Case{0, true, true}, Case{2, false, true}, Case{3, true, false}}) {
        SCOPED_TRACE(book.Topics()[c.topic].title);
        CFullTopicFrame* frame =
            OpenTopic(book.Topics()[c.topic].title, 0x30000 | NavigationBook::KeyOf(c.topic));
        ASSERT_NE(frame, nullptr);
        CTopicViewWnd* view = frame->View();
        EXPECT_EQ(view->HelloButton() != nullptr, c.hello);
        EXPECT_EQ(view->ExtraButton() != nullptr, c.extra);
        EXPECT_EQ(view->CommandEnabled(cmd::kHelloDoctor), c.hello);
        ASSERT_NE(view->QuickFind(), nullptr);
        ASSERT_EQ(view->QuickFind()->count(), 3);
        EXPECT_EQ(view->QuickFind()->item(0)->text(), QStringLiteral("Introduction"));
        EXPECT_EQ(view->QuickFind()->item(2)->text(), QStringLiteral("Treatment"));
        // An Info window has no button leading to itself; the button appears in the windows of the
        // other sections.
        EXPECT_EQ(view->InfoButton(), nullptr);
    }

    CFullTopicFrame* four = OpenTopic("Advisors", 4);
    ASSERT_NE(four, nullptr);
    EXPECT_EQ(four->View()->QuickFind(), nullptr) << "topic key 4 has no Quick Find";
    // Without the Quick Find list the text still leaves a strip of 80 beside it.
    EXPECT_EQ(four->View()->TextPane()->width(), four->View()->width() - 80);
}

TEST(NavigationQuickFind, ScrollsSidewaysOverFourFifthsOfItsWidestEntry) {
    std::vector<BookTopic> topics = StandardTopics();
    // The last part's opening words are its Quick Find entry, so a long line makes that entry
    // wider than the list. Acne keeps its short entries and serves as the case without scrolling.
    topics[0].lastPart = "Treatment at home with rest, plenty of fluids and a warm quiet room";
    NavigationBook book(std::move(topics));
    RecordingMessageBoxes boxes;
    std::unique_ptr<ProgramRun> run = book.Start(boxes);
    ASSERT_NE(run, nullptr);
    run->Frame()->resize(1000, 700);
    struct Case {
        std::size_t topic;
        bool scrolls;
    };
    for (const Case c : {Case{0, true}, Case{1, false}}) {
        const BookTopic& topic = book.Topics()[c.topic];
        SCOPED_TRACE(topic.title);
        auto request = std::make_unique<CTopicRequest>();
        request->topicKey = static_cast<std::int32_t>(0x30000 | NavigationBook::KeyOf(c.topic));
        request->title = topic.title;
        run->Frame()->PostOpenTopic(std::move(request), kSectionInfo);
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
        }
        auto* frame = qobject_cast<CFullTopicFrame*>(run->Frame()->MdiArea()->activeSubWindow());
        ASSERT_NE(frame, nullptr);
        QListWidget* quick = frame->View()->QuickFind();
        ASSERT_NE(quick, nullptr);
        QScrollBar* bar = quick->horizontalScrollBar();
        if (!c.scrolls) {
            EXPECT_EQ(bar->maximum(), 0);
            continue;
        }
        const int widest =
            quick->fontMetrics().horizontalAdvance(quick->item(quick->count() - 1)->text());
        ASSERT_GT(widest, quick->viewport()->width());
        // The range covers four fifths of the widest entry, less what is already visible: an entry
        // 400 wide in a viewport of 150 scrolls by 320 - 150 = 170.
        EXPECT_EQ(bar->maximum(), widest * 4 / 5 - quick->viewport()->width());
        EXPECT_FALSE(bar->isHidden());
        // Dragging to the end moves the entries by the whole range.
        const int left = quick->visualItemRect(quick->item(quick->count() - 1)).left();
        bar->setValue(bar->maximum());
        EXPECT_EQ(quick->visualItemRect(quick->item(quick->count() - 1)).left(),
                  left - bar->maximum());
    }
    run->Exit();
}

TEST_F(NavigationWindowsTest, QuickFindMovesTheTextAndTheInfoButtonGoesBack) {
    CFullTopicFrame* info = OpenTopic("Acne", 0x30000 | NavigationBook::KeyOf(1));
    ASSERT_NE(info, nullptr);
    QListWidget* quick = info->View()->QuickFind();
    ASSERT_NE(quick, nullptr);
    // The click goes to the viewport, because that is the widget in a Qt item view that receives
    // the mouse and whose coordinates visualItemRect uses.
    QTest::mouseClick(quick->viewport(), Qt::LeftButton, {},
                      quick->visualItemRect(quick->item(2)).center());
    Settle();
    EXPECT_EQ(quick->currentRow(), 2);
    EXPECT_EQ(QApplication::focusWidget(), info->View()->TextPane()->ViewWindow());

    QTest::mouseClick(info->View()->ExtraButton(), Qt::LeftButton);
    Settle();
    CFullTopicFrame* extra = ActiveTopic();
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->windowTitle(), QStringLiteral("Acne - Extra! Extra!"));
    ASSERT_NE(extra->View()->InfoButton(), nullptr);
    QTest::mouseClick(extra->View()->InfoButton(), Qt::LeftButton);
    Settle();
    EXPECT_EQ(ActiveTopic(), info) << "the Info window is activated";
    // Only the Info window is left: the Extra window closes when its Info button is used, unlike
    // the Info window, which stayed open when Extra was opened from it.
    EXPECT_EQ(TopicWindowCount(), 1) << "and the Extra window closed itself";
}

TEST_F(NavigationWindowsTest, PreviewShowsTopicsMarksAndUnknownEntries) {
    CTopicListFrame* list = OpenList();
    CPreviewVw* preview = list->Panes()->PreviewPane();
    list->Panes()->ListPane()->SelectRow(4); // Acne
    Settle();
    EXPECT_FALSE(preview->PaneA()->isHidden());
    // A topic is previewed in pane A and front matter in pane B, and the two take turns: selecting
    // another kind of row hides one and shows the other.
    EXPECT_NE(preview->PaneA()->View().RawText().find("Preview of Acne"), std::string::npos);
    EXPECT_FALSE(preview->Strip()->BookmarkMark());

    list->Panes()->OnCommand(cmd::kBookmark);
    Settle();
    // The mark must appear without a new selection, so the strip has to be updated by the command
    // itself.
    EXPECT_TRUE(preview->Strip()->BookmarkMark());
    EXPECT_EQ(run->Settings().ReadText("Bookmarks", "number"), "1") << "stored at once";

    list->Panes()->ListPane()->SelectRow(0); // Credits, front matter
    Settle();
    EXPECT_TRUE(preview->PaneA()->isHidden());
    EXPECT_FALSE(preview->PaneB()->isHidden());
}

TEST_F(NavigationWindowsTest, ANoteMadeInATopicWindowMarksTheListsPreview) {
    CTopicListFrame* list = OpenList();
    CPreviewVw* preview = list->Panes()->PreviewPane();
    list->Panes()->ListPane()->SelectRow(4); // Acne
    list->Panes()->OnCommand(cmd::kBookmark);
    Settle();
    // Both marks are checked beforehand, so that the notes mark seen later can have come only from
    // the note made in the topic window, and the bookmark mark is known to have been there to
    // keep.
    ASSERT_TRUE(preview->Strip()->BookmarkMark());
    ASSERT_FALSE(preview->Strip()->NotesMark());

    CFullTopicFrame* acne = OpenTopic("Acne", 0x3000D);
    ASSERT_NE(acne, nullptr);
    // The timer has to be set before the command is given: the note dialog is modal and OnCommand
    // does not return until it closes. The timer fires inside the dialog's own event loop, fills
    // in the text and presses OK.
    QTimer::singleShot(0, [] {
        if (auto* note = qobject_cast<CNoteDlg*>(QApplication::activeModalWidget())) {
            note->Edit()->setPlainText(QStringLiteral("Ask"));
            note->OkButton()->click();
        }
    });
    ASSERT_TRUE(acne->OnCommand(cmd::kNote));
    Settle();
    EXPECT_TRUE(preview->Strip()->NotesMark()) << "the notes-changed broadcast reached the list";
    EXPECT_TRUE(preview->Strip()->BookmarkMark());
}

TEST(NavigationPreviewUnknown, KindNineSaysSo) {
    // Record 7's entry becomes kind 9.
    NavigationBook book(StandardTopics(), {{7, chapter::Make(0x90007, 1, 1, true)}});
    RecordingMessageBoxes boxes;
    auto run = book.Start(boxes);
    ASSERT_NE(run, nullptr);
    CTopicListFrame* list = CNavigationWindows::Of(run->Frame())->OpenTopicList();
    ASSERT_NE(list, nullptr);
    list->Panes()->ListPane()->SelectRow(2);
    QApplication::processEvents();
    EXPECT_TRUE(list->Panes()->PreviewPane()->ShowsUnknown());
    run->Exit();
}

TEST_F(NavigationWindowsTest, PreviewingLeavesUserDatUntouched) {
    // A topic with a note and a highlight, made through its window and closed again.
    CFullTopicFrame* acne = OpenTopic("Acne", 0x30000 | NavigationBook::KeyOf(1));
    ASSERT_NE(acne, nullptr);
    CTopicTextView& view = acne->View()->TextPane()->TopicView();
    view.MarkSelection({1, 0}, {1, 4});
    ASSERT_TRUE(acne->View()->OnCommand(cmd::kHighlighter));
    // The window is closed before the file is read, so that anything written on closing is already
    // in the bytes compared later.
    acne->close();
    Settle();
    const std::string path = run->Personal().StorePath();
    const auto before = book.folder.Read("USER.DAT");
    // Guards the comparison at the end: if nothing had been stored, two empty reads would be equal
    // and prove nothing.
    ASSERT_FALSE(before.empty());

    CTopicListFrame* list = OpenList();
    // Covers the rows from front matter to the last topic, so each kind of preview in this book is
    // shown once. The file must then be the same byte for byte, which also rules out a rewrite
    // with changed contents.
    for (int row = 0; row < 8; ++row) {
        list->Panes()->ListPane()->SelectRow(row);
        Settle();
    }
    list->close();
    Settle();
    EXPECT_EQ(book.folder.Read("USER.DAT"), before);
    (void)path;
}

TEST(NavigationDesktop, RestoredTopicWindowsSettleWithoutPassingTheFocusAround) {
    for (const int windows : {2, 3}) {
        SCOPED_TRACE(windows);
        NavigationBook book;
        // A saved desktop written by hand, with each window 30 right of and 20 below the one
        // before, so that they overlap. Each DOCUMENT section holds the record its window shows,
        // 13 for the first and 16 for the second.
        std::string ini = "[OPTIONS]\nsave=1\n[DESKTOP]\ncount=" + std::to_string(windows) + "\n";
        for (int n = 1; n <= windows; ++n) {
            const std::string k = std::to_string(n);
            ini += "doctype" + k + "=2\nleft" + k + "=" + std::to_string(30 * n) + "\ntop" + k +
                   "=" + std::to_string(20 * n) + "\nright" + k + "=500\nbottom" + k +
                   "=400\nstate" + k + "=5\n";
        }
        for (int n = 1; n <= windows; ++n) {
            ini += "[DOCUMENT" + std::to_string(n) +
                   "]\ndata=" + std::to_string(NavigationBook::KeyOf(static_cast<std::size_t>(n))) +
                   "\n";
        }
        book.folder.Write("QUILLORY.INI", ini);
        int focusChanges = 0;
        // Connected before the start, so that the focus changes made while the windows are being
        // restored are counted too.
        const QMetaObject::Connection counting = QObject::connect(
            qApp, &QApplication::focusChanged, [&focusChanges] { ++focusChanges; });
        RecordingMessageBoxes boxes;
        auto run = book.Start(boxes, true);
        ASSERT_NE(run, nullptr);
        QTest::qWait(300);
        // The count after the first wait is kept and compared after a second one with no input. A
        // difference would mean that windows go on handing the focus to each other.
        const int settled = focusChanges;
        QTest::qWait(300);
        // The application object outlives this round of the loop and the counter does not, so the
        // connection is cut while the counter still exists.
        QObject::disconnect(counting);
        // For two windows at most 3 changes are accepted, for three windows 4.
        EXPECT_LE(settled, windows + 1) << "at most one focus change per window, and the frame's";
        EXPECT_EQ(focusChanges, settled) << "the focus still moves while nobody does anything";
        // Entry 1, the newest window at exit, comes back last and keeps the focus.
        auto* active = qobject_cast<CFullTopicFrame*>(run->Frame()->MdiArea()->activeSubWindow());
        ASSERT_NE(active, nullptr);
        EXPECT_EQ(active->View()->TopicKey(), NavigationBook::KeyOf(1));
        EXPECT_EQ(QApplication::focusWidget(), active->View()->TextPane()->ViewWindow());
        run->Exit();
    }
}

TEST(NavigationDesktop, TheTopicTheWelcomeWindowOpensEndsTheStartOnTop) {
    // A fresh start (a new topic list after the welcome window) and a saved desktop of one
    // topic window: either way the topic chosen with Goto Topic is the active window.
    for (const std::string& desktop :
         {std::string(), std::string("[DESKTOP]\ncount=1\ndoctype1=2\nleft1=10\n"
                                     "top1=10\nright1=500\nbottom1=400\nstate1=5\n"
                                     "[DOCUMENT1]\ndata=16\n")}) {
        SCOPED_TRACE(desktop.empty() ? "fresh start" : "saved desktop");
        NavigationBook book;
        // Each tip points to record 13, so Goto Topic leads to Acne whichever tip the welcome
        // window picks.
        std::vector<TipSource> tips(kTipEntryCount, TipSource{13, "Spots come and go."});
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // on disk before the program starts.
        std::ofstream(book.folder.File("TIPS.TXT"))
            << FormatTipsFile("Choose Goto Topic to read more about %s.", tips);
        book.folder.Write("QUILLORY.INI", "[OPTIONS]\nsave=1\nwelcome=1\n" + desktop);
        RecordingMessageBoxes boxes;
        CHelpBook help;
        ProgramRun run(book.Paths(), boxes);
        run.SetHelp(&help);
        std::uint64_t now = 0;
        // Each reading of the clock moves it on by the splash screen's minimum time, so the start
        // does not really have to wait for it.
        run.SetStartupClock([&now] { return now += ProgramRun::kSplashMinimumMs; });
        run.SetWindowModule(InstallNavigationWindows);
        ASSERT_TRUE(run.Start());
        // The dialogs go in between Start and DeferredStartup, because the welcome window comes up
        // in the latter. The returned object is kept until the end of the round.
        const auto dialogs =
            InstallShellDialogs(run, help, boxes, book.folder.File("QUILLORY.INI"));
        bool seen = false;
        auto* poll = new QTimer;
        // The welcome window is modal and holds up DeferredStartup, so the click has to come from
        // a timer running in the dialog's event loop. The timer looks every 10 ms until the window
        // is there.
        QObject::connect(poll, &QTimer::timeout, [poll, &seen] {
            if (auto* welcome = qobject_cast<CWelcomeDlg*>(QApplication::activeModalWidget())) {
                // Stopped before the click, so that it cannot fire again for a window that is
                // closing. It is deleted later because its own signal is still being delivered.
                poll->stop();
                poll->deleteLater();
                seen = true;
                QTest::mouseClick(welcome->findChild<QPushButton*>("gotoTopic"), Qt::LeftButton);
            }
        });
        poll->start(10);
        run.DeferredStartup();
        run.Frame()->activateWindow(); // the splash had the activation last
        (void)QTest::qWaitForWindowActive(run.Frame());
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents();
        }
        ASSERT_TRUE(seen);
        QMdiArea* area = run.Frame()->MdiArea();
        // Two windows either way: the new list and Acne after a fresh start, or the restored
        // window and Acne with the saved desktop.
        EXPECT_EQ(area->subWindowList().size(), 2);
        auto* active = qobject_cast<CFullTopicFrame*>(area->activeSubWindow());
        ASSERT_NE(active, nullptr);
        EXPECT_EQ(active->windowTitle(), QStringLiteral("Acne"));
        // In stacking order the last window is the topmost, so this checks that the active window
        // is also the one in front.
        EXPECT_EQ(area->subWindowList(QMdiArea::StackingOrder).back(), active);
        EXPECT_EQ(QApplication::focusWidget(), active->View()->TextPane()->ViewWindow());
        run.Exit();
        help.Close();
    }
}

TEST(NavigationDesktop, WindowsComeBackWithTheirCaptionAndTheirOwnSearch) {
    NavigationBook book;
    RecordingMessageBoxes boxes;
    {
        auto run = book.Start(boxes);
        ASSERT_NE(run, nullptr);
        ASSERT_TRUE(run->App().SetSaveDesktopFlag(true));
        CNavigationWindows& navigation = *CNavigationWindows::Of(run->Frame());
        ASSERT_NE(navigation.OpenTopicList(), nullptr);
        CSearchHits hits(24);
        // Record 14 is Acne's Hello line. Topic Information opens the section its line stands for,
        // here Hello, as the restored caption below confirms.
        hits.Set(14);
        CTopicListFrame* result = navigation.OpenResultList(hits, "doctor", true);
        ASSERT_NE(result, nullptr);
        result->Panes()->OnCommand(cmd::kTopicInformation);
        QApplication::processEvents();
        QApplication::processEvents();
        // The desktop is written on exit, so the run is ended before the settings are read; the
        // block then destroys it before the second start on the same folder.
        run->Exit();
    }
    PosixFileSystem files;
    ProfileFile settings(files, book.folder.File("QUILLORY.INI"));
    bool wholeWordSaved = false;
    for (int d = 1; d <= 3; ++d) {
        // Three windows were open at exit and the test does not rely on their order, so three
        // sections are looked through.
        wholeWordSaved |= settings.ReadInt(DocumentSection(d), "wholeword", 0) == 1;
    }
    EXPECT_TRUE(wholeWordSaved);

    auto run = book.Start(boxes, true);
    ASSERT_NE(run, nullptr);
    QStringList titles;
    CFullTopicFrame* hello = nullptr;
    for (QMdiSubWindow* window : run->Frame()->MdiArea()->subWindowList()) {
        titles << window->windowTitle();
        hello = hello ? hello : qobject_cast<CFullTopicFrame*>(window);
    }
    // Sorted because the order of the subwindows is not part of what is tested; the comparison
    // still fails on a missing or an extra window.
    titles.sort();
    EXPECT_EQ(titles, QStringList({"Acne - Hello, Doctor?", "List of Topics"}))
        << "a restored section has the caption of an opened one; no search result comes back";
    ASSERT_NE(hello, nullptr);
    EXPECT_EQ(hello->View()->Request().searchText, "doctor");
    EXPECT_TRUE(hello->View()->Request().wholeWord);

    auto again = std::make_unique<CTopicRequest>();
    again->topicKey = 0x3000D;
    again->title = "Acne";
    // The request names the topic by its Info record, 13, with the section given apart, while the
    // restored window was first opened from record 14. Both must be taken as the same window, or a
    // second one would open.
    run->Frame()->PostOpenTopic(std::move(again), kSectionHello);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(run->Frame()->MdiArea()->subWindowList().size(), 2) << "activated, not reopened";
    EXPECT_EQ(run->Frame()->MdiArea()->activeSubWindow(), hello);
    run->Exit();
}

} // namespace
} // namespace qvr::test
