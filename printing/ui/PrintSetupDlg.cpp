/*
 * Shows the current print choice and, on OK, hands a new one back to the CQtPrinters it was given.
 * The constructor fills the widgets from that object and accept() reads them again, so nothing
 * changes there before OK and Cancel has nothing to undo. The combo boxes carry the real values as
 * item data: the page size id, and the printer's name, which is empty for the PDF entry.
 */
#include "printing/ui/PrintSetupDlg.h"

#include "shell/HelpContexts.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSize>
#include <QPushButton>
#include <QRadioButton>

namespace qvr::qt {

namespace {

// The combo box lists them in this order, and the first is also what is shown when the current
// paper is not among them.
constexpr std::array kPapers = {QPageSize::A4,       QPageSize::Letter, QPageSize::Legal,
                                QPageSize::A5,       QPageSize::A3,     QPageSize::B5,
                                QPageSize::Executive};

QLabel* Label(const QString& text, QWidget* buddy, QWidget* parent, const QRect& where) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    label->setGeometry(where);
    return label;
}

} // namespace

CPrintSetupDlg::CPrintSetupDlg(CQtPrinters& printers, QWidget* parent)
    : CQvrDialog(parent, help::kPrintSetup), printers_(printers) {
    setWindowTitle(QStringLiteral("Print Setup"));
    setFixedSize(UnitsSize(260, 150));

    printer_ = new QComboBox(this);
    printer_->setGeometry(Units(60, 8, 140, 12));
    for (const QString& name : CQtPrinters::SystemPrinters()) {
        printer_->addItem(name, name);
    }
    printer_->addItem(QString::fromLatin1(kPdfPrinterText), QString());
    // The PDF entry is added last, so count() - 1 is its index. With two system printers it sits
    // at 2, and a chosen name that is no longer listed gives -1 and selects it.
    const int current = printer_->findData(printers.PrinterName());
    printer_->setCurrentIndex(current >= 0 ? current : printer_->count() - 1);
    Label(QStringLiteral("&Printer:"), printer_, this, Units(8, 10, 50, 10));

    folder_ = new QLineEdit(printers.PdfFolder(), this);
    folder_->setGeometry(Units(60, 26, 140, 12));
    Label(QStringLiteral("PDF &folder:"), folder_, this, Units(8, 28, 50, 10));
    browse_ = new QPushButton(QStringLiteral("&Browse..."), this);
    browse_->setGeometry(Units(204, 25, 48, 14));
    connect(browse_, &QPushButton::clicked, this, [this] { Browse(); });

    paper_ = new QComboBox(this);
    paper_->setGeometry(Units(60, 48, 140, 12));
    for (const QPageSize::PageSizeId id : kPapers) {
        paper_->addItem(QPageSize::name(id), static_cast<int>(id));
    }
    const int paper = paper_->findData(static_cast<int>(printers.PageLayout().pageSize().id()));
    paper_->setCurrentIndex(paper >= 0 ? paper : 0);
    Label(QStringLiteral("Paper &size:"), paper_, this, Units(8, 50, 50, 10));

    // Both buttons have the group box as parent: that makes them exclude each other, and their
    // positions count from its corner.
    auto* orientation = new QGroupBox(QStringLiteral("Orientation"), this);
    orientation->setGeometry(Units(8, 68, 192, 36));
    portrait_ = new QRadioButton(QStringLiteral("P&ortrait"), orientation);
    portrait_->setGeometry(Units(8, 14, 70, 12));
    landscape_ = new QRadioButton(QStringLiteral("&Landscape"), orientation);
    landscape_->setGeometry(Units(90, 14, 80, 12));
    (printers.PageLayout().orientation() == QPageLayout::Landscape ? landscape_ : portrait_)
        ->setChecked(true);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(Units(150, 126, 50, 14));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setGeometry(Units(204, 126, 48, 14));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Connected only after the boxes are filled, so adding items does not call PrinterChanged();
    // the direct call then sets the folder row for the initial selection.
    connect(printer_, &QComboBox::currentIndexChanged, this, [this] { PrinterChanged(); });
    PrinterChanged();
}

void CPrintSetupDlg::PrinterChanged() {
    const bool pdf = printer_->currentData().toString().isEmpty();
    folder_->setEnabled(pdf);
    browse_->setEnabled(pdf);
}

void CPrintSetupDlg::Browse() {
    const QString chosen =
        QFileDialog::getExistingDirectory(this, QStringLiteral("PDF Folder"), folder_->text());
    if (!chosen.isEmpty()) {
        folder_->setText(chosen);
    }
}

void CPrintSetupDlg::accept() {
    const QString folder = folder_->text().trimmed();
    const bool pdf = printer_->currentData().toString().isEmpty();
    // A bad folder holds up OK only for the PDF printer. Returning without the base accept() keeps
    // the dialog open.
    if (pdf && PdfFolderProblemOf(folder)) {
        QMessageBox::warning(this, QStringLiteral("Print Setup"),
                             QStringLiteral("The PDF folder cannot be written:\n%1").arg(folder));
        folder_->setFocus();
        return;
    }
    const QPageLayout layout(
        QPageSize(static_cast<QPageSize::PageSizeId>(paper_->currentData().toInt())),
        landscape_->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait,
        QMarginsF(0, 0, 0, 0));
    // For a system printer the stored folder is passed back, so Choose() finds it unchanged and
    // leaves the settings file alone.
    printers_.Choose(printer_->currentData().toString(), layout,
                     pdf ? folder : printers_.PdfFolder());
    CQvrDialog::accept();
}

} // namespace qvr::qt
