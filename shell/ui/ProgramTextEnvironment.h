#pragma once
// What the program's text views share: the display font, the colour preferences and last search
// of the application object, the message boxes and the free-memory figure.

#include "textengine/DisplayFont.h"
#include "textengine/ui/TextEnvironment.h"

namespace qvr {

class CQvrApp;
class SystemInfo;

class ProgramTextEnvironment final : public TextEnvironment {
public:
    // Everything passed in outlives this object.
    ProgramTextEnvironment(CQvrApp& app, ProfileFile& settings, MessageBoxes& boxes,
                           const SystemInfo& system, AnnotationStore& annotations);

    MessageBoxes& Messages() override { return boxes_; }
    AnnotationStore& Annotations() override { return annotations_; }
    const Font* DisplayFont(int variant, Surface& surface) override;
    std::uint32_t FontGeneration() const override { return font_.Generation(); }
    Colour SettingColour(TextColourSetting which) const override;
    bool LastSearchWholeWord() const override;
    std::uint64_t FreeMemory() const override;
    // The main window's private messages and the notes list come with the topic windows.
    void SendToMainWindow(MessageId, WParam, LParam) override {}
    void NoteAddedToTopic(std::int32_t) override {}
    void NoteRemovedFromTopic(std::int32_t) override {}

    CDisplayFont& UserFont() { return font_; }

private:
    CQvrApp& app_;
    MessageBoxes& boxes_;
    const SystemInfo& system_;
    AnnotationStore& annotations_;
    CDisplayFont font_;
};

} // namespace qvr
