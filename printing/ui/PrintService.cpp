/*
 * Runs the program's printing: direct, after a dialog, from a preview, or into a named PDF file.
 * Two print commands do the jobs, one on the chosen printers and one on a source that writes to a
 * single file; both get a cancel window tied to the same abort flag. Each public operation first
 * checks that no job or preview is active, because a command by itself knows only of its own job.
 * Dialogs are reached through a replaceable pointer.
 */
#include "printing/ui/PrintService.h"

#include "platform/ScopedFlag.h"
#include "platform/qt/QtConversions.h"
#include "printing/ui/PrintAbortDlg.h"
#include "printing/ui/PrintPreviewDlg.h"
#include "printing/ui/PrintSetupDlg.h"
#include "textengine/TextPrintout.h"
#include "textengine/TopicTextView.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>

namespace qvr::qt {

namespace {

// The preview's pages: the topic's printout drawn on the preview's printer.
class TopicPreviewPages final : public PreviewPages {
public:
    // The title is copied, because pages may be drawn again long after the constructor; the view
    // is only referenced and must outlive this object.
    TopicPreviewPages(CTopicTextView& view, std::string_view title, const LogicalFont& font)
        : view_(view), title_(title), font_(font) {}
    void PaintPages(QPrinter& device) override {
        // Each request builds a new job and printout, so no state carries over from one drawing to
        // the next.
        CPreviewJobPrinter printer(device);
        CPrintSettings job;
        job.title = title_;
        job.displayFont = font_;
        job.printer = &printer;
        if (const std::unique_ptr<CTextPrintout> printout = view_.MakePrintout(job)) {
            (void)printout->Print();
        }
    }

private:
    CTopicTextView& view_;
    std::string title_;
    LogicalFont font_;
};

// A printer for the preview laid out as the chosen one: its page and resolution, whole pages.
void SetUpLike(QPrinter& printer, const CQtPrinters& printers) {
    if (printers.UsesPdf()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(kPdfResolution);
    } else {
        printer.setPrinterName(printers.PrinterName());
    }
    QPageLayout layout = printers.PageLayout();
    // The minimum goes first: a page layout in standard mode refuses margins below its minimum, so
    // the zero margins would otherwise be rejected.
    layout.setMinimumMargins(QMarginsF(0, 0, 0, 0));
    layout.setMargins(QMarginsF(0, 0, 0, 0));
    printer.setFullPage(true);
    printer.setPageLayout(layout);
}

} // namespace

void CChosenPdfFile::Set(const QString& path, const QPageLayout& layout, PrintAbortFlag* abort) {
    path_ = path;
    layout_ = layout;
    abort_ = abort;
}

// Uses whatever Set stored last, so Set has to come before the save command runs. It never returns
// null, so the "no printer" message does not arise here.
std::unique_ptr<JobPrinter> CChosenPdfFile::Open(std::string_view title) {
    auto printer = std::make_unique<CPdfFileJobPrinter>(path_, title, layout_);
    printer->SetAbortFlag(abort_);
    return printer;
}

CPrintService::CPrintService(ProfileFile& settings, MessageBoxes& boxes, const SystemInfo& system,
                             QWidget* mainWindow)
    : printers_(settings), command_(printers_, boxes, system),
      saveCommand_(chosenPdf_, boxes, system), boxes_(boxes), mainWindow_(mainWindow),
      dialogs_(&desktopDialogs_) {
    // Given once here for ordinary printing; the PDF file source gets the same flag with each Set.
    printers_.SetAbortFlag(&abort_);
}

void CPrintService::SetDialogs(PrintChoiceDialogs* dialogs) {
    dialogs_ = dialogs ? dialogs : &desktopDialogs_;
}

void CPrintService::PrintTopic(CTopicTextView& view, std::string_view title,
                               const LogicalFont& displayFont) {
    if (Running()) {
        return;
    }
    // Lives on the stack for the whole job, since the job keeps a pointer to it as its progress
    // window.
    CPrintAbortDlg cancel(mainWindow_, abort_);
    command_.Run(&view, title, displayFont, &cancel);
}

void CPrintService::PrintTopicWithDialog(CTopicTextView& view, std::string_view title,
                                         const LogicalFont& displayFont) {
    if (Running()) {
        return;
    }
    CPrintAbortDlg cancel(mainWindow_, abort_);
    // The chooser is obtained first, but the command calls it only after the printer and memory
    // checks.
    command_.RunWithChoice(&view, title, displayFont, &cancel,
                           dialogs_->PrintOptions(printers_, mainWindow_));
}

void CPrintService::PreviewTopic(CTopicTextView& view, std::string_view title,
                                 const LogicalFont& displayFont) {
    if (Running() || view.Printing()) {
        return;
    }
    // Declared outside the block so that it survives it. The block has to end before printing: its
    // flag would make Running() true and PrintTopicWithDialog would return at once. Within it, the
    // dialog is destroyed before the pages and printer it refers to.
    int result = 0;
    {
        const ScopedFlag running(running_);
        QPrinter printer(QPrinter::HighResolution);
        SetUpLike(printer, printers_);
        TopicPreviewPages pages(view, title, displayFont);
        CPrintPreviewDlg preview(printer, pages, mainWindow_);
        result = preview.exec();
    }
    if (result == CPrintPreviewDlg::kPrintChosen) {
        PrintTopicWithDialog(view, title, displayFont);
    }
}

std::optional<QString> CPrintService::ChoosePdfFile(std::string_view title) {
    // The title is converted from the book's characters to UTF-8, which PdfFileName works on. Copy
    // 1 adds no number.
    const QString suggested =
        QDir(printers_.PdfFolder())
            .filePath(QString::fromStdString(PdfFileName(ToQString(title).toStdString(), 1)));
    const std::optional<QString> chosen = dialogs_->PdfName(suggested, mainWindow_);
    if (!chosen || chosen->isEmpty()) {
        return std::nullopt;
    }
    // Returns nullopt so that each check can show its message and leave in one statement.
    auto refuse = [this](std::string_view text, const QString& name) {
        boxes_.Show(std::string(text) + name.toStdString(), pdf_text::kCaption, MessageIcon::Error,
                    MessageButtons::Ok, true);
        return std::nullopt;
    };
    if (CPdfFileJobPrinter::Inspect(*chosen) == CPdfFileJobPrinter::Target::Refused) {
        return refuse(pdf_text::kNotAFile, *chosen);
    }
    // For /docs/a.pdf this is /docs. The folder is tested before the job starts, so a closed one
    // is reported by name.
    const QFileInfo folder(QFileInfo(*chosen).absolutePath());
    if (!folder.isDir() || !folder.isWritable()) {
        return refuse(pdf_text::kFolderClosed, folder.filePath());
    }
    return chosen;
}

void CPrintService::SaveTopicAsPdf(CTopicTextView& view, std::string_view title,
                                   const LogicalFont& displayFont) {
    if (Running() || view.Printing()) {
        return;
    }
    std::optional<QString> path;
    {
        // The file dialog runs its own event loop, so the flag keeps other printing commands out
        // while it is open. Afterwards the save command's own flag takes over.
        const ScopedFlag asking(running_);
        path = ChoosePdfFile(title);
    }
    if (!path) {
        return;
    }
    // The layout comes from the chosen printers, so the PDF follows Print Setup.
    chosenPdf_.Set(*path, printers_.PageLayout(), &abort_);
    CPrintAbortDlg cancel(mainWindow_, abort_);
    saveCommand_.Run(&view, title, displayFont, &cancel);
}

void CPrintService::PrintSetup(QWidget* parent) {
    if (Running()) {
        return;
    }
    // The dialog is handed the same printers_ that jobs and previews read, which is why it does
    // not open while one is active.
    CPrintSetupDlg dialog(printers_, parent);
    dialog.exec();
}

} // namespace qvr::qt
