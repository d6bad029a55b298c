/*
 * Carries one print job from its first document to Finish(), painting on a device that the derived
 * printer supplies through SetDevice(). The first StartDocument() opens the output and begins the
 * painter; further documents and pages go on with the same painter until Finish() ends it. An
 * error noted in failed_ is never cleared, so the calls after it fail too. The PDF printers add
 * where the file is created and how it gets its final name, and a file that is not kept is
 * removed.
 */
#include "printing/ui/QtJobPrinter.h"

#include "platform/qt/QtConversions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qvr::qt {

CQtJobPrinter::~CQtJobPrinter() = default;

// Derived constructors call this before anything else uses the surface, which PageSurface()
// dereferences unchecked. The surface has no painter until StartDocument() attaches one.
void CQtJobPrinter::SetDevice(QPagedPaintDevice& device) {
    device_ = &device;
    surface_ = std::make_unique<QtSurface>(nullptr, device);
}

// Only the first call of a job opens anything. A second document finds the painter active and
// joins the same output, so its name is not used.
bool CQtJobPrinter::StartDocument(std::string_view name) {
    if (failed_) {
        return false;
    }
    if (!painter_.isActive()) {
        if (!OpenOutput(name) || !painter_.begin(device_)) {
            failed_ = true;
            return false;
        }
        surface_->SetPainter(&painter_);
    }
    return true;
}

// pagesStarted_ counts across documents: a text of three pages and one page of notes make four
// pages and three newPage() calls.
bool CQtJobPrinter::StartPage() {
    if (failed_ || !painter_.isActive() || pageOpen_) {
        return false;
    }
    // The first page comes with the painter; every later one is asked for.
    if (pagesStarted_ > 0 && !device_->newPage()) {
        failed_ = true;
        return false;
    }
    ++pagesStarted_;
    pageOpen_ = true;
    return true;
}

bool CQtJobPrinter::EndPage() {
    const bool was = pageOpen_;
    pageOpen_ = false;
    return was && !failed_ && !DeviceFailed();
}

// Leaves the painter running, since another document may follow; EndPainting() is what ends it.
bool CQtJobPrinter::EndDocument() {
    return !failed_ && !DeviceFailed();
}

bool CQtJobPrinter::AbortRequested() {
    // The cancel window works through here, and only through here, while the job runs.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Checked after the events, so a cancel handled just now already counts. A device error is
    // also written to the shared flag, where its owner can see it.
    if (DeviceFailed()) {
        failed_ = true;
        if (abort_) {
            abort_->aborted = true;
        }
    }
    return failed_ || (abort_ && abort_->aborted);
}

// May be called again once painting has ended. The surface lets go of the painter first, and end()
// comes first in the condition so that it runs even for a failed job.
bool CQtJobPrinter::EndPainting() {
    if (!painter_.isActive()) {
        return !failed_;
    }
    surface_->SetPainter(nullptr);
    return painter_.end() && !failed_ && !DeviceFailed();
}

CSystemJobPrinter::CSystemJobPrinter(const QString& printerName, const QPageLayout& layout)
    : printer_(std::make_unique<QPrinter>(QPrinterInfo::printerInfo(printerName),
                                          QPrinter::HighResolution)) {
    printer_->setPageLayout(layout);
    printer_->setFullPage(true);
    SetDevice(*printer_);
}

// Still painting here means Finish() was not called, so the job is dropped. The painter belongs to
// the base class and outlives printer_, so it has to end now.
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

void CSystemJobPrinter::Finish(bool succeeded) {
    // The abort comes before the painter ends, because ending it normally completes the job.
    if (!succeeded && Painting()) {
        printer_->abort();
    }
    EndPainting();
}

CPreviewJobPrinter::CPreviewJobPrinter(QPrinter& printer) {
    SetDevice(printer);
    // The preview records its pages; glyph runs would be kept as outlines.
    DeviceSurface().SetTextDrawing(QtSurface::TextDrawing::Strings);
}

CPdfWriterJobPrinter::CPdfWriterJobPrinter(std::string_view title, const QPageLayout& layout)
    : title_(ToQString(title).toStdString()), writer_(std::make_unique<QPdfWriter>(&file_)) {
    writer_->setResolution(kPdfResolution);
    QPageLayout full = layout;
    full.setMargins(QMarginsF(0, 0, 0, 0));
    full.setMinimumMargins(QMarginsF(0, 0, 0, 0));
    writer_->setPageLayout(full);
    SetDevice(*writer_);
}

CPdfWriterJobPrinter::~CPdfWriterJobPrinter() {
    // Finish(false) stops before Keep(), which must not be reached here: the derived part of the
    // object is already destroyed.
    if (file_.isOpen() && !kept_) {
        Finish(false);
    }
}

bool CPdfWriterJobPrinter::OpenOutput(std::string_view name) {
    writer_->setTitle(QString::fromStdString(title_));
    writer_->setCreator(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
    return OpenFile();
}

void CPdfWriterJobPrinter::Finish(bool succeeded) {
    const bool painted = EndPainting();
    // Without this return, remove() below could delete a file that was there before: after a
    // failed open, file_ may still hold the name of one.
    if (!file_.isOpen()) {
        return;
    }
    // The contents reach the disk before the file is put in place.
    const bool flushed = file_.flush() && ::fsync(file_.handle()) == 0;
    file_.close();
    // Keep() stands last, so the file is put in place only when all before it succeeded.
    // OutputPath() stays empty unless kept_ is set.
    kept_ = succeeded && painted && flushed && file_.error() == QFileDevice::NoError && Keep();
    if (!kept_) {
        file_.remove();
    }
}

CPdfJobPrinter::CPdfJobPrinter(const QString& folder, std::string_view title,
                               const QPageLayout& layout)
    : CPdfWriterJobPrinter(title, layout), folder_(folder) {}

QString CPdfJobPrinter::NextFreeName(const QString& folder, std::string_view titleUtf8) {
    const QDir dir(folder);
    for (int copy = 1; copy <= kMaxCopies; ++copy) {
        const QString candidate =
            dir.filePath(QString::fromStdString(PdfFileName(titleUtf8, copy)));
        // exists() follows links and is false for one that leads nowhere, so links are tested
        // separately. The result is only a forecast, and empty when all the names are taken.
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink()) {
            return candidate;
        }
    }
    return {};
}

bool CPdfJobPrinter::OpenFile() {
    const QDir dir(folder_);
    for (int copy = 1; copy <= kMaxCopies; ++copy) {
        const QString candidate = dir.filePath(QString::fromStdString(PdfFileName(Title(), copy)));
        File().setFileName(candidate);
        // NewOnly creates the file or fails: a name that exists, also as a link, is never
        // opened.
        if (File().open(QIODevice::WriteOnly | QIODevice::NewOnly,
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            SetPath(candidate);
            return true;
        }
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink()) {
            return false; // not a name taken: the folder cannot be written
        }
    }
    return false;
}

CPdfFileJobPrinter::Target CPdfFileJobPrinter::Inspect(const QString& path) {
    struct stat info {};
    // lstat looks at a link itself, not at what it points to, so a link is refused. So is a path
    // that cannot be examined for a reason other than ENOENT.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) {
        return errno == ENOENT ? Target::New : Target::Refused;
    }
    return S_ISREG(info.st_mode) ? Target::Existing : Target::Refused;
}

CPdfFileJobPrinter::CPdfFileJobPrinter(const QString& path, std::string_view title,
                                       const QPageLayout& layout)
    : CPdfWriterJobPrinter(title, layout), target_(path) {}

bool CPdfFileJobPrinter::OpenFile() {
    const auto mode = QIODevice::WriteOnly | QIODevice::NewOnly;
    const auto privateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    switch (Inspect(target_)) {
    // temporary_ stays empty here, which tells Keep() that there is nothing to rename.
    case Target::New:
        File().setFileName(target_);
        SetPath(target_);
        return File().open(mode, privateFile);
    case Target::Existing:
        break;
    case Target::Refused:
        return false;
    }
    // A hidden temporary beside the file, under a name no one can guess ahead.
    const QFileInfo info(target_);
    for (int attempt = 0; attempt < 16; ++attempt) {
        // For "a.pdf" this gives ".a.pdf.", 16 hexadecimal digits and ".tmp". Being in the same
        // folder lets rename put it in place in one step.
        temporary_ = info.dir().filePath(
            QStringLiteral(".%1.%2.tmp")
                .arg(info.fileName())
                .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0')));
        File().setFileName(temporary_);
        if (File().open(mode, privateFile)) {
            SetPath(target_);
            return true;
        }
        // Another attempt helps only if the name was taken; otherwise the folder itself is the
        // trouble.
        if (!QFileInfo::exists(temporary_) && !QFileInfo(temporary_).isSymLink()) {
            break;
        }
    }
    temporary_.clear();
    return false;
}

bool CPdfFileJobPrinter::Keep() {
    if (temporary_.isEmpty()) {
        return true;
    }
    // rename replaces whatever is at the name, a link included, and never follows it.
    if (::rename(QFile::encodeName(temporary_).constData(),
                 QFile::encodeName(target_).constData()) != 0) {
        return false;
    }
    // Syncing the folder makes the new name itself durable. The file is already in place, so a
    // failure here does not fail the job.
    const QByteArray folder = QFile::encodeName(QFileInfo(target_).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        (void)::fsync(fd);
        ::close(fd);
    }
    File().setFileName(target_);
    return true;
}

} // namespace qvr::qt
