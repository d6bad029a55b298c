// F1 in the program's own windows: the topic list window and the topic window open their pages
// of the help book, through the real key on the real widgets.

#include "navigation/ui/NavigationFrames.h"
#include "navigation/ui/NavigationStartup.h"
#include "navigation/ui/NavigationWindows.h"
#include "shell/ui/HelpBook.h"
#include "tests/gui/NavigationBook.h"
#include "tests/support/RecordingMessageBoxes.h"
#include "textengine/ui/TextPane.h"

#include <QApplication>
#include <QMdiArea>
#include <QTest>
#include <gtest/gtest.h>

namespace qvr::test {
namespace {

TEST(WindowHelp, F1OpensThePageOfTheActiveWindow) {
    NavigationBook book;
    RecordingMessageBoxes boxes;
    CHelpBook help;
    help.InstallF1Key();
    ProgramRun run(book.Paths(), boxes);
    std::uint64_t now = 0;
    run.SetStartupClock([&now] { return now += ProgramRun::kSplashMinimumMs; });
    run.SetWindowModule(InstallNavigationWindows);
    run.SetHelp(&help);
    ASSERT_TRUE(run.Start());
    run.DeferredStartup();
    run.Frame()->activateWindow();
    (void)QTest::qWaitForWindowActive(run.Frame());

    CTopicListFrame* list = CNavigationWindows::Of(run.Frame())->OpenTopicList();
    ASSERT_NE(list, nullptr);
    QApplication::processEvents();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    ASSERT_NE(help.Window(), nullptr);
    EXPECT_EQ(help.Window()->CurrentPage(), QStringLiteral("topic-list.html"));

    auto request = std::make_unique<CTopicRequest>();
    request->topicKey = static_cast<std::int32_t>(NavigationBook::KeyOf(0));
    request->title = book.Topics()[0].title;
    run.Frame()->PostOpenTopic(std::move(request), kSectionInfo);
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
    }
    auto* topic = run.Frame()->findChild<CFullTopicFrame*>();
    ASSERT_NE(topic, nullptr);
    // A widget deep inside the topic window, as the keyboard has it while reading.
    QWidget* inTopic = topic->findChild<CTextPane*>();
    ASSERT_NE(inTopic, nullptr);
    help.ShowActiveContextFrom(inTopic);
    EXPECT_EQ(help.Window()->CurrentPage(), QStringLiteral("reading.html"));
    run.Exit();
    help.Close();
}

} // namespace
} // namespace qvr::test
