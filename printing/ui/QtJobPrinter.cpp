/*
 * Runs one print job as a single QPainter session on a device that the derived printer supplies.
 * The first StartDocument() opens the output and starts the painter, later ones join the same
 * session, and Finish() ends it. An error in opening, starting or paging is latched in failed_,
 * after which no document or page starts again. The derived classes differ in how they open the
 * output, detect a device error and discard an unsuccessful job.
 */
#include "printing/ui/QtJobPrinter.h"

#include "platform/qt/QtConversions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

namespace qvr::qt {

namespace {

constexpr int kPdfResolution = 1200;

} // namespace

CQtJobPrinter::~CQtJobPrinter() = default;

// Derived constructors must call this before the printer is used, since PageSurface() dereferences
// surface_. The surface exists before painting starts, and StartDocument() gives it the painter
// later.
void CQtJobPrinter::SetDevice(QPagedPaintDevice& device) {
    device_ = &device;
    surface_ = std::make_unique<QtSurface>(nullptr, device);
}

bool CQtJobPrinter::StartDocument(std::string_view name) {
    if (failed_) {
        return false;
    }
    if (!painter_.isActive()) {
        // The output is opened before the painter begins, because the document name or the file
        // must be in place when the device starts writing.
        if (!OpenOutput(name) || !painter_.begin(device_)) {
            failed_ = true;
            return false;
        }
        surface_->SetPainter(&painter_);
    }
    return true;
}

bool CQtJobPrinter::StartPage() {
    if (failed_ || !painter_.isActive() || pageOpen_) {
        return false;
    }
    // The first page comes with the painter; every later one is asked for.
    if (pagesStarted_ > 0 && !device_->newPage()) {
        failed_ = true;
        return false;
    }
    // Counts over the whole job, not per document: if the text took 3 pages, the first page of the
    // notes finds 3 here and asks the device for a new page.
    ++pagesStarted_;
    pageOpen_ = true;
    return true;
}

// The page counts as closed even when the result is false; calling this with no page open also
// gives false.
bool CQtJobPrinter::EndPage() {
    const bool was = pageOpen_;
    pageOpen_ = false;
    return was && !failed_ && !DeviceFailed();
}

// Leaves the painter running so that another document can follow in the same job; EndPainting()
// closes it.
bool CQtJobPrinter::EndDocument() {
    return !failed_ && !DeviceFailed();
}

bool CQtJobPrinter::AbortRequested() {
    // The cancel window works through here, and only through here, while the job runs.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // A device error is also raised in the shared flag, so whoever reads that flag sees the job as
    // stopped.
    if (DeviceFailed()) {
        failed_ = true;
        if (abort_) {
            abort_->aborted = true;
        }
    }
    return failed_ || (abort_ && abort_->aborted);
}

bool CQtJobPrinter::EndPainting() {
    if (!painter_.isActive()) {
        return !failed_;
    }
    surface_->SetPainter(nullptr);
    // The painter is ended first in the expression, so it is closed even when the job has already
    // failed.
    return painter_.end() && !failed_ && !DeviceFailed();
}

CSystemJobPrinter::CSystemJobPrinter(const QString& printerName, const QPageLayout& layout)
    : printer_(std::make_unique<QPrinter>(QPrinterInfo::printerInfo(printerName),
                                          QPrinter::HighResolution)) {
    printer_->setPageLayout(layout);
    printer_->setFullPage(true);
    SetDevice(*printer_);
}

// The abort must come before the painter ends, because ending it normally would complete the job
// and let it print.
CSystemJobPrinter::~CSystemJobPrinter() {
    if (Painting()) {
        printer_->abort();
        EndPainting();
    }
}

bool CSystemJobPrinter::Valid() const {
    return printer_->isValid() && printer_->outputFormat() == QPrinter::NativeFormat;
}

bool CSystemJobPrinter::OpenOutput(std::string_view name) {
    printer_->setDocName(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
    return true;
}

bool CSystemJobPrinter::DeviceFailed() const {
    return printer_->printerState() == QPrinter::Error ||
           printer_->printerState() == QPrinter::Aborted;
}

// EndPainting() does nothing to a painter that is no longer active, so a second call is harmless.
void CSystemJobPrinter::Finish(bool succeeded) {
    if (!succeeded && Painting()) {
        printer_->abort();
    }
    EndPainting();
}

// The writer is bound to file_ before that has a name; OpenOutput() names and opens it. file_ is
// declared before writer_ and so is destroyed after it.
CPdfJobPrinter::CPdfJobPrinter(const QString& folder, std::string_view title,
                               const QPageLayout& layout)
    : folder_(folder), title_(ToQString(title).toStdString()),
      writer_(std::make_unique<QPdfWriter>(&file_)) {
    writer_->setResolution(kPdfResolution);
    QPageLayout full = layout;
    full.setMargins(QMarginsF(0, 0, 0, 0));
    full.setMinimumMargins(QMarginsF(0, 0, 0, 0));
    writer_->setPageLayout(full);
    SetDevice(*writer_);
}

// A job dropped without Finish() is treated as failed, which removes its partial file.
CPdfJobPrinter::~CPdfJobPrinter() {
    if (file_.isOpen() && !kept_) {
        Finish(false);
    }
}

// The file is named after the title given to the constructor; name goes only into the PDF's
// creator field. If the names for copies 1 and 2 are taken, the loop settles on copy 3.
bool CPdfJobPrinter::OpenOutput(std::string_view name) {
    writer_->setTitle(QString::fromStdString(title_));
    writer_->setCreator(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
    const QDir dir(folder_);
    for (int copy = 1; copy <= kMaxCopies; ++copy) {
        const QString candidate = dir.filePath(QString::fromStdString(PdfFileName(title_, copy)));
        file_.setFileName(candidate);
        // NewOnly creates the file or fails: a name that exists, also as a link, is never
        // opened.
        if (file_.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                       QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            path_ = candidate;
            return true;
        }
        // exists() follows links and reports false for a dangling one, so the link test is needed
        // to count that name as taken and go on.
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink()) {
            return false; // not a name taken: the folder cannot be written
        }
    }
    return false;
}

void CPdfJobPrinter::Finish(bool succeeded) {
    // Painting ends before the flush and close because the writer still puts data into the file at
    // that point.
    const bool painted = EndPainting();
    // Also reached on a repeated call, where kept_ must stay as the first call set it.
    if (!file_.isOpen()) {
        return;
    }
    const bool flushed = file_.flush();
    file_.close();
    kept_ = succeeded && painted && flushed && file_.error() == QFileDevice::NoError;
    if (!kept_) {
        file_.remove();
    }
}

} // namespace qvr::qt
