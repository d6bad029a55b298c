#pragma once
// Printers for one job on Qt: a system printer through Qt Print Support, or a PDF file written
// into a folder. Pages are drawn through a QtSurface on the device; the text engine's "documents"
// (the text, then the notes) go out as one job, so a PDF holds both and a printer gets one job.

#include "platform/qt/QtSurface.h"
#include "printing/PrintCommand.h"

#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QString>
#include <memory>

class QPagedPaintDevice;
class QPrinter;
class QPdfWriter;

namespace qvr::qt {

// The flag the cancel window sets and the job reads between lines and pages.
struct PrintAbortFlag {
    bool aborted = false;
};

// The resolution PDF files are drawn at.
inline constexpr int kPdfResolution = 1200;

class CQtJobPrinter : public JobPrinter {
public:
    ~CQtJobPrinter() override;

    Surface& PageSurface() override { return *surface_; }
    bool StartDocument(std::string_view name) override;
    bool StartPage() override;
    bool EndPage() override;
    bool EndDocument() override;
    bool AbortRequested() override;

    // The flag the cancel window sets; null leaves only printer errors to stop the job.
    void SetAbortFlag(PrintAbortFlag* flag) { abort_ = flag; }

protected:
    // device is owned by the derived printer and outlives this object's painting.
    void SetDevice(QPagedPaintDevice& device);
    // Called before the first page is painted; false when the output cannot be opened.
    virtual bool OpenOutput(std::string_view name) = 0;
    virtual bool DeviceFailed() const { return false; }
    bool Painting() const { return painter_.isActive(); }
    QtSurface& DeviceSurface() { return *surface_; }
    bool EndPainting();

private:
    QPagedPaintDevice* device_ = nullptr;
    std::unique_ptr<QtSurface> surface_;
    QPainter painter_;
    PrintAbortFlag* abort_ = nullptr;
    bool pageOpen_ = false;
    int pagesStarted_ = 0;
    bool failed_ = false;
};

// A system printer by name (as Qt Print Support lists it), in its high resolution.
class CSystemJobPrinter final : public CQtJobPrinter {
public:
    CSystemJobPrinter(const QString& printerName, const QPageLayout& layout);
    ~CSystemJobPrinter() override;
    bool Valid() const;
    void Finish(bool succeeded) override;
    std::string OutputPath() const override { return {}; }

private:
    bool OpenOutput(std::string_view name) override;
    bool DeviceFailed() const override;
    std::unique_ptr<QPrinter> printer_;
};

// The pages of a print preview: drawn on the preview's own printer, which records them. Nothing
// is printed, and the preview is not interrupted to handle input.
class CPreviewJobPrinter final : public CQtJobPrinter {
public:
    // printer belongs to the preview and outlives this object.
    explicit CPreviewJobPrinter(QPrinter& printer);
    ~CPreviewJobPrinter() override { EndPainting(); }
    bool AbortRequested() override { return false; }
    void Finish(bool) override { EndPainting(); }
    std::string OutputPath() const override { return {}; }

private:
    bool OpenOutput(std::string_view) override { return true; }
};

// A PDF file drawn at 1200 dpi on pages of the given layout, readable by the user only. Where
// the file comes from is the derived printer's; a job that fails or is cancelled leaves no file.
class CPdfWriterJobPrinter : public CQtJobPrinter {
public:
    ~CPdfWriterJobPrinter() override;
    void Finish(bool succeeded) override;
    std::string OutputPath() const override { return kept_ ? path_.toStdString() : std::string(); }

protected:
    CPdfWriterJobPrinter(std::string_view title, const QPageLayout& layout);
    // Opens File() for writing; false when no file can be had.
    virtual bool OpenFile() = 0;
    // Once everything is written, flushed and the file closed: puts it in place; false when
    // it could not be kept.
    virtual bool Keep() { return true; }
    // The file the job wrote, once it is in place.
    void SetPath(const QString& path) { path_ = path; }
    QFile& File() { return file_; }
    const std::string& Title() const { return title_; }

private:
    bool OpenOutput(std::string_view name) final;
    std::string title_; // UTF-8, for the file name
    QFile file_;
    std::unique_ptr<QPdfWriter> writer_;
    QString path_;
    bool kept_ = false;
};

// A PDF file in folder named after the title, created only when the first page is drawn: made
// exclusively (never over an existing file, never through a link), with " (2)", " (3)" … added
// to the name while one is taken.
class CPdfJobPrinter final : public CPdfWriterJobPrinter {
public:
    static constexpr int kMaxCopies = 9999;

    CPdfJobPrinter(const QString& folder, std::string_view title, const QPageLayout& layout);

    // The name the next job of this title would take in folder (nothing is created).
    static QString NextFreeName(const QString& folder, std::string_view titleUtf8);

private:
    bool OpenFile() override;
    QString folder_;
};

// A PDF at a name the user chose. A new name is created exclusively. An existing ordinary file
// (the user agreed to replace it) is replaced only when the job succeeded, by a temporary file
// beside it, flushed and renamed over it: a failed job leaves the old file as it was, and a link
// put at the name meanwhile is replaced, never written through.
class CPdfFileJobPrinter final : public CPdfWriterJobPrinter {
public:
    enum class Target { New, Existing, Refused };
    // What is at path now: nothing, an ordinary file, or something never written to (a link, a
    // folder, a device).
    static Target Inspect(const QString& path);

    CPdfFileJobPrinter(const QString& path, std::string_view title, const QPageLayout& layout);

private:
    bool OpenFile() override;
    bool Keep() override;
    QString target_;
    QString temporary_; // while a replacing job writes
};

} // namespace qvr::qt
