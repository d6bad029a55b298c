/*
 * Decides what the note dialog's buttons do, returning kStay to keep it open or a result code to
 * end it.
 */
#include "textengine/NoteEditor.h"

namespace qvr {

CNoteEditor::CNoteEditor(MessageBoxes& messages, std::string text)
    : messages_(messages), text_(std::move(text)) {}

int CNoteEditor::PressOk(std::string_view current) {
    // Text that is too long leaves the stored text unchanged.
    if (current.size() > kMaxLength) {
        messages_.Show("Please enter no more than 4096 characters.", "Warning",
                       MessageIcon::Warning, MessageButtons::Ok, true);
        return kStay;
    }
    text_.assign(current);
    return 1;
}

int CNoteEditor::PressDelete() {
    const MessageResult answer =
        messages_.Show("Are you sure you want\n\rto delete this note?", "Confirmation",
                       MessageIcon::Error, MessageButtons::YesNo, true);
    // Only Yes yields 127; text_ is not touched.
    return answer == MessageResult::Yes ? 127 : kStay;
}

} // namespace qvr
