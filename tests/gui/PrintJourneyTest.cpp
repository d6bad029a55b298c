// The printing commands from the running program: Ctrl+P in a topic window prints it to the PDF
// printer, with the window's title in the box, and tells the user where the file went; the Print
// dialog, Print Preview and Save as PDF open from their keys.

#include "navigation/ui/NavigationFrames.h"
#include "navigation/ui/NavigationWindows.h"
#include "shell/ui/MainFrame.h"
#include "tests/gui/NavigationBook.h"
#include "tests/gui/TopicPrinting.h"
#include "textengine/ui/TextPane.h"

#include "shell/CommandIds.h"
#include "shell/ui/ToolBarEx.h"
#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace qvr::test {
namespace {

// These tests drive the running program with key and mouse events and judge it by two traces: the
// message boxes that RecordingMessageBoxes collects and the files in the folder given by
// PrintIntoFolder. The program is started from a NavigationBook, printing is redirected before a
// topic window is opened, and run->Exit() closes a completed test. boxes.shown is emptied before a
// press whose boxes are checked, so the count belongs to that press alone. One test reads the
// PDF's text back, one compares three ways to print, and one opens and cancels the neighbouring
// dialogs.
TEST(PrintJourneyTest, CtrlPInATopicWindowPrintsItToPdf) {
    NavigationBook book;
    RecordingMessageBoxes boxes;
    std::unique_ptr<ProgramRun> run = book.Start(boxes);
    ASSERT_NE(run, nullptr);
    const QString folder = PrintIntoFolder(*run, book.folder);
    CFullTopicFrame* topic = OpenTopicWindow(*run, 1, "Acne", kSectionInfo);
    ASSERT_NE(topic, nullptr);
    // Joins the text of the view's lines; called before and after printing, so that equal results
    // show the window's text was left as it was.
    const auto shownText = [topic] {
        std::string all;
        const CTopicTextView& view = topic->View()->TextPane()->TopicView();
        for (int n = 0; n < view.LineCount(); ++n) {
            all.append(view.LineAt(n)->text.begin(), view.LineAt(n)->text.end());
        }
        return all;
    };
    const std::string lines = shownText();
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    boxes.shown.clear();
    QTest::keyClick(focus, Qt::Key_P, Qt::ControlModifier);
    QApplication::processEvents();

    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "Print");
    const QStringList files = QDir(folder).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    // The path comes from the directory listing, so the box must name the file that is really
    // there.
    EXPECT_EQ(boxes.shown[0].text,
              "The topic was printed to:\r" + QDir(folder).filePath(files[0]).toStdString());
    QProcess text;
    // The "-" sends the text to standard output, where it is read below; no text file lands in the
    // folder.
    text.start("pdftotext", {"-layout", QDir(folder).filePath(files[0]), "-"});
    // False both when the tool cannot be started and when it runs longer than 30 seconds.
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains(QString::fromStdString(topic->Title()))) << printed.toStdString();
    EXPECT_TRUE(printed.contains("(1)"));
    // The window shows what it showed before.
    EXPECT_EQ(shownText(), lines);
    run->Exit();
}

// Ctrl+P, File > Print through its mnemonics and the toolbar's second button all print the
// active topic: each writes the next copy of its file.
TEST(PrintJourneyTest, TheMenuItemAndTheToolbarButtonPrintLikeCtrlP) {
    NavigationBook book;
    RecordingMessageBoxes boxes;
    std::unique_ptr<ProgramRun> run = book.Start(boxes);
    ASSERT_NE(run, nullptr);
    const QString folder = PrintIntoFolder(*run, book.folder);
    const CFullTopicFrame* topic = OpenTopicWindow(*run, 1, "Acne", kSectionInfo);
    ASSERT_NE(topic, nullptr);
    const QString title = QString::fromStdString(topic->Title());

    QToolButton* second = nullptr;
    // The button is found by its command property, not by its place; a button without that
    // property gives 0.
    for (QToolButton* b : run->Frame()->ToolBar()->findChildren<QToolButton*>()) {
        if (b->property("qvrCommand").toInt() == cmd::kPrint) {
            second = b;
        }
    }
    ASSERT_NE(second, nullptr);
    // Each way looks up its target widget when it is pressed, not when the table is built, because
    // focus can change between rounds.
    const std::vector<std::pair<const char*, std::function<void()>>> ways{
        {"Ctrl+P",
         [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier); }},
        {"File > Print",
         [&] {
             // Alt+F opens the menu and P goes to the popup itself. A failing ASSERT in here
             // leaves only the lambda; the count of boxes below then fails the test.
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
             ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget(); }));
             QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_P);
         }},
        {"toolbar button 2", [&] { QTest::mouseClick(second, Qt::LeftButton); }},
    };
    QStringList expected;
    for (const auto& [way, press] : ways) {
        SCOPED_TRACE(way);
        run->Frame()->activateWindow();
        (void)QTest::qWaitForWindowActive(run->Frame());
        // Brings the command states up to date now, since a print action still disabled would
        // ignore the press.
        run->Frame()->UpdateCommandStates();
        ASSERT_TRUE(run->Frame()->Action(cmd::kPrint)->isEnabled());
        boxes.shown.clear();
        press();
        // Handling one event may post another, so the queue is run more than once.
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
        }
        // The size is read before the new name is added: round one gives "title.pdf", round two
        // has size 1 and gives "title (2).pdf", round three "title (3).pdf".
        expected.push_back(expected.isEmpty()
                               ? title + ".pdf"
                               : QStringLiteral("%1 (%2).pdf").arg(title).arg(expected.size() + 1));
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].caption, "Print");
        EXPECT_EQ(boxes.shown[0].text, "The topic was printed to:\r" +
                                           QDir(folder).filePath(expected.back()).toStdString());
    }
    QStringList files = QDir(folder).entryList(QDir::Files);
    // Both lists are sorted because the order of printing is not the order of names: a blank sorts
    // before a dot, so "X (2).pdf" comes ahead of "X.pdf".
    files.sort();
    expected.sort();
    EXPECT_EQ(files, expected);
    run->Exit();
}

// The commands beside Print, from the keyboard: Ctrl+Shift+P opens the desktop's Print dialog,
// File > Print Preview the preview and File > Save as PDF the file dialog; each closed with Esc
// prints nothing, and Ctrl+P still prints at once afterwards.
TEST(PrintJourneyTest, PrintDialogPreviewAndSaveAsPdfOpenFromTheKeyboard) {
    NavigationBook book;
    RecordingMessageBoxes boxes;
    std::unique_ptr<ProgramRun> run = book.Start(boxes);
    ASSERT_NE(run, nullptr);
    const QString folder = PrintIntoFolder(*run, book.folder);
    ASSERT_NE(OpenTopicWindow(*run, 1, "Acne", kSectionInfo), nullptr);
    // Builds a press action for one File menu item; the key is captured by value because the
    // action outlives this call.
    auto fileMenu = [](Qt::Key item) {
        return [item] {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
            ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget(); }));
            QTest::keyClick(QApplication::activePopupWidget(), item);
        };
    };
    // One round of the test; dialogClass is compared with Qt's className(), so it carries the
    // namespace where the class has one.
    struct Way {
        const char* label;
        std::function<void()> press;
        const char* dialogClass;
    };
    const std::vector<Way> ways{
        {"Ctrl+Shift+P",
         [] {
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_P,
                             Qt::ControlModifier | Qt::ShiftModifier);
         },
         "QPrintDialog"},
        {"File > Print Preview", fileMenu(Qt::Key_V), "qvr::qt::CPrintPreviewDlg"},
        {"File > Save as PDF", fileMenu(Qt::Key_A), "QFileDialog"},
    };
    // Needed before each press: a closed dialog can leave no focus widget, and keyClick needs one
    // to send to.
    auto backToTheTopic = [&] {
        run->Frame()->activateWindow();
        (void)QTest::qWaitForWindowActive(run->Frame());
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }));
        run->Frame()->UpdateCommandStates();
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.label);
        backToTheTopic();
        std::string opened;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget(); modal && opened.empty()) {
                opened = modal->metaObject()->className();
                // The Esc is sent after this handler has returned, and is dropped if the dialog is
                // gone by then. The check on opened keeps it to one Esc a round.
                QTimer::singleShot(0, modal, [modal] { QTest::keyClick(modal, Qt::Key_Escape); });
            }
        });
        // Started before the press, because a dialog that runs its own event loop holds up press()
        // until it closes; the timer still fires inside that loop.
        closer.start(20);
        boxes.shown.clear();
        way.press();
        // Opening is awaited first; with the waits swapped, "no modal widget" could be true before
        // the dialog had appeared.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.empty(); }));
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
        closer.stop();
        EXPECT_EQ(opened, way.dialogClass);
        EXPECT_TRUE(boxes.shown.empty());
        EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
    }
    backToTheTopic();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1);
    run->Exit();
}

} // namespace
} // namespace qvr::test
