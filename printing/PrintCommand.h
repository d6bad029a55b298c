#pragma once
// The Print command between the topic window and the text engine: the checks on the printer and
// on memory with their messages, the job record, and what the user is told when the job went to
// a file.

#include "platform/MessageBoxes.h"
#include "platform/PrintDocument.h"
#include "platform/SystemInfo.h"
#include "textengine/PrintSettings.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace qvr {

class CTopicTextView;

// A printer taken for one job.
class JobPrinter : public PrintDocument {
public:
    // Called once the view has printed: succeeded false throws away what a file printer wrote.
    virtual void Finish(bool succeeded) = 0;
    // The file the job was written to; empty for a real printer or when nothing was kept.
    virtual std::string OutputPath() const = 0;
};

// The printer the user chose in Print Setup (the system's default until then).
class PrinterSource {
public:
    virtual ~PrinterSource() = default;
    // A printer for a job titled title; null when no printer of any kind can be had.
    virtual std::unique_ptr<JobPrinter> Open(std::string_view title) = 0;
    // After Open gave nothing: what the user is told when it is more than that there is no
    // printer (the folder of the PDF printer cannot be used); empty otherwise.
    virtual std::string WhyNoPrinter() const { return {}; }
};

// The Print dialog: the pages, the copies and whether the notes print, asked once the checks
// have passed.
class PrintOptionsChooser {
public:
    virtual ~PrintOptionsChooser() = default;
    // Sets job's pages, copies and notes, knowing that the printout with its notes has pageCount
    // pages; false when the user cancelled. It may choose another printer of the source, which
    // the job is then opened on.
    virtual bool Choose(CPrintSettings& job, int pageCount) = 0;
};

namespace print_text {
inline constexpr std::string_view kNoPrinter = "You currently have no printer driver.";
inline constexpr std::string_view kPrintErrorCaption = "Print Error";
inline constexpr std::string_view kLowMemory = "Unable to print.\rNot enough memory and/or free "
                                               "resources.";
inline constexpr std::string_view kLowMemoryCaption = "Low Memory";
inline constexpr std::string_view kPrintedTo = "The topic was printed to:\r";
inline constexpr std::string_view kPrintedCaption = "Print";
} // namespace print_text

// Why a folder cannot take printed topics.
enum class PdfFolderProblem { Missing, DanglingLink, NotAFolder, ReadOnly };

// What the user is told when topics cannot be printed to folder: which folder, why, and where to
// choose another.
std::string UnusablePdfFolderMessage(std::string_view folder, PdfFolderProblem problem);

class CPrintCommand {
public:
    static constexpr std::uint64_t kMinimumMemory = 500000;
    static constexpr std::uint64_t kNotesMemory = 4096;
    static constexpr int kMinimumResources = 10; // percent

    // Every reference must outlive the command.
    CPrintCommand(PrinterSource& printers, MessageBoxes& boxes, const SystemInfo& system);

    // Prints view's topic under title: the text, then its notes. Nothing happens without a view
    // or while a job of this command runs. displayFont is the record the print fonts are made
    // from; progress is the cancel window (may be null).
    void Run(CTopicTextView* view, std::string_view title, const LogicalFont& displayFont,
             PrintProgress* progress);
    // The same with the Print dialog asked first: cancelling it prints nothing.
    void RunWithChoice(CTopicTextView* view, std::string_view title, const LogicalFont& displayFont,
                       PrintProgress* progress, PrintOptionsChooser& chooser);
    bool Running() const { return running_; }

    // Free memory a job needs: twice the text, 4,096 more with notes, at least 500,000 bytes.
    static std::uint64_t MemoryNeeded(std::uint64_t textBytes, bool notes);

private:
    void RunJob(CTopicTextView& view, std::string_view title, const LogicalFont& displayFont,
                PrintProgress* progress, PrintOptionsChooser* chooser);
    // The printer of a job, or null after telling the user there is none.
    std::unique_ptr<JobPrinter> OpenPrinter(std::string_view title);
    bool EnoughResources(std::uint64_t textBytes, bool notes) const;

    PrinterSource& printers_;
    MessageBoxes& boxes_;
    const SystemInfo& system_;
    bool running_ = false;
};

// The name a PDF of a topic takes in its folder: the title with '/' and control characters
// (C0, DEL and C1) made '-', leading dots made '-' (no hidden files), at most 200 bytes without
// splitting a UTF-8 sequence, "Topic" when nothing is left; copy 1 is "<name>.pdf", copy n "<name>
// (n).pdf".
std::string PdfFileName(std::string_view titleUtf8, int copy);

} // namespace qvr
