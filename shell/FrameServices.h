#pragma once
// What the windows' modules (the topic lists and topic windows, the search, the dialogs) ask of
// the main frame. The program's frame implements it (shell/ui/MainFrameServices.h); every call
// is made on the frame's thread.

#include "platform/MessageBoxes.h"
#include "platform/QvrMessages.h"
#include "platform/Types.h"
#include "shell/CommandIds.h"
#include "shell/TopicRequest.h"

#include <memory>
#include <optional>
#include <string_view>

namespace qvr {

class CTopicTextView;

// The printing commands of a topic window: Print at once (Ctrl+P), the Print dialog, Print
// Preview, Save as PDF.
enum class TopicPrintCommand { PrintNow, PrintDialog, Preview, SaveAsPdf };

// The printing command a command number names; none for any other command.
constexpr std::optional<TopicPrintCommand> TopicPrintCommandFor(CommandId id) {
    switch (id) {
    case cmd::kPrint:
        return TopicPrintCommand::PrintNow;
    case cmd::kPrintDialog:
        return TopicPrintCommand::PrintDialog;
    case cmd::kPrintPreview:
        return TopicPrintCommand::Preview;
    case cmd::kSaveAsPdf:
        return TopicPrintCommand::SaveAsPdf;
    default:
        return std::nullopt;
    }
}

class FrameServices {
public:
    virtual ~FrameServices() = default;

    // Queues a request to open a topic at section; the frame owns it from here.
    virtual void PostOpenTopic(std::unique_ptr<CTopicRequest> request, int section) = 0;
    // Queues a command, routed to the active window as a menu choice is.
    virtual void PostCommand(CommandId id) = 0;
    // A window's state changed (a selection, the current row, the focus): the menus and keys
    // take their enabled state again, once for a burst of changes.
    virtual void CommandsChanged() = 0;
    // One of the main window's private messages (bookmarks or notes changed, …).
    virtual LResult SendToMainWindow(MessageId message, WParam wParam, LParam lParam) = 0;
    // A printing command of a topic window on view under title (the text, then its notes).
    virtual void PrintTopic(CTopicTextView& view, std::string_view title,
                            TopicPrintCommand command) = 0;
    // The size of the frame's client area (for the size of a new list); nothing without one.
    virtual std::optional<Size> ClientArea() const = 0;
    // The status bar's message pane shows text; empty gives the idle prompt back.
    virtual void ShowStatusText(std::string_view text) = 0;
    // Whether sub-section windows paint their background pictures.
    virtual bool PicturesOn() const = 0;
    // The status bar shows the prompt of id (a window's own toolbar); 0 the idle prompt.
    virtual void ShowStatusPrompt(CommandId) {}
    virtual MessageBoxes& Boxes() = 0;
};

} // namespace qvr
