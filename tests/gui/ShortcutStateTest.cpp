// A shortcut whose command became possible after the last update of the command states: a
// selection made with the keyboard, then Ctrl+H, highlights at once.

#include "navigation/ui/NavigationFrames.h"
#include "navigation/ui/NavigationWindows.h"
#include "tests/gui/NavigationBook.h"
#include "tests/support/RecordingMessageBoxes.h"
#include "textengine/TopicTextView.h"
#include "textengine/ui/TextPane.h"
#include "textengine/ui/TextViewWidget.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace qvr::test {
namespace {

TEST(ShortcutState, CtrlHRightAfterAKeyboardSelectionHighlights) {
    NavigationBook book;
    RecordingMessageBoxes boxes;
    auto run = book.Start(boxes);
    ASSERT_NE(run, nullptr);
    auto request = std::make_unique<CTopicRequest>();
    request->topicKey = static_cast<std::int32_t>(0x30000 | NavigationBook::KeyOf(1));
    request->title = book.Topics()[1].title;
    run->Frame()->PostOpenTopic(std::move(request), kSectionInfo);
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
    }
    auto* topic = run->Frame()->findChild<CFullTopicFrame*>();
    ASSERT_NE(topic, nullptr);
    CTextViewWidget* text = topic->View()->TextPane()->ViewWindow();
    text->setFocus();
    QApplication::processEvents();
    const std::size_t before = book.folder.Read("USER.DAT").size();

    QTest::keyClick(text, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(text, Qt::Key_End, Qt::ShiftModifier); // no update of the states since
    ASSERT_TRUE(topic->View()->TextPane()->View().HasSelection());
    QTest::keyClick(text, Qt::Key_H, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_GT(book.folder.Read("USER.DAT").size(), before) << "the highlight was not stored";
    run->Exit();
}

} // namespace
} // namespace qvr::test
