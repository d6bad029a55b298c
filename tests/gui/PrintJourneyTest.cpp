// The Print command from the running program: Ctrl+P in a topic window prints it to the PDF
// printer, with the window's title in the box, and tells the user where the file went.

#include "navigation/ui/NavigationFrames.h"
#include "navigation/ui/NavigationWindows.h"
#include "shell/ui/MainFrame.h"
#include "tests/gui/NavigationBook.h"
#include "textengine/ui/TextPane.h"

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

namespace qvr::test {
namespace {

TEST(PrintJourneyTest, CtrlPInATopicWindowPrintsItToPdf) {
    NavigationBook book;
    RecordingMessageBoxes boxes;
    std::unique_ptr<ProgramRun> run = book.Start(boxes);
    ASSERT_NE(run, nullptr);
    const QString folder = QString::fromStdString(book.folder.File("pdf"));
    QDir().mkpath(folder);
    run->Printing().Printers().Choose(
        {}, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()), folder);

    auto request = std::make_unique<CTopicRequest>();
    request->topicKey = static_cast<std::int32_t>(0x30000 | NavigationBook::KeyOf(1));
    request->title = "Acne";
    run->Frame()->PostOpenTopic(std::move(request), kSectionInfo);
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
    }
    auto* topic = qobject_cast<CFullTopicFrame*>(run->Frame()->MdiArea()->activeSubWindow());
    ASSERT_NE(topic, nullptr);
    const std::string lines = [&] {
        std::string all;
        const CTopicTextView& view = topic->View()->TextPane()->TopicView();
        for (int n = 0; n < view.LineCount(); ++n) {
            all.append(view.LineAt(n)->text.begin(), view.LineAt(n)->text.end());
        }
        return all;
    }();
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    boxes.shown.clear();
    QTest::keyClick(focus, Qt::Key_P, Qt::ControlModifier);
    QApplication::processEvents();

    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "Print");
    const QStringList files = QDir(folder).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(boxes.shown[0].text,
              "The topic was printed to:\r" + QDir(folder).filePath(files[0]).toStdString());
    QProcess text;
    text.start("pdftotext", {"-layout", QDir(folder).filePath(files[0]), "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains(QString::fromStdString(topic->Title()))) << printed.toStdString();
    EXPECT_TRUE(printed.contains("(1)"));
    // The window shows what it showed before.
    std::string after;
    const CTopicTextView& view = topic->View()->TextPane()->TopicView();
    for (int n = 0; n < view.LineCount(); ++n) {
        after.append(view.LineAt(n)->text.begin(), view.LineAt(n)->text.end());
    }
    EXPECT_EQ(after, lines);
    run->Exit();
}

} // namespace
} // namespace qvr::test
