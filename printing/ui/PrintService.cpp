/*
 * Ties the printers, the print command and the two dialogs together, so a job uses whatever Print
 * Setup last chose. A running job still lets events through, which is why both entries return at
 * once until it ends.
 */
#include "printing/ui/PrintService.h"

#include "printing/ui/PrintAbortDlg.h"
#include "printing/ui/PrintSetupDlg.h"

namespace qvr::qt {

CPrintService::CPrintService(ProfileFile& settings, MessageBoxes& boxes, const SystemInfo& system,
                             QWidget* mainWindow)
    : printers_(settings), command_(printers_, boxes, system), mainWindow_(mainWindow) {
    // Only the address is kept here; jobs opened later get it from printers_.
    printers_.SetAbortFlag(&abort_);
}

void CPrintService::PrintTopic(CTopicTextView& view, std::string_view title,
                               const LogicalFont& displayFont) {
    if (command_.Running()) {
        return;
    }
    CPrintAbortDlg cancel(mainWindow_, abort_);
    command_.Run(&view, title, displayFont, &cancel);
}

void CPrintService::PrintSetup(QWidget* parent) {
    if (command_.Running()) {
        return;
    }
    CPrintSetupDlg dialog(printers_, parent);
    dialog.exec();
}

} // namespace qvr::qt
