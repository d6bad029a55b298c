#pragma once
// Print Preview: the pages exactly as Print would put them out, one at a time, drawn by Qt's
// print preview on a printer like the chosen one. Previous and next page, zoom in and out, fit
// the page, and Print, which closes the preview and opens the Print dialog.

#include "platform/qt/QtDialog.h"

class QLabel;
class QPrinter;
class QPrintPreviewWidget;
class QPushButton;

namespace qvr::qt {

// What draws the previewed pages.
class PreviewPages {
public:
    virtual ~PreviewPages() = default;
    // Draws every page of the printout on printer, one newPage between pages.
    virtual void PaintPages(QPrinter& printer) = 0;
};

class CPrintPreviewDlg final : public CQvrDialog {
    Q_OBJECT
public:
    // The result exec gives when the reader chose Print.
    static constexpr int kPrintChosen = 2;

    // printer and pages outlive the dialog.
    CPrintPreviewDlg(QPrinter& printer, PreviewPages& pages, QWidget* parent);

    int PageCount() const;
    int CurrentPage() const;
    // The printer the pages are laid out for, and the pages drawn again on it (to keep or check
    // what the preview shows).
    QPrinter& Printer() const { return printer_; }
    void RenderPages(QPrinter& printer) { pages_.PaintPages(printer); }
    QPrintPreviewWidget* Preview() const { return preview_; }
    QLabel* PageText() const { return pageText_; }
    QPushButton* PrintButton() const { return print_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPushButton* AddButton(const QString& text, const QString& accessibleName);
    void ShowPage(int page);
    void UpdatePageText();

    QPrinter& printer_;
    PreviewPages& pages_;
    QPrintPreviewWidget* preview_;
    QLabel* pageText_;
    QPushButton* previous_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* print_ = nullptr;
    QWidget* buttons_;
};

} // namespace qvr::qt
