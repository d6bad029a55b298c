/*
 * Takes one topic through a print job: a printer is opened from the source, memory and resources
 * are checked, the chooser may ask its questions, the view prints, and the outcome is reported in
 * message boxes. Both public entry points end in the same private routine and differ only in
 * whether a chooser is passed. A single flag marks the command busy from the first step to the
 * last message. The free functions supply the text for an unusable PDF folder and turn a topic
 * title into a file name.
 */
#include "printing/PrintCommand.h"

#include "platform/ScopedFlag.h"
#include "textengine/TopicTextView.h"

#include <algorithm>

namespace qvr {

namespace {

// Limits the title part only. The copy number and extension come on top, so a full-length second
// copy has 200 + 4 + 4 = 208 bytes.
constexpr std::size_t kMaxNameBytes = 200;

} // namespace

CPrintCommand::CPrintCommand(PrinterSource& printers, MessageBoxes& boxes, const SystemInfo& system)
    : printers_(printers), boxes_(boxes), system_(system) {}

std::string UnusablePdfFolderMessage(std::string_view folder, PdfFolderProblem problem) {
    std::string_view why;
    switch (problem) {
    case PdfFolderProblem::Missing:
        why = "That folder does not exist.";
        break;
    case PdfFolderProblem::DanglingLink:
        why = "That name is a link to something that no longer exists.";
        break;
    case PdfFolderProblem::NotAFolder:
        why = "That name is not a folder.";
        break;
    case PdfFolderProblem::ReadOnly:
        why = "That folder cannot be written to.";
        break;
    }
    return "Topics cannot be printed to the folder\r" + std::string(folder) + "\r" +
           std::string(why) +
           "\rChoose another folder for printed topics with Print Setup on the File menu.";
}

// With notes, 100,000 bytes of text come to 204,096, which the floor raises to 500,000; 300,000
// bytes come to 604,096 and stand as they are.
std::uint64_t CPrintCommand::MemoryNeeded(std::uint64_t textBytes, bool notes) {
    return std::max<std::uint64_t>(2 * textBytes + (notes ? kNotesMemory : 0), kMinimumMemory);
}

bool CPrintCommand::EnoughResources(std::uint64_t textBytes, bool notes) const {
    return system_.FreeUserResources() >= kMinimumResources &&
           system_.FreeGdiResources() >= kMinimumResources &&
           system_.FreeMemory() >= MemoryNeeded(textBytes, notes);
}

void CPrintCommand::Run(CTopicTextView* view, std::string_view title,
                        const LogicalFont& displayFont, PrintProgress* progress) {
    // The first flag stops this command from being entered again; the view's own state also covers
    // printing that something else started on it.
    if (view && !running_ && !view->Printing()) {
        RunJob(*view, title, displayFont, progress, nullptr);
    }
}

void CPrintCommand::RunWithChoice(CTopicTextView* view, std::string_view title,
                                  const LogicalFont& displayFont, PrintProgress* progress,
                                  PrintOptionsChooser& chooser) {
    if (view && !running_ && !view->Printing()) {
        RunJob(*view, title, displayFont, progress, &chooser);
    }
}

std::unique_ptr<JobPrinter> CPrintCommand::OpenPrinter(std::string_view title) {
    std::unique_ptr<JobPrinter> printer = printers_.Open(title);
    if (!printer) {
        // The reason must be asked for right after the failed Open, since it describes that
        // attempt.
        const std::string why = printers_.WhyNoPrinter();
        boxes_.Show(why.empty() ? std::string(print_text::kNoPrinter) : why,
                    print_text::kPrintErrorCaption, MessageIcon::Error, MessageButtons::Ok, true);
    }
    return printer;
}

void CPrintCommand::RunJob(CTopicTextView& view, std::string_view title,
                           const LogicalFont& displayFont, PrintProgress* progress,
                           PrintOptionsChooser* chooser) {
    // Held for the whole call, dialogs and messages included, and released by every early return.
    const ScopedFlag running(running_);
    CPrintSettings job;
    job.displayFont = displayFont;
    job.progress = progress;
    job.title = std::string(title);
    std::unique_ptr<JobPrinter> printer = OpenPrinter(title);
    if (!printer) {
        return;
    }
    // The chooser has not run yet, so this uses the notes setting a new job starts with.
    if (!EnoughResources(static_cast<std::uint64_t>(view.RawText().size()),
                         job.includeNotes != 0)) {
        printer->Finish(false);
        boxes_.Show(print_text::kLowMemory, print_text::kLowMemoryCaption, MessageIcon::Error,
                    MessageButtons::Ok, true);
        return;
    }
    if (chooser) {
        // The first printer is lent to the job only to count pages. The pointer is cleared before
        // that printer is destroyed, so the chooser never sees a dangling one.
        job.printer = printer.get();
        const int pages = view.PrintPageCount(job);
        job.printer = nullptr;
        printer->Finish(false);
        printer.reset();
        if (!chooser->Choose(job, pages)) {
            return;
        }
        // The dialog may have chosen another printer.
        printer = OpenPrinter(title);
        if (!printer) {
            return;
        }
    }
    job.printer = printer.get();
    view.Print(job);
    // The stop value is final only after Print returns; anything but zero makes a file printer
    // discard its output. The path is read after this call because it is empty when nothing was
    // kept.
    printer->Finish(job.stop == 0);
    const std::string path = printer->OutputPath();
    if (job.stop == 0 && !path.empty()) {
        boxes_.Show(std::string(print_text::kPrintedTo) + path, print_text::kPrintedCaption,
                    MessageIcon::Information, MessageButtons::Ok, true);
    }
}

// The order of the steps matters. "../a" first becomes "..-a" and then "---a", giving "---a.pdf".
std::string PdfFileName(std::string_view titleUtf8, int copy) {
    std::string name;
    for (std::size_t i = 0; i < titleUtf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(titleUtf8[i]);
        // U+0080-U+009F, the C1 controls, are C2 80-9F in UTF-8.
        const bool c1 = byte == 0xC2 && i + 1 < titleUtf8.size() &&
                        (static_cast<unsigned char>(titleUtf8[i + 1]) & 0xE0) == 0x80;
        if (c1) {
            // Skips the second byte, so the pair C2 85 gives one '-' and not two.
            ++i;
        }
        name.push_back(c1 || byte == '/' || byte < 0x20 || byte == 0x7F ? '-' : titleUtf8[i]);
    }
    // Runs before the empty check, so a title of spaces alone ends as "Topic.pdf".
    while (!name.empty() && name.back() == ' ') {
        name.pop_back();
    }
    for (char& c : name) {
        if (c != '.') {
            break;
        }
        c = '-';
    }
    if (name.size() > kMaxNameBytes) {
        // name[cut] is the first byte to be dropped. If a two-byte character fills bytes 199 and
        // 200, cut moves back to 199 and the whole character goes.
        std::size_t cut = kMaxNameBytes;
        // Back to the start of a UTF-8 sequence.
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        name.resize(cut);
    }
    if (name.empty()) {
        name = "Topic";
    }
    if (copy > 1) {
        name += " (" + std::to_string(copy) + ")";
    }
    return name + ".pdf";
}

} // namespace qvr
