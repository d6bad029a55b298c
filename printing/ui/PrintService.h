#pragma once
// Printing for the program: the Print command's job on a topic view with its cancel window, and
// Print Setup. One per program; the topic window's Print command and the framework's Print Setup
// command call it.

#include "platform/MessageBoxes.h"
#include "platform/Profile.h"
#include "platform/SystemInfo.h"
#include "printing/PrintCommand.h"
#include "printing/ui/QtPrinters.h"

#include <string_view>

class QWidget;

namespace qvr {
class CTopicTextView;
}

namespace qvr::qt {

class CPrintService {
public:
    // Every reference outlives the service; mainWindow is blocked while a job runs.
    CPrintService(ProfileFile& settings, MessageBoxes& boxes, const SystemInfo& system,
                  QWidget* mainWindow);

    // Print this topic view with this title (the topic window's title, in the book's
    // characters). Ignored while a job runs.
    void PrintTopic(CTopicTextView& view, std::string_view title, const LogicalFont& displayFont);
    // The Print Setup dialog over parent.
    void PrintSetup(QWidget* parent);
    bool Running() const { return command_.Running(); }
    CQtPrinters& Printers() { return printers_; }
    void SetMainWindow(QWidget* mainWindow) { mainWindow_ = mainWindow; }

private:
    CQtPrinters printers_;
    CPrintCommand command_;
    QWidget* mainWindow_;
    PrintAbortFlag abort_;
};

} // namespace qvr::qt
