#pragma once
// CNoteDlg: the modal dialog in which a note is written, edited or deleted. The rules (when OK
// may be pressed, the length limit, the Delete question) are CNoteEditor's; this is its window.

#include "platform/qt/QtDialog.h"
#include "textengine/NoteEditor.h"

#include <functional>
#include <string>

class QPlainTextEdit;
class QPushButton;

namespace qvr {

class MessageBoxes;

class CNoteDlg final : public CQvrDialog {
    Q_OBJECT
public:
    static constexpr int kEditId = 114;

    // messages outlives the dialog; text is the note to edit (empty for a new note).
    CNoteDlg(MessageBoxes& messages, const std::string& text, QWidget* parent = nullptr);

    // The edited note after exec() returned 1, its line breaks as carriage return, line feed.
    const std::string& NoteText() const { return editor_.Text(); }

    QPlainTextEdit* Edit() const { return edit_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* DeleteButton() const { return delete_; }

    // The edit field's text as the note stores it.
    std::string CurrentText() const;

    // Called with kNoteOk and the note, or with kNoteDelete, before the dialog closes on OK or a
    // confirmed Delete: a kill while the dialog is going loses nothing.
    void OnChosen(std::function<void(int result, const std::string& text)> chosen) {
        chosen_ = std::move(chosen);
    }

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void TextChanged();
    void PressOk();
    void PressDelete();

    CNoteEditor editor_;
    QPlainTextEdit* edit_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* delete_ = nullptr;
    bool limiting_ = false;
    std::function<void(int, const std::string&)> chosen_;
};

} // namespace qvr
