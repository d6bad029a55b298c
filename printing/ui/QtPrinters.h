#pragma once
// The printers the program can print on: the system's (through Qt Print Support, CUPS on this
// platform) and a PDF printer that is always there. Holds the one the user chose in Print Setup:
// the system's default printer until then, the PDF printer when the system has none. The PDF
// folder is kept in the settings file (OPTIONS pdf_folder).

#include "platform/Profile.h"
#include "printing/PrintCommand.h"
#include "printing/ui/QtJobPrinter.h"

#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>

namespace qvr::qt {

class CQtPrinters final : public PrinterSource {
public:
    static constexpr std::string_view kSection = "OPTIONS";
    static constexpr std::string_view kPdfFolderKey = "pdf_folder";

    // settings outlives the printers.
    explicit CQtPrinters(ProfileFile& settings);

    // The system's printers by name.
    static QStringList SystemPrinters();
    // The user's documents folder from the XDG user directories, else the home folder.
    static QString DefaultPdfFolder();

    // The current choice: a system printer's name, or empty for the PDF printer.
    const QString& PrinterName() const;
    bool UsesPdf() const { return PrinterName().isEmpty(); }
    const QPageLayout& PageLayout() const;
    QString PdfFolder() const;

    // Print Setup's result. False when the folder could not be kept in the settings file (the
    // choice still holds for this run).
    bool Choose(const QString& printerName, const QPageLayout& layout, const QString& pdfFolder);

    std::unique_ptr<JobPrinter> Open(std::string_view title) override;
    std::string WhyNoPrinter() const override { return why_; }
    // The flag jobs opened from now on read between lines and pages.
    void SetAbortFlag(PrintAbortFlag* flag) { abort_ = flag; }

private:
    // The system's default printer, asked for only when a printer is first wanted: the print
    // system may be slow to answer, and the program's start does not wait for it.
    void ChooseDefault() const;

    ProfileFile& settings_;
    mutable bool chosen_ = false;
    mutable QString printerName_;
    mutable QPageLayout layout_;
    PrintAbortFlag* abort_ = nullptr;
    std::string why_; // why the last Open gave no printer, when the PDF folder was the cause
};

// Why folder cannot take printed topics; nothing when it can. The one rule Print Setup and the
// PDF printer share.
std::optional<PdfFolderProblem> PdfFolderProblemOf(const QString& folder);

} // namespace qvr::qt
