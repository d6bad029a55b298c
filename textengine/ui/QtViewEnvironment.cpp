/*
 * Serves a view's desktop needs from Qt: palette colours, the clipboard and the application's
 * override cursor. Qt keeps override cursors on one stack for the whole application, so
 * waitCursors_ counts those pushed here, and no more than that number are popped.
 */
#include "textengine/ui/QtViewEnvironment.h"

#include "platform/qt/QtConversions.h"

#include <QApplication>
#include <QClipboard>
#include <QPalette>

namespace qvr {

// Two begun waits without an end leave the count at 2, so two cursors are popped here and the
// application gets its former one back.
QtViewEnvironment::~QtViewEnvironment() {
    while (waitCursors_ > 0) {
        EndWaitCursor();
    }
}

Colour QtViewEnvironment::SystemWindowColour() const {
    return qt::FromQColor(QGuiApplication::palette().color(QPalette::Base));
}

Colour QtViewEnvironment::SystemWindowTextColour() const {
    return qt::FromQColor(QGuiApplication::palette().color(QPalette::Text));
}

const Font* QtViewEnvironment::MainWindowFont(Surface&) {
    return nullptr;
}

void QtViewEnvironment::BeginWaitCursor() {
    ++waitCursors_;
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtViewEnvironment::EndWaitCursor() {
    if (waitCursors_ > 0) {
        --waitCursors_;
        QApplication::restoreOverrideCursor();
    }
}

void QtViewEnvironment::SetClipboardText(std::string_view text) {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->setText(qt::ToQString(text));
    }
}

} // namespace qvr
