// The program's start opens the Foreword and the first topic in MDI children drawn by the text
// engine; a picture of the frame is left as first-topics.png in the build folder.

#include "shell/ui/ProgramRun.h"
#include "tests/gui/ProgramFolder.h"
#include "tests/support/BookFileBuilder.h"
#include "tests/support/RecordingMessageBoxes.h"
#include "tests/support/TempFolder.h"
#include "textengine/ui/TextPane.h"

#include <QApplication>
#include <QClipboard>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace qvr {
namespace {

// The folder and the message boxes belong to the fixture while each run is local to its test, so
// the run is destroyed before the things it uses.
class FirstTopicsTest : public ::testing::Test {
protected:
    // Adds a title, a short text and a topic text for each record, keeping the three in step.
    // Record 7 is the Foreword and the start also opens record 10, so the count decides whether
    // that second topic exists: 12 records have it, 8 do not.
    void WriteBook(int records) const {
        test::ContentSetFiles book;
        for (int record = 1; record <= records; ++record) {
            book.titles.AddText(record == 7 ? "Foreword" : "Title " + std::to_string(record));
            book.shortTexts.AddText("short");
            std::string text = "\\F8Record " + std::to_string(record) + "\\F0\\R";
            for (int line = 0; line < 60; ++line) {
                text += "Line " + std::to_string(line) + " of record " + std::to_string(record) +
                        ".\\R";
            }
            book.topicTexts.AddText(text);
        }
        book.WriteTo(folder);
        test::InstallControlLibrary(folder);
    }
    ProgramPaths Paths() const {
        return {folder.Path(), folder.File("QUILLORY.INI"), folder.Path()};
    }
    // Gives null when the child holds some other kind of widget.
    static CFullTopicPane* PaneOf(QMdiSubWindow* child) {
        return qobject_cast<CFullTopicPane*>(child->widget());
    }

    test::TempFolder folder;
    test::RecordingMessageBoxes boxes;
};

TEST_F(FirstTopicsTest, TheForewordAndTheFirstTopicOpenScrollableAndCopyable) {
    WriteBook(12);
    ProgramRun run(Paths(), boxes);
    std::uint64_t now = 0;
    run.SetStartupClock([&now] { return now += 1000; }); // no real wait for the splash
    ASSERT_TRUE(run.Start());
    // Lets the event loop deliver the deferred part of the startup, which the other test calls
    // directly as DeferredStartup.
    QApplication::processEvents(); // ID_APP_STARTUP
    // The list comes in order of creation, so the Foreword at index 0 was opened first.
    const QList<QMdiSubWindow*> children = run.Frame()->MdiArea()->subWindowList();
    ASSERT_EQ(children.size(), 2);
    EXPECT_EQ(children[0]->windowTitle(), QStringLiteral("Foreword"));
    EXPECT_EQ(children[1]->windowTitle(), QStringLiteral("Title 10"));
    CFullTopicPane* foreword = PaneOf(children[0]);
    ASSERT_NE(foreword, nullptr);
    EXPECT_EQ(foreword->TopicView().Topic(), 7);
    // The heading and the 60 body lines each end in \R, which makes 61 marks; the empty line after
    // the last one brings the count to 62.
    EXPECT_EQ(foreword->View().LineCount(), 62);
    EXPECT_GT(foreword->View().VisibleLines(), 3);
    EXPECT_EQ(PaneOf(children[1])->TopicView().Topic(), 10);

    // Keys: scroll a page, select to the line's end, copy.
    CTextViewWidget* window = foreword->ViewWindow();
    window->setFocus();
    QApplication::processEvents();
    QTest::keyClick(window, Qt::Key_PageDown);
    EXPECT_GT(foreword->View().TopLine(), 0);
    // The scroll bar counts in lines and has to follow a scroll made from the keyboard.
    EXPECT_EQ(foreword->ScrollBar()->value(), foreword->View().TopLine());
    QTest::keyClick(window, Qt::Key_Home);
    QTest::keyClick(window, Qt::Key_End, Qt::ShiftModifier);
    // Emptied first so that text left from earlier cannot pass for the copied line.
    QApplication::clipboard()->clear();
    QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier);
    // The heading reads "Record 7", so text starting with "Line " shows that the page down moved
    // the caret into the body and that Home stayed on that line.
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QStringLiteral("Line ")))
        << QApplication::clipboard()->text().toStdString();

    // Taken before Exit, while the frame and both topics are still open.
    run.Frame()->grab().save(QStringLiteral(QVR_BUILD_DIR "/first-topics.png"));
    run.Exit();
}

TEST_F(FirstTopicsTest, ABookWithoutTheFirstTopicOpensOnlyTheForeword) {
    // Eight records include the Foreword at 7 but stop short of topic 10.
    WriteBook(8);
    ProgramRun run(Paths(), boxes);
    std::uint64_t now = 0;
    run.SetStartupClock([&now] { return now += 1000; });
    ASSERT_TRUE(run.Start());
    run.DeferredStartup();
    const QList<QMdiSubWindow*> children = run.Frame()->MdiArea()->subWindowList();
    ASSERT_EQ(children.size(), 1);
    EXPECT_EQ(children[0]->windowTitle(), QStringLiteral("Foreword"));
    run.Exit();
}

} // namespace
} // namespace qvr
