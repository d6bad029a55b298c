/*
 * Runs the note window around a CNoteEditor, which holds the note and decides what OK and Delete
 * may do. Text crosses between two forms: the field shows line feeds, while the editor and the
 * caller get carriage return and line feed pairs. Each change of the field goes through
 * TextChanged, which enforces the length limit and then enables or disables OK. OK and a confirmed
 * Delete hand the result to chosen_ before the dialog closes; Cancel closes without calling it.
 */
#include "textengine/ui/NoteDialog.h"

#include "platform/qt/QtConversions.h"
#include "textengine/ViewWindow.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTextCursor>

namespace qvr {
namespace {

// The edit field shows line feeds; notes keep the carriage return and line feed of a
// multi-line edit field.
QString ForEditing(const std::string& stored) {
    QString text = qt::ToQString(stored);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

// Must undo ForEditing: "a\nb", three characters in the field, becomes the four bytes "a\r\nb".
// Latin-1 gives one byte per character, which the count in TextChanged relies on.
std::string ForStoring(const QString& edited) {
    QString text = edited;
    text.replace(QChar('\n'), QStringLiteral("\r\n"));
    return text.toLatin1().toStdString();
}

} // namespace

CNoteDlg::CNoteDlg(MessageBoxes& messages, const std::string& text, QWidget* parent)
    : CQvrDialog(parent, kNoteDialogHelpContext), editor_(messages, text) {
    setWindowTitle(QStringLiteral("Note"));
    setFixedSize(UnitsSize(240, 149));

    edit_ = new QPlainTextEdit(this);
    edit_->setObjectName(QStringLiteral("edit%1").arg(kEditId));
    edit_->setAccessibleName(QStringLiteral("Note text"));
    edit_->setGeometry(Units(8, 10, 169, 131));
    edit_->setLineWrapMode(QPlainTextEdit::NoWrap); // scrolls both ways, as typed
    // Tab moves on to the buttons instead of typing a tab into the note.
    edit_->setTabChangesFocus(true);
    edit_->setPlainText(ForEditing(text));
    ok_ = new QPushButton(QStringLiteral("&OK"), this);
    ok_->setGeometry(Units(190, 12, 42, 14));
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter could press one
    // of them.
    ok_->setDefault(false);
    ok_->setAutoDefault(false);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setGeometry(Units(190, 29, 42, 14));
    cancel_->setAutoDefault(false);
    delete_ = new QPushButton(QStringLiteral("&Delete"), this);
    delete_->setGeometry(Units(190, 52, 42, 14));
    delete_->setAutoDefault(false);

    connect(edit_, &QPlainTextEdit::textChanged, this, &CNoteDlg::TextChanged);
    connect(ok_, &QPushButton::clicked, this, &CNoteDlg::PressOk);
    connect(cancel_, &QPushButton::clicked, this, &CNoteDlg::reject);
    connect(delete_, &QPushButton::clicked, this, &CNoteDlg::PressDelete);
    // The text was set before the signal was connected, so the limit and the state of OK are
    // worked out here once.
    TextChanged();
}

std::string CNoteDlg::CurrentText() const {
    return ForStoring(edit_->toPlainText());
}

void CNoteDlg::showEvent(QShowEvent* event) {
    CQvrDialog::showEvent(event); // centres it on the main window
    edit_->setFocus();
    QTextCursor cursor = edit_->textCursor();
    // textCursor() returns a copy, so the change counts only once it is set back.
    cursor.clearSelection();
    edit_->setTextCursor(cursor);
}

void CNoteDlg::TextChanged() {
    if (limiting_) {
        return;
    }
    // The field takes no more than the note may hold, as a limited edit field refuses typing
    // and trims a paste.
    QString text = edit_->toPlainText();
    std::size_t stored = 0;
    qsizetype kept = 0;
    while (kept < text.size()) {
        // A line feed counts two because ForStoring makes it a pair: with one byte left, the text
        // is cut before the line feed, and whatever follows goes too.
        const std::size_t length = text[kept] == QChar('\n') ? 2 : 1;
        if (stored + length > CNoteEditor::kMaxLength) {
            break;
        }
        stored += length;
        ++kept;
    }
    if (kept < text.size()) {
        text.truncate(kept);
        // setPlainText emits textChanged again; the flag makes that nested call return at once.
        limiting_ = true;
        edit_->setPlainText(text);
        edit_->moveCursor(QTextCursor::End);
        limiting_ = false;
    }
    // Reads the field afresh, so OK is judged on the trimmed text.
    ok_->setEnabled(CNoteEditor::OkEnabled(CurrentText()));
}

void CNoteDlg::PressOk() {
    if (editor_.PressOk(CurrentText()) == CNoteEditor::kStay) {
        edit_->setFocus();
        return;
    }
    if (chosen_) {
        chosen_(kNoteOk, editor_.Text());
    }
    done(kNoteOk);
}

void CNoteDlg::reject() {
    done(kNoteCancel); // Cancel and Escape leave the note as it was
}

void CNoteDlg::PressDelete() {
    if (editor_.PressDelete() != CNoteEditor::kStay) {
        if (chosen_) {
            chosen_(kNoteDelete, editor_.Text());
        }
        done(kNoteDelete);
    }
}

} // namespace qvr
