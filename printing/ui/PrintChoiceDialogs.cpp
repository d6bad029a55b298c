/*
 * Asks the reader how to print and where to save, using Qt's own dialogs. The Print dialog works
 * on a temporary printer set up from the program's current choice; once accepted, its pages,
 * copies and notes go into the job, and a newly picked printer goes back into the shared printers,
 * where the next Open finds it. A cancelled dialog leaves both untouched.
 */
#include "printing/ui/PrintChoiceDialogs.h"

#include "platform/qt/QtConversions.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPageRanges>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QVBoxLayout>

namespace qvr::qt {

namespace {

// Points at a dialog on the stack of Choose, so it is set only around exec and cleared before any
// return.
QPrintDialog* openDialog = nullptr;

// The "Notes" page of the dialog's options.
QWidget* NotesPage(bool checked, QCheckBox*& box) {
    auto* page = new QWidget;
    page->setWindowTitle(QStringLiteral("Notes"));
    // The box is a child of the page, so the pointer handed back is good only as long as the page
    // lives.
    box = new QCheckBox(ToQString(kPrintNotesLabel), page);
    box->setChecked(checked);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(box);
    layout->addStretch();
    return page;
}

void ReadPages(const QPrinter& printer, PageSelection& pages) {
    // Cleared first so that spans from an earlier choice cannot survive; an empty list means no
    // range was picked. Entering 1-3,5 gives the spans {1, 3} and {5, 5}.
    pages.spans.clear();
    if (printer.printRange() != QPrinter::PageRange) {
        return;
    }
    for (const QPageRanges::Range& range : printer.pageRanges().toRangeList()) {
        pages.spans.push_back({range.from, range.to});
    }
}

} // namespace

CPrintDialogChooser::CPrintDialogChooser(CQtPrinters& printers, QWidget* parent)
    : printers_(printers), parent_(parent) {}

QPrintDialog* CPrintDialogChooser::Open() {
    return openDialog;
}

bool CPrintDialogChooser::Choose(CPrintSettings& job, int pageCount) {
    QPrinter printer(QPrinter::HighResolution);
    if (printers_.UsesPdf()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(CPdfJobPrinter::NextFreeName(printers_.PdfFolder(), job.title));
    } else {
        printer.setPrinterName(printers_.PrinterName());
    }
    printer.setPageLayout(printers_.PageLayout());
    QPrintDialog dialog(&printer, parent_);
    dialog.setWindowTitle(QStringLiteral("Print"));
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                      QAbstractPrintDialog::PrintCollateCopies |
                      QAbstractPrintDialog::PrintShowPageSize);
    // A count of 0 still gives the valid range 1 to 1.
    dialog.setMinMax(1, std::max(1, pageCount));
    QCheckBox* notes = nullptr;
    dialog.setOptionTabs({NotesPage(job.includeNotes != 0, notes)});
    // The PDF printer names its files itself, as Print does; Save as PDF is where a name is
    // chosen.
    if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("filename"))) {
        name->setReadOnly(true);
    }
    openDialog = &dialog;
    const int result = dialog.exec();
    openDialog = nullptr;
    if (result != QDialog::Accepted) {
        return false;
    }
    // The box belongs to the dialog, so it is read before the dialog goes out of scope.
    job.includeNotes = notes->isChecked() ? 1 : 0;
    job.copies = std::max(1, printer.copyCount());
    job.collate = printer.collateCopies();
    ReadPages(printer, job.pages);
    // A printer picked in the dialog becomes the one printed on, as if chosen in Print Setup.
    if (printer.outputFormat() == QPrinter::NativeFormat &&
        printer.printerName() != printers_.PrinterName()) {
        printers_.Choose(printer.printerName(), printer.pageLayout(), printers_.PdfFolder());
    } else if (printer.outputFormat() == QPrinter::PdfFormat && !printers_.UsesPdf()) {
        // The empty name selects the PDF printer; the folder is passed back unchanged.
        printers_.Choose({}, printer.pageLayout(), printers_.PdfFolder());
    }
    return true;
}

PrintOptionsChooser& CDesktopChoiceDialogs::PrintOptions(CQtPrinters& printers, QWidget* parent) {
    // Replaces the chooser of the previous call, so a reference returned earlier is no longer
    // valid. The new one lasts until the next call or the end of this object.
    chooser_.emplace(printers, parent);
    return *chooser_;
}

std::optional<QString> CDesktopChoiceDialogs::PdfName(const QString& suggested, QWidget* parent) {
    QFileDialog dialog(parent, QStringLiteral("Save as PDF"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("PDF files (*.pdf)"));
    // A name typed without an extension gets one: "notes" comes back as "notes.pdf".
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    // The suggested full path is split because the dialog takes the folder and the name
    // separately.
    const QFileInfo start(suggested);
    dialog.setDirectory(start.absolutePath());
    dialog.selectFile(start.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().front();
}

} // namespace qvr::qt
