#pragma once
// What the program's text views share: the display font, the colour preferences of the
// application object, the message boxes and the free-memory figure.

#include "textengine/DisplayFont.h"
#include "textengine/ui/QtViewEnvironment.h"

namespace qvr {

class CNoteTopicList;
class FrameServices;
class CQvrApp;
class SystemInfo;

class ProgramTextEnvironment final : public QtViewEnvironment {
public:
    // Everything passed in outlives this object.
    ProgramTextEnvironment(CQvrApp& app, ProfileFile& settings, MessageBoxes& boxes,
                           const SystemInfo& system, AnnotationStore& annotations);

    MessageBoxes& Messages() override { return boxes_; }
    AnnotationStore& Annotations() override { return annotations_; }
    const Font* DisplayFont(int variant, Surface& surface) override;
    std::uint32_t FontGeneration() const override { return font_.Generation(); }
    Colour SettingColour(TextColourSetting which) const override;
    bool DesktopColours() const override;
    std::uint64_t FreeMemory() const override;
    // The views' messages to the main window (notes changed, …) go to the frame; none while
    // there is none.
    void SendToMainWindow(MessageId message, WParam wParam, LParam lParam) override;
    // Every note added or deleted in a view keeps the list of topics with notes in step.
    void NoteAddedToTopic(std::int32_t topic) override;
    void NoteRemovedFromTopic(std::int32_t topic) override;

    // frame may be null; it must outlive its use here.
    void SetMainWindow(FrameServices* frame) { frame_ = frame; }
    // notes may be null (no list); it must outlive its use here.
    void SetNoteList(CNoteTopicList* notes) { notes_ = notes; }

    CDisplayFont& UserFont() { return font_; }

private:
    CQvrApp& app_;
    MessageBoxes& boxes_;
    const SystemInfo& system_;
    AnnotationStore& annotations_;
    CDisplayFont font_;
    FrameServices* frame_ = nullptr;  // not owned
    CNoteTopicList* notes_ = nullptr; // not owned
};

} // namespace qvr
