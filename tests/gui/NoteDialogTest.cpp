// The note dialog as a widget: OK follows the text, Delete asks first, the field holds 4096
// characters with line breaks counted as stored.

#include "textengine/ui/NoteDialog.h"
#include "tests/support/RecordingMessageBoxes.h"
#include "textengine/ViewWindow.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace qvr {
namespace {

TEST(NoteDialog, OkIsEnabledOnlyWhileThereIsText) {
    test::RecordingMessageBoxes boxes;
    CNoteDlg dialog(boxes, "");
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Note"));
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    QTest::keyClicks(dialog.Edit(), "a");
    EXPECT_TRUE(dialog.OkButton()->isEnabled());
    // Taking away the sole character shows that the button follows the text back to empty and does
    // not just stay on after the first key.
    QTest::keyClick(dialog.Edit(), Qt::Key_Backspace);
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
}

TEST(NoteDialog, StoredLineBreaksComeBackAsTheyWereAndOkEndsWithTheText) {
    test::RecordingMessageBoxes boxes;
    CNoteDlg dialog(boxes, "first\r\nsecond");
    // The editor gives its lines back with a bare \n; the stored \r\n is checked through
    // NoteText() after OK.
    EXPECT_EQ(dialog.Edit()->toPlainText(), QStringLiteral("first\nsecond"));
    // exec() blocks in its own event loop, so the click is queued beforehand and delivered once
    // that loop runs.
    QTimer::singleShot(0, dialog.OkButton(), &QPushButton::click);
    EXPECT_EQ(dialog.exec(), kNoteOk);
    EXPECT_EQ(dialog.NoteText(), "first\r\nsecond");
}

TEST(NoteDialog, DeleteAsksAndNoKeepsTheDialogOpen) {
    test::RecordingMessageBoxes boxes;
    // The first press of Delete is to be answered No and the second Yes, hence the two boxes
    // expected at the end.
    boxes.answers = {MessageResult::No, MessageResult::Yes};
    CNoteDlg dialog(boxes, "keep me");
    int result = -1;
    QTimer::singleShot(0, [&] {
        dialog.DeleteButton()->click();
        // Checked inside exec(), between the two presses, where a dialog that had closed on No
        // would already be hidden.
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.Edit()->toPlainText(), QStringLiteral("keep me"));
        dialog.DeleteButton()->click();
    });
    result = dialog.exec();
    EXPECT_EQ(result, kNoteDelete);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].text, "Are you sure you want\n\rto delete this note?");
    EXPECT_EQ(boxes.shown[0].caption, "Confirmation");
}

TEST(NoteDialog, EscapeCancels) {
    test::RecordingMessageBoxes boxes;
    CNoteDlg dialog(boxes, "x");
    QTimer::singleShot(0, [&] { QTest::keyClick(&dialog, Qt::Key_Escape); });
    EXPECT_EQ(dialog.exec(), kNoteCancel);
}

TEST(NoteDialog, TheFieldHoldsExactly4096StoredCharacters) {
    test::RecordingMessageBoxes boxes;
    CNoteDlg dialog(boxes, std::string(4096, 'n'));
    EXPECT_EQ(dialog.CurrentText().size(), 4096u);
    // With the cursor at the end and nothing selected, an accepted x would make the text longer,
    // so an unchanged string means it was dropped.
    dialog.Edit()->moveCursor(QTextCursor::End);
    QTest::keyClicks(dialog.Edit(), "x");
    EXPECT_EQ(dialog.CurrentText(), std::string(4096, 'n'));
    // A paste past the limit is cut where the stored form would pass it; a line break is two.
    dialog.Edit()->setPlainText(QString(4094, 'n') + "\nabc");
    // 4094 letters plus two for the line break make 4096, so nothing of abc finds room.
    EXPECT_EQ(dialog.CurrentText(), std::string(4094, 'n') + "\r\n");
    QTimer::singleShot(0, dialog.OkButton(), &QPushButton::click);
    EXPECT_EQ(dialog.exec(), kNoteOk);
    EXPECT_TRUE(boxes.shown.empty());
}

} // namespace
} // namespace qvr
