/*
 * Shows the progress of a print job and passes the user's cancel on through a shared flag. Open
 * clears the flag and starts filtering the main window's events, ShowPage updates the page line,
 * and Close ends the filtering and hides the window. Cancelling just raises the flag and hides the
 * dialog; stopping is left to the job that reads the flag.
 */
#include "printing/ui/PrintAbortDlg.h"

#include "shell/HelpContexts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

namespace qvr::qt {

CPrintAbortDlg::CPrintAbortDlg(QWidget* mainWindow, PrintAbortFlag& flag)
    : CQvrDialog(mainWindow, help::kPrintCancel), mainWindow_(mainWindow), flag_(flag) {
    // No caption; the window text is still the program's title for the window list.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::FramelessWindowHint);
    setWindowTitle(QApplication::applicationDisplayName());
    setWindowModality(Qt::WindowModal);
    setFixedSize(UnitsSize(180, 73));
    auto* info = new QLabel(QStringLiteral("Printing information from current window..."), this);
    info->setTextFormat(Qt::PlainText);
    info->setAlignment(Qt::AlignCenter);
    info->setGeometry(Units(4, 8, 172, 10));
    pageText_ = new QLabel(QStringLiteral("-"), this);
    pageText_->setObjectName(QStringLiteral("pageText"));
    pageText_->setTextFormat(Qt::PlainText);
    pageText_->setAlignment(Qt::AlignCenter);
    pageText_->setGeometry(Units(4, 24, 172, 10));
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setGeometry(Units(65, 48, 50, 14));
    cancel_->setDefault(true);
    connect(cancel_, &QPushButton::clicked, this, [this] { Cancel(); });
}

CPrintAbortDlg::~CPrintAbortDlg() {
    // Ends the event filtering even if the job never called Close; after an earlier Close this
    // changes nothing.
    Close();
}

void CPrintAbortDlg::Open() {
    // Clears a cancel left from an earlier job, which would otherwise stop this one at once.
    flag_.aborted = false;
    if (mainWindow_) {
        mainWindow_->installEventFilter(this);
    }
    show();
    raise();
    activateWindow();
    cancel_->setFocus();
}

void CPrintAbortDlg::ShowPage(int page) {
    pageText_->setText(QStringLiteral("Page %1").arg(page));
}

void CPrintAbortDlg::Close() {
    if (mainWindow_) {
        mainWindow_->removeEventFilter(this);
    }
    hide();
}

void CPrintAbortDlg::Cancel() {
    // The event filter stays in place until Close, so the main window still can't be closed while
    // the job winds down.
    flag_.aborted = true;
    hide();
}

// QDialog calls this for Escape. The base version isn't called, so the dialog is hidden without a
// result being set.
void CPrintAbortDlg::reject() {
    Cancel();
}

// The main window may not close (nor the program end through it) while the job runs.
bool CPrintAbortDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == mainWindow_ && event->type() == QEvent::Close) {
        // Ignoring the event refuses the close, and returning true keeps it from reaching the main
        // window's own handler.
        event->ignore();
        return true;
    }
    return CQvrDialog::eventFilter(watched, event);
}

} // namespace qvr::qt
