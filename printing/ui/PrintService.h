#pragma once
// Printing for the program: the Print command's job on a topic view with its cancel window, the
// Print dialog's job, Print Preview, Save as PDF, and Print Setup. One per program; the topic
// window's printing commands and the framework's Print Setup command call it.

#include "platform/MessageBoxes.h"
#include "platform/Profile.h"
#include "platform/SystemInfo.h"
#include "printing/PrintCommand.h"
#include "printing/ui/PrintChoiceDialogs.h"
#include "printing/ui/QtPrinters.h"

#include <QPageLayout>
#include <QString>
#include <string_view>

class QWidget;

namespace qvr {
class CTopicTextView;
}

namespace qvr::qt {

namespace pdf_text {
inline constexpr std::string_view kCaption = "Save as PDF";
inline constexpr std::string_view kNotAFile = "The topic was not saved. This name is a link or "
                                              "something other than a file:\r";
inline constexpr std::string_view kFolderClosed = "The topic was not saved. Its folder cannot be "
                                                  "written:\r";
} // namespace pdf_text

// The printer of Save as PDF: the one file the user named.
class CChosenPdfFile final : public PrinterSource {
public:
    void Set(const QString& path, const QPageLayout& layout, PrintAbortFlag* abort);
    std::unique_ptr<JobPrinter> Open(std::string_view title) override;

private:
    QString path_;
    QPageLayout layout_;
    PrintAbortFlag* abort_ = nullptr;
};

class CPrintService {
public:
    // Every reference outlives the service; mainWindow is blocked while a job runs.
    CPrintService(ProfileFile& settings, MessageBoxes& boxes, const SystemInfo& system,
                  QWidget* mainWindow);

    // Print this topic view with this title (the topic window's title, in the book's
    // characters) at once. Ignored while a job runs, as are the others below.
    void PrintTopic(CTopicTextView& view, std::string_view title, const LogicalFont& displayFont);
    // The same after the Print dialog; cancelling it prints nothing.
    void PrintTopicWithDialog(CTopicTextView& view, std::string_view title,
                              const LogicalFont& displayFont);
    // The pages Print would put out, in a preview; its Print button goes on to the Print dialog.
    void PreviewTopic(CTopicTextView& view, std::string_view title, const LogicalFont& displayFont);
    // The topic into a PDF file named in the desktop's file dialog.
    void SaveTopicAsPdf(CTopicTextView& view, std::string_view title,
                        const LogicalFont& displayFont);
    // The Print Setup dialog over parent.
    void PrintSetup(QWidget* parent);

    bool Running() const { return running_ || command_.Running() || saveCommand_.Running(); }
    CQtPrinters& Printers() { return printers_; }
    void SetMainWindow(QWidget* mainWindow) { mainWindow_ = mainWindow; }
    // Who asks the Print dialog's and the file dialog's questions; null: the desktop's dialogs.
    // Tests answer them in their place.
    void SetDialogs(PrintChoiceDialogs* dialogs);

private:
    // The file's name for Save as PDF, checked; none when cancelled or refused (with a message).
    std::optional<QString> ChoosePdfFile(std::string_view title);

    CQtPrinters printers_;
    CPrintCommand command_;
    CChosenPdfFile chosenPdf_;
    CPrintCommand saveCommand_;
    MessageBoxes& boxes_;
    QWidget* mainWindow_;
    PrintAbortFlag abort_;
    CDesktopChoiceDialogs desktopDialogs_;
    PrintChoiceDialogs* dialogs_;
    bool running_ = false; // a preview is open
};

} // namespace qvr::qt
