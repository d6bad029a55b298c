// Finding in the running program, offscreen, with real keys and clicks: the find bar of a topic
// window, F3 from inside it, a search result's preview with the sentences around its hits, and
// the Yes of "Did you mean".

#include "navigation/ui/NavigationFrames.h"
#include "navigation/ui/PreviewVw.h"
#include "navigation/ui/TopicFindBar.h"
#include "navigation/ui/TopicListPanes.h"
#include "navigation/ui/TopicViewWnd.h"
#include "shell/CommandIds.h"
#include "tests/gui/SearchCommandFixture.h"
#include "textengine/ui/TextPane.h"
#include "textengine/ui/TextViewWidget.h"

#include <QLabel>
#include <QMdiSubWindow>
#include <QToolButton>

namespace qvr::test {
namespace {

// Drives a running frame through input events and compares what its windows show before and after.
// Two tests open a topic through OpenTopic, which posts a request and lets the event queue run
// before taking the active window; the other two go through Search, with a lambda that types into
// the dialog, and then read the list window that became active. Windows are looked up again after
// each such step, and a failed lookup ends the test before the pointer is used. Message boxes are
// answered from a list filled beforehand.
class FindingTest : public SearchCommandTest {
protected:
    // processEvents handles what is pending and does not wait, so a single pass could leave work
    // that its own handlers queued. Repeating it gives such follow-up work a turn before the
    // checks; anything on a longer timer is still not reached.
    static void Settle() {
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
        }
    }
    // The main frame's open-topic step for topic i of the book, with a search of its own.
    CFullTopicFrame* OpenTopic(std::size_t i, std::string search) {
        auto request = std::make_unique<CTopicRequest>();
        request->topicKey = static_cast<std::int32_t>(NavigationBook::KeyOf(i));
        request->title = book.Topics()[i].title;
        request->searchText = std::move(search);
        run->Frame()->PostOpenTopic(std::move(request), 0);
        Settle();
        // Null when no window is active or the active one is of another kind, so callers assert on
        // the result first.
        return qobject_cast<CFullTopicFrame*>(Area().activeSubWindow());
    }
};

// Abscess: line 0 its title, then "About Abscess in general.", "What causes Abscess.", "How to
// treat Abscess." among the parts' names.
TEST_F(FindingTest, FindBarMarksStepsAndGivesTheWindowsSearchBack) {
    CFullTopicFrame* topic = OpenTopic(0, "causes");
    ASSERT_NE(topic, nullptr);
    CTopicViewWnd* view = topic->View();
    CTopicTextView& text = view->TextPane()->TopicView();
    // The baseline for the comparison after Escape. It must not be empty, or that comparison could
    // pass with nothing marked at all.
    const std::vector<CharRange> ownHits = text.CollectRanges(4);
    ASSERT_FALSE(ownHits.empty());
    const int fullHeight = view->TextPane()->height();
    QWidget* textWindow = view->TextPane()->ViewWindow();
    textWindow->setFocus();
    Settle();

    QTest::keyClick(textWindow, Qt::Key_F, Qt::ControlModifier);
    Settle();
    CTopicFindBar* bar = view->FindBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), bar->Edit());
    EXPECT_EQ(bar->Edit()->accessibleName(), QStringLiteral("Find in topic"));
    EXPECT_LE(view->TextPane()->geometry().bottom(), bar->geometry().top())
        << "the window is laid out above the bar";
    EXPECT_LT(view->TextPane()->height(), fullHeight);

    QTest::keyClicks(bar->Edit(), "absc");
    EXPECT_EQ(bar->Count()->text(), QStringLiteral("1 of 3"));
    // Still one term: the bar's text takes the place of "causes" instead of joining it.
    ASSERT_EQ(text.SearchTerms().size(), 1u);
    EXPECT_EQ(text.SearchTerms()[0].text, "absc");
    const int firstLine = text.Caret().line;
    EXPECT_GT(firstLine, 0);
    QTest::keyClick(bar->Edit(), Qt::Key_Return);
    EXPECT_EQ(bar->Count()->text(), QStringLiteral("2 of 3"));
    EXPECT_GT(text.Caret().line, firstLine);
    QTest::keyClick(bar->Edit(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(bar->Count()->text(), QStringLiteral("1 of 3"));
    EXPECT_EQ(text.Caret().line, firstLine);
    // Stepping back from the first match wraps round to the last, 1 to 3.
    QTest::mouseClick(bar->PreviousButton(), Qt::LeftButton);
    EXPECT_EQ(bar->Count()->text(), QStringLiteral("3 of 3"));

    // Aims six pixels from the left edge at mid-height, not at the widget's centre, where
    // mouseClick goes by default. With whole words asked for, "absc" no longer matches, being only
    // the start of "Abscess".
    QTest::mouseClick(bar->WholeWord(), Qt::LeftButton, {},
                      QPoint(6, bar->WholeWord()->height() / 2));
    EXPECT_EQ(bar->Count()->text(), QStringLiteral("No matches"));
    // The focus starts from the field again, so the last check shows Escape handing it to the text
    // window.
    bar->Edit()->setFocus();

    QTest::keyClick(bar->Edit(), Qt::Key_Escape);
    Settle();
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(text.CollectRanges(4), ownHits);
    ASSERT_EQ(text.SearchTerms().size(), 1u);
    EXPECT_EQ(text.SearchTerms()[0].text, "causes");
    EXPECT_EQ(view->TextPane()->height(), fullHeight);
    EXPECT_EQ(QApplication::focusWidget(), textWindow);
}

TEST_F(FindingTest, F3FromTheFindBarOpensTheSearchDialog) {
    CFullTopicFrame* topic = OpenTopic(1, "");
    ASSERT_NE(topic, nullptr);
    ASSERT_TRUE(run->Frame()->RouteCommand(cmd::kFindInTopic));
    Settle();
    CTopicFindBar* bar = topic->View()->FindBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), bar->Edit());
    searchDialogSeen = false;
    // Set before F3 is pressed, because the handler has to be in place when the dialog opens.
    command->OnSearchDialog([this](CSearchDlg& dialog) {
        searchDialogSeen = true;
        // The Escape is queued, so it arrives once events are processed again after this handler
        // has returned. With the dialog as the timer's context, the call is dropped if the dialog
        // is destroyed first, and the captured reference is not used after its end.
        QTimer::singleShot(0, &dialog, [&dialog] { QTest::keyClick(&dialog, Qt::Key_Escape); });
    });
    QTest::keyClick(bar->Edit(), Qt::Key_F3);
    Settle();
    EXPECT_TRUE(searchDialogSeen);
    EXPECT_TRUE(bar->isVisible()) << "the bar stays for the reader to go on";
}

// The result rows of "doctor" are "Hello, Doctor?" sections: "Hello, Doctor?" and then "See a
// doctor when" and seventy x's, which wrap to a line of their own.
TEST_F(FindingTest, AResultRowsPreviewShowsTheSentencesAroundItsHits) {
    Search([](CSearchDlg& dialog) { TypeAndEnter(dialog, "doctor"); });
    auto* list = qobject_cast<CTopicListFrame*>(Area().activeSubWindow());
    ASSERT_NE(list, nullptr);
    const CTextView& pane = list->Panes()->PreviewPane()->PaneA()->View();
    // Guards the LineAt calls below. Three lines are one for the first sentence and at least two
    // for the second, whose x's wrap.
    ASSERT_GE(pane.LineCount(), 3);
    std::string first(pane.LineAt(0)->text.begin(), pane.LineAt(0)->text.end());
    EXPECT_EQ(first, "Hello, Doctor?");
    std::string marked;
    // Draws one character per column, a caret where the background has the tested bit. "Hello, "
    // gives seven dots, "Doctor" six carets and "?" a last dot, so the capital D is marked
    // although the query was in lower case.
    for (int c = 0; c < pane.LineAt(0)->Length(); ++c) {
        marked.push_back(
            (pane.DecodeBackground(pane.LineAt(0)->words[static_cast<std::size_t>(c)]) & 4) != 0
                ? '^'
                : '.');
    }
    EXPECT_EQ(marked, ".......^^^^^^.");
    std::string second(pane.LineAt(1)->text.begin(), pane.LineAt(1)->text.end());
    // rfind from position 0 can match only at the start, so this tests a prefix and leaves the
    // rest of the line open.
    EXPECT_EQ(second.rfind("See a doctor when", 0), 0u) << second;
}

TEST_F(FindingTest, DidYouMeanYesSearchesForTheWordAndKeepsItInTheHistory) {
    boxes.answers = {MessageResult::Yes};
    Search([](CSearchDlg& dialog) { TypeAndEnter(dialog, "docter"); });
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "No entries found for: docter\rDid you mean: doctor?");
    EXPECT_EQ(boxes.shown[0].buttons, MessageButtons::YesNo);
    auto* list = qobject_cast<CTopicListFrame*>(Area().activeSubWindow());
    ASSERT_NE(list, nullptr);
    // The expected number is counted for "doctor", so the list has to come from the suggested word
    // and not from the one typed.
    EXPECT_EQ(list->windowTitle().toStdString(),
              "Search Result  - " + std::to_string(EngineCount("doctor", WordRule::Anywhere)) +
                  " topics found");
    EXPECT_EQ(run->App().GetLastSearch().query, "doctor");
    // The suggested word stands ahead of the mistyped one, and both are kept.
    EXPECT_EQ(Setting("Search 1.0"), "doctor");
    EXPECT_EQ(Setting("Search 1.1"), "docter");

    // Emptied so that the size check counts only the next search's box; the window count is
    // likewise taken before that search.
    boxes.shown.clear();
    boxes.answers = {MessageResult::No};
    const int windows = WindowCount();
    Search([](CSearchDlg& dialog) { TypeAndEnter(dialog, "docter"); });
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(WindowCount(), windows) << "No: nothing more";
    boxes.shown.clear();
    Search([](CSearchDlg& dialog) { TypeAndEnter(dialog, "sore docter"); });
    ASSERT_EQ(boxes.shown.size(), 1u);
    // The text ends after the query: two words get no suggestion, even though "docter" alone did.
    EXPECT_EQ(boxes.shown[0].text, "No entries found for: sore docter") << "a phrase";
}

} // namespace
} // namespace qvr::test
