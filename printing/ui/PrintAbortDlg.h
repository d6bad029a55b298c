#pragma once
// CPrintAbortDlg: the small window a print job shows while it runs, "Printing information from
// current window..." with the page being printed and Cancel. It is window-modal over the main
// window, so the main window and its children take no input while the job runs; Cancel (or
// Escape) sets the job's abort flag and closes it. Closing the main window is refused meanwhile.

#include "platform/qt/QtDialog.h"
#include "printing/ui/QtJobPrinter.h"
#include "textengine/PrintSettings.h"

class QLabel;
class QPushButton;

namespace qvr::qt {

class CPrintAbortDlg final : public CQvrDialog, public PrintProgress {
    Q_OBJECT
public:
    static constexpr int kPageTextId = 205;

    // flag outlives the dialog; mainWindow (may be null) is blocked while the dialog is open.
    CPrintAbortDlg(QWidget* mainWindow, PrintAbortFlag& flag);
    ~CPrintAbortDlg() override;

    void Open() override;
    void ShowPage(int page) override;
    void Close() override;

    QLabel* PageText() const { return pageText_; }
    QPushButton* CancelButton() const { return cancel_; }

protected:
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Cancel();

    QWidget* mainWindow_;
    PrintAbortFlag& flag_;
    QLabel* pageText_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

} // namespace qvr::qt
