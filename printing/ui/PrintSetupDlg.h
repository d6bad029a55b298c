#pragma once
// Print Setup: the printer (the system's, and the PDF printer with its folder), the paper and
// the orientation the Print command uses.

#include "platform/qt/QtDialog.h"
#include "printing/ui/QtPrinters.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qvr::qt {

class CPrintSetupDlg final : public CQvrDialog {
    Q_OBJECT
public:
    static constexpr const char* kPdfPrinterText = "PDF file";

    // printers outlives the dialog; OK hands the choice to it.
    CPrintSetupDlg(CQtPrinters& printers, QWidget* parent);

    QComboBox* Printer() const { return printer_; }
    QComboBox* Paper() const { return paper_; }
    QLineEdit* Folder() const { return folder_; }
    QRadioButton* Landscape() const { return landscape_; }

protected:
    void accept() override;

private:
    void PrinterChanged();
    void Browse();

    CQtPrinters& printers_;
    QComboBox* printer_ = nullptr;
    QComboBox* paper_ = nullptr;
    QLineEdit* folder_ = nullptr;
    QPushButton* browse_ = nullptr;
    QRadioButton* portrait_ = nullptr;
    QRadioButton* landscape_ = nullptr;
};

} // namespace qvr::qt
