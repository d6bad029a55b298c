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

// A PDF file in folder named after the title, created only when the first page is drawn: made
// exclusively (never over an existing file, never through a link), readable by the user only,
// with " (2)", " (3)" … added to the name while one is taken. A job that fails or is cancelled
// leaves no file.
class CPdfJobPrinter final : public CQtJobPrinter {
public:
    static constexpr int kMaxCopies = 9999;

    CPdfJobPrinter(const QString& folder, std::string_view title, const QPageLayout& layout);
    ~CPdfJobPrinter() override;
    void Finish(bool succeeded) override;
    std::string OutputPath() const override { return kept_ ? path_.toStdString() : std::string(); }

private:
    bool OpenOutput(std::string_view name) override;
    QString folder_;
    std::string title_; // UTF-8, for the file name
    QFile file_;
    std::unique_ptr<QPdfWriter> writer_;
    QString path_;
    bool kept_ = false;
};

} // namespace qvr::qt
