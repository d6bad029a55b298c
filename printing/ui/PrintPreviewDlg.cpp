/*
 * Shows a printout page by page in Qt's preview widget, under a row of buttons. The widget asks
 * for its pages through a signal, which is passed to the page source to draw on the preview's
 * printer; page counts and the current page are then read back from the widget, and no copy is
 * kept here. Buttons and keys change pages through one clamping routine, which also refreshes the
 * label and the enabled buttons. The dialog prints nothing itself: its result tells the caller
 * whether Print was chosen.
 */
#include "printing/ui/PrintPreviewDlg.h"

#include "shell/HelpContexts.h"

#include <QApplication>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace qvr::qt {

CPrintPreviewDlg::CPrintPreviewDlg(QPrinter& printer, PreviewPages& pages, QWidget* parent)
    : CQvrDialog(parent, help::kPrintPreview), printer_(printer), pages_(pages),
      preview_(new QPrintPreviewWidget(&printer, this)), pageText_(new QLabel(this)),
      buttons_(new QWidget(this)) {
    setWindowTitle(QStringLiteral("Print Preview"));
    preview_->setAccessibleName(QStringLiteral("Pages"));
    // The preview widget shows its pages in a view of its own, and that view is what takes
    // the focus.
    for (QGraphicsView* view : preview_->findChildren<QGraphicsView*>()) {
        view->setAccessibleName(preview_->accessibleName());
    }
    preview_->setViewMode(QPrintPreviewWidget::SinglePageView);
    preview_->setZoomMode(QPrintPreviewWidget::FitInView);
    pageText_->setTextFormat(Qt::PlainText);
    pageText_->setAccessibleName(QStringLiteral("Page"));

    // The row must exist before the first AddButton call, which adds to the layout of buttons_.
    auto* row = new QHBoxLayout(buttons_);
    row->setContentsMargins(0, 0, 0, 0);
    previous_ = AddButton(QStringLiteral("P&revious Page"), QStringLiteral("Previous page"));
    next_ = AddButton(QStringLiteral("&Next Page"), QStringLiteral("Next page"));
    QPushButton* zoomIn = AddButton(QStringLiteral("Zoom &In"), QStringLiteral("Zoom in"));
    QPushButton* zoomOut = AddButton(QStringLiteral("Zoom &Out"), QStringLiteral("Zoom out"));
    QPushButton* fit = AddButton(QStringLiteral("&Whole Page"), QStringLiteral("Whole page"));
    // Added between the buttons to fix its place in the row; its stretch takes the spare width and
    // pushes Print and Close to the far end.
    row->addWidget(pageText_, 1);
    print_ = AddButton(QStringLiteral("&Print..."), QStringLiteral("Print"));
    QPushButton* close = AddButton(QStringLiteral("&Close"), QStringLiteral("Close"));
    // The other buttons are not auto-default, so Enter keeps meaning Close even after one of them
    // was clicked.
    close->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buttons_);
    layout->addWidget(preview_, 1);

    connect(previous_, &QPushButton::clicked, this, [this] { ShowPage(CurrentPage() - 1); });
    connect(next_, &QPushButton::clicked, this, [this] { ShowPage(CurrentPage() + 1); });
    connect(zoomIn, &QPushButton::clicked, preview_, [this] { preview_->zoomIn(); });
    connect(zoomOut, &QPushButton::clicked, preview_, [this] { preview_->zoomOut(); });
    connect(fit, &QPushButton::clicked, preview_, &QPrintPreviewWidget::fitInView);
    // Ends exec with 2, which differs from Qt's Rejected (0) and Accepted (1), so the caller can
    // tell Print from closing.
    connect(print_, &QPushButton::clicked, this, [this] { done(kPrintChosen); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Must be connected before updatePreview below, or the first request for pages would reach
    // nobody and the preview would stay empty.
    connect(preview_, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* device) { pages_.PaintPages(*device); });
    connect(preview_, &QPrintPreviewWidget::previewChanged, this, [this] { UpdatePageText(); });

    // Most of the screen the main window is on: a page is tall.
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QSize room = screen->availableGeometry().size();
        // On an available area of 1920 by 1000 the window becomes 1152 by 900.
        resize(room.width() * 3 / 5, room.height() * 9 / 10);
    }
    preview_->updatePreview();
    UpdatePageText();
}

QPushButton* CPrintPreviewDlg::AddButton(const QString& text, const QString& accessibleName) {
    auto* button = new QPushButton(text, buttons_);
    button->setAccessibleName(accessibleName);
    // Qt makes push buttons in a dialog auto-default, which would let a focused one take over
    // Enter.
    button->setAutoDefault(false);
    buttons_->layout()->addWidget(button);
    return button;
}

int CPrintPreviewDlg::PageCount() const {
    return preview_->pageCount();
}

int CPrintPreviewDlg::CurrentPage() const {
    return preview_->currentPage();
}

void CPrintPreviewDlg::ShowPage(int page) {
    // Callers may pass a page outside the range: 0 becomes 1, and 6 of 5 becomes 5. The inner max
    // keeps the upper bound at 1 with no pages, since clamp needs bounds in order.
    preview_->setCurrentPage(std::clamp(page, 1, std::max(1, PageCount())));
    UpdatePageText();
}

void CPrintPreviewDlg::UpdatePageText() {
    const int count = PageCount();
    pageText_->setText(count > 0 ? QStringLiteral("Page %1 of %2").arg(CurrentPage()).arg(count)
                                 : QStringLiteral("Nothing to print"));
    // On page 3 of 3 only Previous stays enabled of the two. With no pages Next and Print are both
    // off.
    previous_->setEnabled(CurrentPage() > 1);
    next_->setEnabled(CurrentPage() < count);
    print_->setEnabled(count > 0);
}

// Keys handled here stop here; the rest go to the base class, which keeps the usual dialog keys
// working.
void CPrintPreviewDlg::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_PageUp:
        ShowPage(CurrentPage() - 1);
        return;
    case Qt::Key_PageDown:
        ShowPage(CurrentPage() + 1);
        return;
    case Qt::Key_Home:
        ShowPage(1);
        return;
    case Qt::Key_End:
        ShowPage(PageCount());
        return;
    case Qt::Key_Plus:
        preview_->zoomIn();
        return;
    case Qt::Key_Minus:
        preview_->zoomOut();
        return;
    default:
        CQvrDialog::keyPressEvent(event);
    }
}

} // namespace qvr::qt
