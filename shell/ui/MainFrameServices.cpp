/*
 * Forwards what the windows' modules ask for to the frame, the print service and the program.
 * Commands and command-state updates go through the frame's event queue and run after the caller
 * has returned, while messages, prompts and printing are called directly. The only state of its
 * own is the flag for a waiting update, which it shares with the queued call.
 */
#include "shell/ui/MainFrameServices.h"

#include "printing/ui/PrintService.h"
#include "shell/QvrApp.h"
#include "shell/ui/MainFrame.h"
#include "textengine/DisplayFont.h"

#include <QMdiArea>

namespace qvr {

MainFrameServices::MainFrameServices(CMainFrame& frame, CQvrApp& app, MessageBoxes& boxes,
                                     qt::CPrintService& printing, CDisplayFont& font)
    : frame_(frame), app_(app), boxes_(boxes), printing_(printing), font_(font) {}

void MainFrameServices::PostOpenTopic(std::unique_ptr<CTopicRequest> request, int section) {
    frame_.PostOpenTopic(std::move(request), section);
}

// The queued call holds the frame's pointer and not this object, so it can still run once this
// object has gone; Qt drops it if the frame is destroyed first.
void MainFrameServices::PostCommand(CommandId id) {
    CMainFrame* frame = &frame_;
    QMetaObject::invokeMethod(
        frame, [frame, id] { (void)frame->RouteCommand(id); }, Qt::QueuedConnection);
}

void MainFrameServices::CommandsChanged() {
    // Queued on the frame, so a change seen while the frame goes away updates nothing, and a
    // burst of changes updates once.
    if (*updatePending_) {
        return;
    }
    *updatePending_ = true;
    CMainFrame* frame = &frame_;
    QMetaObject::invokeMethod(
        frame,
        [frame, pending = updatePending_] {
            *pending = false;
            // The flag is already down here, so a change reported while the states are being
            // updated queues another update instead of being lost.
            frame->UpdateCommandStates();
        },
        Qt::QueuedConnection);
}

LResult MainFrameServices::SendToMainWindow(MessageId message, WParam wParam, LParam lParam) {
    return frame_.HandleMessage(message, wParam, lParam);
}

void MainFrameServices::PrintTopic(CTopicTextView& view, std::string_view title,
                                   TopicPrintCommand command) {
    const LogicalFont font = font_.Description();
    switch (command) {
    case TopicPrintCommand::PrintNow:
        printing_.PrintTopic(view, title, font);
        break;
    case TopicPrintCommand::PrintDialog:
        printing_.PrintTopicWithDialog(view, title, font);
        break;
    case TopicPrintCommand::Preview:
        printing_.PreviewTopic(view, title, font);
        break;
    case TopicPrintCommand::SaveAsPdf:
        printing_.SaveTopicAsPdf(view, title, font);
        break;
    }
}

std::optional<Size> MainFrameServices::ClientArea() const {
    // The viewport leaves out scroll bars that are showing, so the size shrinks while they are
    // there.
    const QSize size = frame_.MdiArea()->viewport()->size();
    return Size{size.width(), size.height()};
}

void MainFrameServices::ShowStatusPrompt(CommandId id) {
    frame_.ShowPrompt(id);
}

void MainFrameServices::ShowStatusText(std::string_view text) {
    frame_.ShowStatusText(text);
}

bool MainFrameServices::PicturesOn() const {
    return app_.PictureFlag();
}

} // namespace qvr
