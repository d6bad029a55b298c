/*
 * Remembers the printer and page layout for this run and opens a job printer for them. The first
 * question about either settles the default through ChooseDefault(), unless Choose() has set them
 * before. An empty printer name stands for PDF throughout, and only the PDF folder goes to the
 * settings file.
 */
#include "printing/ui/QtPrinters.h"

#include "platform/posix/PosixFolders.h"

#include <QFile>

#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPrinterInfo>
#include <QStandardPaths>

namespace qvr::qt {

namespace {

// A4 stands in both for an unknown printer, the empty PDF name included, and for one without a
// valid default size.
QPageLayout LayoutFor(const QString& printerName) {
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    const QPageSize size = info.isNull() ? QPageSize(QPageSize::A4) : info.defaultPageSize();
    return QPageLayout(size.isValid() ? size : QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

} // namespace

std::optional<PdfFolderProblem> PdfFolderProblemOf(const QString& folder) {
    switch (CheckWritableFolder(QFile::encodeName(folder).toStdString())) {
    case FolderUse::Usable:
        return std::nullopt;
    case FolderUse::Missing:
        return PdfFolderProblem::Missing;
    case FolderUse::DanglingLink:
        return PdfFolderProblem::DanglingLink;
    case FolderUse::NotAFolder:
        return PdfFolderProblem::NotAFolder;
    case FolderUse::ReadOnly:
        break;
    }
    return PdfFolderProblem::ReadOnly;
}

CQtPrinters::CQtPrinters(ProfileFile& settings) : settings_(settings) {}

void CQtPrinters::ChooseDefault() const {
    if (chosen_) {
        return;
    }
    // With no default printer the first listed one is taken. If none is listed, the name stays
    // empty, which selects PDF.
    chosen_ = true;
    const QPrinterInfo system = QPrinterInfo::defaultPrinter();
    if (!system.isNull()) {
        printerName_ = system.printerName();
    } else if (const QStringList names = SystemPrinters(); !names.isEmpty()) {
        printerName_ = names.front();
    }
    layout_ = LayoutFor(printerName_);
}

const QString& CQtPrinters::PrinterName() const {
    ChooseDefault();
    return printerName_;
}

const QPageLayout& CQtPrinters::PageLayout() const {
    ChooseDefault();
    return layout_;
}

QStringList CQtPrinters::SystemPrinters() {
    return QPrinterInfo::availablePrinterNames();
}

QString CQtPrinters::DefaultPdfFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The system may name a documents folder that does not exist, hence the test.
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) {
        return documents;
    }
    return QDir::homePath();
}

QString CQtPrinters::PdfFolder() const {
    const std::optional<std::string> stored = settings_.ReadFullText(kSection, kPdfFolderKey);
    if (stored && !stored->empty()) {
        return QString::fromStdString(*stored);
    }
    return DefaultPdfFolder();
}

bool CQtPrinters::Choose(const QString& printerName, const QPageLayout& layout,
                         const QString& pdfFolder) {
    chosen_ = true;
    printerName_ = printerName;
    layout_ = layout;
    // An unchanged folder is not written, so a default that was merely confirmed stays unset and
    // is worked out anew each time.
    if (pdfFolder == PdfFolder()) {
        return true;
    }
    return settings_.WriteText(kSection, kPdfFolderKey, pdfFolder.toStdString());
}

std::unique_ptr<JobPrinter> CQtPrinters::Open(std::string_view title) {
    if (!UsesPdf()) {
        auto printer = std::make_unique<CSystemJobPrinter>(PrinterName(), PageLayout());
        // An invalid printer falls through to PDF for this job only: the chosen name is kept and
        // tried again next time.
        if (printer->Valid()) {
            printer->SetAbortFlag(abort_);
            return printer;
        }
        // The chosen printer is gone: the PDF printer stands in.
    }
    why_.clear();
    const QString folder = PdfFolder();
    if (const auto problem = PdfFolderProblemOf(folder)) {
        why_ = UnusablePdfFolderMessage(folder.toStdString(), *problem);
        return nullptr;
    }
    // Nothing is created on disk yet; the file is opened by the job's first StartDocument().
    auto pdf = std::make_unique<CPdfJobPrinter>(folder, title, PageLayout());
    pdf->SetAbortFlag(abort_);
    return pdf;
}

} // namespace qvr::qt
