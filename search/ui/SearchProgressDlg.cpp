/*
 * Runs a search in the user-interface thread while a modal dialog shows its progress. The first
 * show event posts StartSearch; progress_ then calls back for pending input and for the icon while
 * Run is still on the stack. Cancel, Escape and the close box therefore arrive in the middle of
 * the search and only ask it to stop, and StartSearch closes the dialog once Run has returned.
 */
#include "search/ui/SearchProgressDlg.h"

#include "pictures/ui/Artwork.h"
#include "platform/qt/CodePageText.h"
#include "shell/HelpContexts.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace qvr {
namespace {

constexpr int kIconSize = 32;

} // namespace

CSearchProgressDlg::CSearchProgressDlg(const CContentSet& book, const SearchRequest& request,
                                       const SystemInfo& clock, QWidget* parent)
    : CQvrDialog(parent, help::kSearching), book_(book), request_(request),
      progress_(*this, clock) {
    setObjectName(QStringLiteral("searching"));
    setWindowTitle(QStringLiteral("Searching"));
    setModal(true);

    iconPlace_ = new QLineEdit;
    iconPlace_->setObjectName(QStringLiteral("iconPlace"));
    iconPlace_->setEnabled(false);
    iconPlace_->setFixedSize(kIconSize, kIconSize);
    QSizePolicy keepPlace = iconPlace_->sizePolicy();
    // The hidden control keeps its space in the row, so the text does not move over the icon that
    // paintEvent draws there.
    keepPlace.setRetainSizeWhenHidden(true);
    iconPlace_->setSizePolicy(keepPlace);
    iconPlace_->hide();
    line_ = new QLabel(QStringFromAnsi(SearchingLine(request_.query)));
    line_->setObjectName(QStringLiteral("progressLine"));
    // A query holding something like <b> must be shown as typed, not read as rich text.
    line_->setTextFormat(Qt::PlainText);
    line_->setMinimumWidth(UnitsSize(140, 0).width());
    cancel_ = new QPushButton(QStringLiteral("Cancel"));
    cancel_->setObjectName(QStringLiteral("cancel"));
    cancel_->setDefault(true);

    auto* row = new QHBoxLayout;
    row->addWidget(iconPlace_);
    row->addSpacing(UnitsSize(6, 0).width());
    row->addWidget(line_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
    connect(cancel_, &QPushButton::clicked, this, &CSearchProgressDlg::reject);
}

void CSearchProgressDlg::showEvent(QShowEvent* event) {
    CQvrDialog::showEvent(event);
    if (!posted_) {
        posted_ = true;
        // Queued, so the show event finishes before the search takes the thread; posted_ keeps a
        // later show from starting a second one.
        QMetaObject::invokeMethod(this, &CSearchProgressDlg::StartSearch, Qt::QueuedConnection);
    }
}

void CSearchProgressDlg::StartSearch() {
    // Paints at once, because a scheduled paint would wait until the search first lets events
    // through.
    repaint();
    cancel_->setFocus();
    running_ = true;
    result_ = progress_.Run(book_, request_);
    if (suggestions_ && progress_.End() == SearchDialogEnd::Ok && !result_->hits.Found()) {
        suggestion_ = suggestions_->After(request_);
    }
    running_ = false;
    // Calls the base class directly, since this class's reject would only ask for a stop.
    CQvrDialog::done(progress_.End() == SearchDialogEnd::Ok ? Accepted : Rejected);
}

void CSearchProgressDlg::reject() {
    progress_.RequestCancel();
    // Before the search has run there is no result, and during it running_ is set; either way
    // closing is left to StartSearch.
    if (!running_ && result_) {
        CQvrDialog::reject(); // the search is over; nothing is left to stop
    }
}

void CSearchProgressDlg::closeEvent(QCloseEvent* event) {
    progress_.RequestCancel();
    // Accepting the event would close the window while the search is still using it.
    event->ignore();
}

void CSearchProgressDlg::ProcessPendingInput() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void CSearchProgressDlg::ShowIcon(int) {
    // The index is not needed here: paintEvent asks progress_ for it when the scheduled paint
    // comes.
    update(iconPlace_->geometry());
}

void CSearchProgressDlg::paintEvent(QPaintEvent* event) {
    CQvrDialog::paintEvent(event);
    const int frame = progress_.IconIndex();
    const QPixmap icon = pictures::Artwork::Shared().Pixmap(
        pictures::ArtKind::Icon, pictures::art::kSearchFrames[frame], devicePixelRatioF());
    if (!icon.isNull()) {
        QPainter painter(this);
        painter.drawPixmap(iconPlace_->geometry().topLeft(), icon);
    }
}

} // namespace qvr
