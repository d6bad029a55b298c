#pragma once
// The main frame's services to the windows' modules: requests and commands queued on the frame,
// its client area and messages, the print service with the reader's display font, and the
// program's message boxes.

#include "shell/FrameServices.h"

#include <memory>

namespace qvr {

class CDisplayFont;
class CMainFrame;
class CQvrApp;
namespace qt {
class CPrintService;
}

class MainFrameServices final : public FrameServices {
public:
    // Everything passed in outlives this object.
    MainFrameServices(CMainFrame& frame, CQvrApp& app, MessageBoxes& boxes,
                      qt::CPrintService& printing, CDisplayFont& font);

    void PostOpenTopic(std::unique_ptr<CTopicRequest> request, int section) override;
    void PostCommand(CommandId id) override;
    void CommandsChanged() override;
    LResult SendToMainWindow(MessageId message, WParam wParam, LParam lParam) override;
    void PrintTopic(CTopicTextView& view, std::string_view title,
                    TopicPrintCommand command) override;
    std::optional<Size> ClientArea() const override;
    bool PicturesOn() const override;
    void ShowStatusPrompt(CommandId id) override;
    void ShowStatusText(std::string_view text) override;
    MessageBoxes& Boxes() override { return boxes_; }

private:
    CMainFrame& frame_;
    CQvrApp& app_;
    MessageBoxes& boxes_;
    qt::CPrintService& printing_;
    CDisplayFont& font_;
    // Shared with the queued update, which may run after this object has gone.
    std::shared_ptr<bool> updatePending_ = std::make_shared<bool>(false);
};

} // namespace qvr
