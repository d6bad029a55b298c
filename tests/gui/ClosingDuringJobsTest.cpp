// A logout or a kill while a job runs, offscreen, in the running program: SIGTERM during a
// print or a search cancels the job first, then the closing runs from the outer loop and saves
// the desktop, even when the job's own failure message is up by then.

#include "navigation/ui/NavigationFrames.h"
#include "navigation/ui/NavigationStartup.h"
#include "platform/posix/PosixFileSystem.h"
#include "printing/ui/PrintAbortDlg.h"
#include "search/ui/SearchCommandUi.h"
#include "search/ui/SearchDlg.h"
#include "search/ui/SearchProgressDlg.h"
#include "search/ui/SearchStartup.h"
#include "shell/ui/TermSignal.h"
#include "tests/gui/NavigationBook.h"
#include "tests/gui/SyntheticBook.h"
#include "tests/gui/TopicPrinting.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QSessionManager>
#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>

namespace qvr::test {
namespace {

// Records every message and, like the program's own boxes, holds it up in a modal box until
// it is answered. A box still up after ten seconds is closed so that a fault fails the test
// instead of hanging it.
class ModalMessageBoxes final : public MessageBoxes {
public:
    // Captions in the order the boxes came up, each added before its box opens, so a box that is
    // still waiting for its answer is already counted.
    std::vector<std::string> captions;
    MessageResult Show(std::string_view text, std::string_view caption, MessageIcon, MessageButtons,
                       bool) override {
        captions.emplace_back(caption);
        QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(std::string(caption)),
                        QString::fromStdString(std::string(text)), QMessageBox::Ok,
                        QApplication::activeWindow());
        // The box is the timer's context object, so a box answered earlier takes the pending call
        // with it and the captured reference is never used after its end.
        QTimer::singleShot(10000, &box, [&box] { box.done(QMessageBox::Ok); });
        (void)box.exec();
        return MessageResult::Ok;
    }
    void Beep() override {}
};

std::string Setting(const TempFolder& folder, std::string_view section, std::string_view key) {
    PosixFileSystem files;
    return ProfileFile(files, folder.File("QUILLORY.INI")).ReadText(section, key, "<none>");
}

// Fifteen seconds outlasts the ten after which a modal box closes itself, so a box held up to its
// limit still leaves about five seconds for the closing.
bool WaitUntilClosed(QWidget& frame) {
    return QTest::qWaitFor([&] { return !frame.isVisible(); }, 15000);
}

// One topic of 1500 lines, each ended by a backslash and an R in the topic's text. It has to run
// past one page, because the print test interrupts the job at "Page 2".
std::vector<BookTopic> OneLongTopic() {
    std::string lines;
    for (int n = 0; n < 1500; ++n) {
        lines += "Line " + std::to_string(n) + " of a long answer from the doctor.\\R";
    }
    return {{"Colds", lines, "Short."}};
}

class PrintingInterrupted : public ::testing::TestWithParam<const char*> {};

TEST_P(PrintingInterrupted, TheJobIsCancelledThenTheProgramClosesAndSavesTheDesktop) {
    // Held as a std::string so that the comparison below is of the text, not of two pointers.
    const std::string how = GetParam();
    NavigationBook book(OneLongTopic());
    book.folder.Write("QUILLORY.INI", "[OPTIONS]\nsave=1\n");
    ModalMessageBoxes boxes;
    std::unique_ptr<ProgramRun> run = book.Start(boxes);
    ASSERT_NE(run, nullptr);
    const QString folder = PrintIntoFolder(*run, book.folder);
    ASSERT_NE(OpenTopicWindow(*run, 0, "Colds", kSectionHello), nullptr);
    run->Frame()->activateWindow();
    (void)QTest::qWaitForWindowActive(run->Frame());

    // Declared after the run its callback refers to, so it is destroyed first.
    const TermSignalWatcher term([&run] { CloseFromOuterLoop(*run->Frame()); });
    // Without a handler in place, the raise below would end the whole test process by SIGTERM's
    // default action.
    ASSERT_TRUE(term.Installed());
    bool raisedOnPageTwo = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // The print command creates the dialog itself, so it is looked for among the open windows
        // on each tick.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<qt::CPrintAbortDlg*>(widget);
            if (dialog && dialog->isVisible() && dialog->PageText()->text() == "Page 2" &&
                !raisedOnPageTwo) {
                // Set before the interruption, as the timer keeps ticking while the label still
                // reads "Page 2" and would otherwise interrupt again.
                raisedOnPageTwo = true;
                if (how == "SIGTERM") {
                    std::raise(SIGTERM);
                } else {
                    emit qApp->commitDataRequest(*qApp->findChild<QSessionManager*>());
                }
            }
        }
    });
    // A zero interval fires on every pass of event processing, including the passes the print job
    // makes while the key click below has not yet returned.
    watch.start(0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
    watch.stop();

    ASSERT_TRUE(raisedOnPageTwo) << "the topic is long enough to print a second page";
    EXPECT_TRUE(WaitUntilClosed(*run->Frame())) << "the closing ran once the job had ended";
    EXPECT_EQ(boxes.captions, std::vector<std::string>{"Print Error"}) << "cancelled, not done";
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{}) << "no partial file";
    // The settings are read only after the exit, when the desktop has been written.
    run->Exit();
    // The one saved window is the topic opened above.
    EXPECT_EQ(Setting(book.folder, "DESKTOP", "count"), "1");
    EXPECT_EQ(Setting(book.folder, "DESKTOP", "doctype1"), std::to_string(kDocTopicHello));
    EXPECT_NE(Setting(book.folder, "MAINWIN", "show"), "<none>");
}

INSTANTIATE_TEST_SUITE_P(ClosingDuringJobsTest, PrintingInterrupted,
                         ::testing::Values("SIGTERM", "the session manager's commit"));

TEST(ClosingDuringJobsTest, SigtermWhileSearchingCancelsTheSearchThenClosesAndSavesTheDesktop) {
    TempFolder folder;
    ASSERT_EQ(WriteSyntheticBook(folder.Path(), 2000), "");
    InstallControlLibrary(folder);
    // The earlier query is the marker here: a cancelled search must not replace it with "fever".
    folder.Write("QUILLORY.INI", "[OPTIONS]\nsave=1\n[Simple search]\nLastSearch=earlier\n");
    ModalMessageBoxes boxes;
    ProgramRun run({folder.Path(), folder.File("QUILLORY.INI"), folder.Path()}, boxes);
    std::uint64_t now = 0;
    // Each reading moves the clock on by the splash screen's minimum time, so startup sees that
    // time as over without really waiting.
    run.SetStartupClock([&now] { return now += ProgramRun::kSplashMinimumMs; });
    run.SetWindowModule(InstallNavigationWindows);
    ASSERT_TRUE(run.Start());
    run.DeferredStartup(); // a fresh desktop: the topic list window
    ASSERT_EQ(run.Frame()->MdiArea()->subWindowList().size(), 1);
    InstallSearchCommand(run);
    CSearchCommand* command = SearchCommandOf(run.Frame());
    ASSERT_NE(command, nullptr);
    run.App().SetLastSearch("earlier", false);

    const TermSignalWatcher term([&run] { CloseFromOuterLoop(*run.Frame()); });
    ASSERT_TRUE(term.Installed());
    command->OnSearchDialog([](CSearchDlg& dialog) {
        // The zero timer puts the typing off until the dialog's own event loop runs.
        QTimer::singleShot(0, &dialog, [&dialog] {
            QLineEdit* edit = dialog.Query()->lineEdit();
            QTest::keyClicks(edit, "fever");
            QTest::keyClick(edit, Qt::Key_Return);
        });
    });
    // The signal arrives as the Searching dialog comes up; the search's pump reads it before
    // the first record, as it reads a Cancel click.
    bool raisedWithTheDialogUp = false;
    // Stays empty if the dialog never finishes or has no result, and an empty optional is unequal
    // to Cancelled, so the check below fails in those cases too.
    std::optional<SearchOutcome> outcome;
    command->OnProgressDialog([&](CSearchProgressDlg& dialog) {
        raisedWithTheDialogUp = true;
        std::raise(SIGTERM);
        // Connected after the raise yet still in time, since the signal is acted on only when the
        // search next pumps events.
        QObject::connect(&dialog, &QDialog::finished, [&dialog, &outcome] {
            if (dialog.Result()) {
                outcome = dialog.Result()->outcome;
            }
        });
    });
    run.Frame()->activateWindow();
    (void)QTest::qWaitForWindowActive(run.Frame());
    QTest::keyClick(run.Frame(), Qt::Key_F3);

    ASSERT_TRUE(raisedWithTheDialogUp);
    EXPECT_TRUE(WaitUntilClosed(*run.Frame()));
    EXPECT_EQ(outcome, SearchOutcome::Cancelled) << "the search stopped before its end";
    EXPECT_TRUE(boxes.captions.empty()) << "a cancelled search says nothing";
    EXPECT_EQ(run.App().GetLastSearch().query, "earlier");
    run.Exit();
    EXPECT_EQ(Setting(folder, "DESKTOP", "count"), "1") << "the topic list, no result list";
    EXPECT_EQ(Setting(folder, "DESKTOP", "doctype1"), "1");
}

} // namespace
} // namespace qvr::test
