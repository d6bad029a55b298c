// The Search command in the running program, offscreen: the Search dialog typed into with real
// keys, the Searching dialog cancelled with a real click or key while it runs, the messages
// and the search-result list, and the history in the settings file.

#include "search/ui/SearchCommandUi.h"
#include "search/ui/SearchStartup.h"

#include "navigation/ui/NavigationFrames.h"
#include "navigation/ui/TreeView.h"
#include "platform/posix/PosixFileSystem.h"
#include "platform/posix/PosixFolders.h"
#include "platform/posix/PosixSystemInfo.h"
#include "search/SearchDialog.h"
#include "search/SearchEngine.h"
#include "search/ui/SearchDlg.h"
#include "search/ui/SearchProgressDlg.h"
#include "shell/CommandIds.h"
#include "tests/gui/NavigationBook.h"
#include "tests/gui/SearchCommandFixture.h"
#include "tests/gui/SyntheticBook.h"
#include "tests/support/TempFolder.h"
#include "tools/qvrbook/Commands.h"

#include "shell/ui/ToolBarEx.h"
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>

namespace qvr::test {
namespace {

// Each step enters something the dialog must refuse, then looks at the message, the beeps and the
// focus while the dialog is still open.
TEST_F(SearchCommandTest, ValidationKeepsTheDialogOpenWithTheFocusOnTheFieldToCorrect) {
    struct Step {
        const char* label;
        QString text;
        // Up to three object names of check boxes. Unused places are null and are skipped in the
        // loop.
        const char* uncheck[3]; // areas clicked off before Enter
        std::string_view message;
        // The number of the control that must have the focus after the message, as
        // dialog.Control() takes it.
        int focus;
        int beeps;
    };
    const Step steps[] = {
        {"empty", "", {}, kEnterTextMessage, searchdlg::kQuery, 1},
        {"two characters", "ab", {}, kTooShortMessage, searchdlg::kQuery, 0},
        {"no area",
         "abc",
         {"topics", "hello", "extra"},
         kSelectAreasMessage,
         searchdlg::kForeword,
         0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        // All steps share one fixture, so the messages and beeps of the step before are cleared
        // first.
        boxes.shown.clear();
        boxes.beeps = 0;
        bool stillOpen = false;
        QWidget* focus = nullptr;
        QWidget* expected = nullptr;
        // The references captured here stay valid because the action runs while Search() is still
        // waiting for the modal dialog. What the test wants to know is copied out in there, as the
        // dialog does not outlast the call.
        Search([&](CSearchDlg& dialog) {
            for (const char* name : step.uncheck) {
                if (name != nullptr) {
                    Tick(dialog, name);
                }
            }
            TypeAndEnter(dialog, step.text);
            stillOpen = dialog.isVisible();
            focus = dialog.focusWidget();
            expected = dialog.Control(step.focus);
            // A refused entry leaves the modal dialog open, so it has to be closed here before
            // Search() can return.
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        ASSERT_TRUE(searchDialogSeen);
        EXPECT_TRUE(stillOpen);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, step.message);
        EXPECT_EQ(boxes.shown[0].icon, MessageIcon::Error);
        EXPECT_EQ(boxes.beeps, step.beeps);
        ASSERT_NE(expected, nullptr);
        // The query control is a combo box with a line edit inside, so a focus on a child of the
        // expected control counts as well.
        EXPECT_TRUE(focus == expected || expected->isAncestorOf(focus));
    }
}

TEST_F(SearchCommandTest, ThreeCharactersSearchAndNothingFoundKeepsTheLastSearch) {
    // Both values differ from what the search below would store, so an overwritten last search
    // would show.
    run->App().SetLastSearch("earlier", true);
    const int windows = WindowCount();
    Search([](CSearchDlg& dialog) { TypeAndEnter(dialog, "zqx"); });
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "No entries found for: zqx");
    EXPECT_EQ(boxes.shown[0].icon, MessageIcon::Warning);
    EXPECT_EQ(WindowCount(), windows);
    EXPECT_EQ(run->App().GetLastSearch().query, "earlier");
    EXPECT_TRUE(run->App().GetLastSearch().wholeWord);
    // The text goes into the history although nothing was found; only the last search stays as it
    // was.
    EXPECT_EQ(Setting("Search 1.0"), "zqx");
}

TEST_F(SearchCommandTest, TheResultListHasOneLinePerHitAndTheSearchBecomesTheLastOne) {
    // The expected number comes from the engine itself, without any dialog. It is asked for
    // "doctor" while the dialog is given "Doctor", so the counts agree only if case does not
    // matter.
    const std::uint32_t expected = EngineCount("doctor", WordRule::WholeWord);
    ASSERT_GT(expected, 1u);
    // Through the toolbar's third button this time.
    QToolButton* button = nullptr;
    for (QToolButton* b : run->Frame()->ToolBar()->findChildren<QToolButton*>()) {
        // The button is recognised by its action and not by its position. It stays null when no
        // button carries the Search action.
        button = b->defaultAction() == run->Frame()->Action(cmd::kSearch) ? b : button;
    }
    ASSERT_NE(button, nullptr);
    // Search() would press F3, so the hook is set by hand here. The zero timer delays the typing
    // until the dialog's own event loop runs.
    command->OnSearchDialog([](CSearchDlg& dialog) {
        QTimer::singleShot(0, &dialog, [&dialog] {
            Tick(dialog, "wholeWord");
            TypeAndEnter(dialog, "Doctor");
        });
    });
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(boxes.shown.empty());
    auto* list = qobject_cast<CTopicListFrame*>(Area().activeSubWindow());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle().toStdString(),
              "Search Result  - " + std::to_string(expected) + " topics found");
    EXPECT_EQ(list->Panes()->ListPane()->Model()->RowCount(), static_cast<int>(expected));
    EXPECT_EQ(run->App().GetLastSearch().query, "Doctor");
    EXPECT_TRUE(run->App().GetLastSearch().wholeWord);
}

// The rows of a result list leave F3 to the main window (the list control once passed keys it
// did not use back and forth between its frame and its rows until the stack ran out).
TEST_F(SearchCommandTest, F3FromTheRowsOfAResultListSearchesAgain) {
    Search([](CSearchDlg& dialog) { TypeAndEnter(dialog, "doctor"); });
    auto* list = qobject_cast<CTopicListFrame*>(Area().activeSubWindow());
    ASSERT_NE(list, nullptr);
    run->Frame()->activateWindow();
    (void)QTest::qWaitForWindowActive(run->Frame());
    QWidget* rows = nullptr;
    // Takes the last descendant that accepts the focus; widgets that refuse it could not be where
    // a user's key arrives.
    for (QWidget* w : list->Panes()->ListPane()->findChildren<QWidget*>()) {
        rows = w->focusPolicy() != Qt::NoFocus ? w : rows;
    }
    ASSERT_NE(rows, nullptr);
    rows->setFocus();
    // The first search left this true, so without the reset the check at the end would prove
    // nothing.
    searchDialogSeen = false;
    // Replaces the hook that Search() installed, which would type "doctor" again. This one just
    // closes the dialog.
    command->OnSearchDialog([this](CSearchDlg& dialog) {
        searchDialogSeen = true;
        QTimer::singleShot(0, &dialog, [&dialog] { QTest::keyClick(&dialog, Qt::Key_Escape); });
    });
    QTest::keyClick(rows, Qt::Key_F3);
    EXPECT_TRUE(searchDialogSeen);
}

TEST_F(SearchCommandTest, HistoryKeepsOneEntryPerTextTheNewestFirstAndTwentyAtMost) {
    // The first two differ only in case and must share one entry, so three searches leave two. The
    // spelling kept is the earlier one, "doctor".
    for (const char* query : {"doctor", "DOCTOR", "burns"}) {
        Search([query](CSearchDlg& dialog) { TypeAndEnter(dialog, query); });
    }
    EXPECT_EQ(Setting("Search 1 entries"), "2");
    EXPECT_EQ(Setting("Search 1.0"), "burns");
    EXPECT_EQ(Setting("Search 1.1"), "doctor");

    for (int i = 1; i <= 25; ++i) {
        // The number is padded to two digits, giving zq01x to zq25x, so that each of the 25 texts
        // is different.
        const QString query = QStringLiteral("zq%1x").arg(i, 2, 10, QLatin1Char('0'));
        Search([query](CSearchDlg& dialog) { TypeAndEnter(dialog, query); });
    }
    EXPECT_EQ(Setting("Search 1 entries"), "20");
    EXPECT_EQ(Setting("Search 1.0"), "zq25x");
    // Place 0 holds number 25, so place 19 holds 25 - 19 = 6. The five older ones have dropped
    // out, and so have "burns" and "doctor".
    EXPECT_EQ(Setting("Search 1.19"), "zq06x");
    // The next dialog offers them in that order.
    QStringList offered;
    Search([&offered](CSearchDlg& dialog) {
        for (int i = 0; i < dialog.Query()->count(); ++i) {
            offered << dialog.Query()->itemText(i);
        }
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    ASSERT_EQ(offered.size(), 20);
    EXPECT_EQ(offered.front(), QStringLiteral("zq25x"));
    EXPECT_EQ(offered.back(), QStringLiteral("zq06x"));
}

TEST_F(SearchCommandTest, CancelInTheSearchDialogStillSavesTheHistoryAndTheField) {
    Search([](CSearchDlg& dialog) { TypeAndEnter(dialog, "burns"); });
    boxes.shown.clear();
    const int windows = WindowCount();
    Search([](CSearchDlg& dialog) {
        // The text is typed but Enter is not pressed, so the dialog is left with a field that was
        // never searched for.
        QLineEdit* edit = dialog.Query()->lineEdit();
        edit->selectAll();
        QTest::keyClicks(edit, "half typed");
        QTest::mouseClick(dialog.findChild<QPushButton*>("cancel"), Qt::LeftButton);
    });
    // The field and the history are kept under different keys: the unfinished text is stored as
    // the field, while the newest history entry is still the one that was searched for.
    EXPECT_EQ(Setting("Edit 1"), "half typed");
    EXPECT_EQ(Setting("Search 1.0"), "burns");
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(WindowCount(), windows);
    // The field starts with it next time.
    QString start;
    // The field is read before any key reaches the dialog, so this is the text it opened with.
    Search([&start](CSearchDlg& dialog) {
        start = dialog.Query()->currentText();
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(start, QStringLiteral("half typed"));
}

TEST_F(SearchCommandTest, CancelWhileSearchingShowsNothingAndKeepsTheLastSearch) {
    run->App().SetLastSearch("earlier", false);
    const int windows = WindowCount();
    bool clickedWhileRunning = false;
    bool focusOnCancel = false;
    QString line;
    Search([](CSearchDlg& dialog) { TypeAndEnter(dialog, "doctor"); },
           [&](CSearchProgressDlg& dialog) {
               // This hook is called before the dialog runs, when there is nothing to cancel yet.
               // The timer therefore looks again on each turn of the event loop until the search
               // is under way. As a child of the dialog it is deleted with it.
               auto* poll = new QTimer(&dialog);
               QObject::connect(poll, &QTimer::timeout, &dialog, [&, poll] {
                   if (!dialog.Running()) {
                       return;
                   }
                   // Stopped before the click, so that the timer cannot fire a second time and
                   // click again.
                   poll->stop();
                   focusOnCancel = dialog.focusWidget() == dialog.CancelButton();
                   line = dialog.ProgressLine()->text();
                   QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
                   clickedWhileRunning = true;
               });
               poll->start(0);
           });
    // Without this, a search that ended before the click would go unnoticed and the checks below
    // would say nothing about cancelling.
    ASSERT_TRUE(clickedWhileRunning);
    EXPECT_TRUE(focusOnCancel);
    EXPECT_EQ(line, QStringLiteral("Searching for - doctor"));
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(WindowCount(), windows);
    EXPECT_EQ(run->App().GetLastSearch().query, "earlier");
}

// The Searching dialog alone over a synthetic book of 2,000 topics: a real Cancel click or
// Escape while it runs stops it before its end; left alone it runs to the end.
TEST(SearchProgressDlgTest, CancelAndEscapeStopTheSearchOverALargeBook) {
    TempFolder folder;
    ASSERT_EQ(WriteSyntheticBook(folder.Path(), 2000), "");
    PosixFileSystem files;
    PosixSystemInfo system;
    CContentSet content(files, system, folder.Path() + "/");
    ASSERT_TRUE(content.Open());
    SearchRequest request{"fever", WordRule::Anywhere, {}};
    request.areas.topics = request.areas.hello = request.areas.extra = true;
    QWidget main;
    main.resize(600, 400);
    main.show();

    enum class Press { Nothing, CancelButton, Escape };
    // The two cancelled runs come first and share the content with the full one, so the last round
    // also shows that a broken-off search leaves the book fit for another.
    for (const Press press : {Press::CancelButton, Press::Escape, Press::Nothing}) {
        SCOPED_TRACE(static_cast<int>(press));
        CSearchProgressDlg dialog(content, request, system, &main);
        auto* poll = new QTimer(&dialog);
        // The same polling as in the test above. When nothing is to be pressed, the timer just
        // stops and the search goes on to its end.
        QObject::connect(poll, &QTimer::timeout, &dialog, [&dialog, poll, press] {
            if (!dialog.Running()) {
                return;
            }
            poll->stop();
            if (press == Press::CancelButton) {
                QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
            } else if (press == Press::Escape) {
                QTest::keyClick(dialog.focusWidget(), Qt::Key_Escape);
            }
        });
        poll->start(0);
        // Blocks until the search has ended or was cancelled. A result must exist in both cases,
        // and its outcome tells them apart.
        const int result = dialog.exec();
        ASSERT_TRUE(dialog.Result().has_value());
        const bool cancelled = press != Press::Nothing;
        EXPECT_EQ(result, cancelled ? QDialog::Rejected : QDialog::Accepted);
        EXPECT_EQ(dialog.End(), cancelled ? SearchDialogEnd::Cancel : SearchDialogEnd::Ok);
        EXPECT_EQ(dialog.Result()->outcome,
                  cancelled ? SearchOutcome::Cancelled : SearchOutcome::Completed);
        // The picture left on the dialog has to be the one the search's animation ended on.
        EXPECT_EQ(dialog.IconIndex(), dialog.Result()->animation.IconIndex());
        if (!cancelled) {
            // A callback that lets every record pass, so this second search runs to its end. Its
            // count is compared only for the completed run, since a cancelled one may have stopped
            // before some of the hits.
            struct All final : SearchCallback {
                bool BeforeRecord(std::int32_t) override { return true; }
                void IconChanged(int) override {}
            } all;
            EXPECT_EQ(dialog.Result()->hits.Count(), RunSearch(content, request, all).hits.Count());
        }
    }
}

} // namespace
} // namespace qvr::test
