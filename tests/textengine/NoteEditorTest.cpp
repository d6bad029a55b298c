/*
 * Checks the note editor's buttons without a window: each press returns a result code, or kStay
 * when the editor must remain open. Message boxes are recorded and answered from a script.
 */
#include "textengine/NoteEditor.h"

#include "tests/support/RecordingMessageBoxes.h"

#include <gtest/gtest.h>

namespace qvr {
namespace {

TEST(NoteEditorTest, OkNeedsAtLeastOneCharacter) {
    EXPECT_FALSE(CNoteEditor::OkEnabled(""));
    EXPECT_TRUE(CNoteEditor::OkEnabled("a"));
}

TEST(NoteEditorTest, LengthLimit) {
    test::RecordingMessageBoxes messages;
    CNoteEditor editor(messages, "old");
    EXPECT_EQ(editor.PressOk(std::string(4097, 'x')), CNoteEditor::kStay);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Please enter no more than 4096 characters.");
    EXPECT_EQ(messages.shown[0].caption, "Warning");
    // A refused text is not taken over; the editor still holds the old one.
    EXPECT_EQ(editor.Text(), "old");
    EXPECT_EQ(editor.PressOk(std::string(4096, 'x')), 1);
    EXPECT_EQ(editor.Text().size(), 4096u);
}

TEST(NoteEditorTest, DeleteAsksFirst) {
    test::RecordingMessageBoxes messages;
    CNoteEditor editor(messages, "text");
    // Answers are used in order: the first press is declined and leaves the text alone, the second
    // is confirmed and returns 127.
    messages.answers = {MessageResult::No, MessageResult::Yes};
    EXPECT_EQ(editor.PressDelete(), CNoteEditor::kStay);
    EXPECT_EQ(editor.Text(), "text");
    EXPECT_EQ(editor.PressDelete(), 127);
    EXPECT_EQ(messages.shown[0].caption, "Confirmation");
    EXPECT_EQ(messages.shown[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(editor.PressCancel(), 2);
}

} // namespace
} // namespace qvr
