/*
 * Answers the text views' questions about colours and free memory afresh at each call from the
 * application and system objects, so a changed setting needs no copying here. In the other
 * direction it passes the views' messages to the frame and their note changes to the topic list,
 * dropping them while the pointer concerned is null.
 */
#include "shell/ui/ProgramTextEnvironment.h"

#include "personal/NoteTopicList.h"
#include "platform/SystemInfo.h"
#include "shell/FrameServices.h"
#include "shell/QvrApp.h"
#include "shell/ReaderColours.h"

namespace qvr {
ProgramTextEnvironment::ProgramTextEnvironment(CQvrApp& app, ProfileFile& settings,
                                               MessageBoxes& boxes, const SystemInfo& system,
                                               AnnotationStore& annotations)
    : app_(app), boxes_(boxes), system_(system), annotations_(annotations), font_(settings) {}

const Font* ProgramTextEnvironment::DisplayFont(int variant, Surface& surface) {
    return font_.FontFor(variant, &surface);
}

Colour ProgramTextEnvironment::SettingColour(TextColourSetting which) const {
    return ReadingColour(app_, which, SystemWindowTextColour());
}

bool ProgramTextEnvironment::DesktopColours() const {
    return app_.SysColoursFlag();
}

std::uint64_t ProgramTextEnvironment::FreeMemory() const {
    return system_.FreeMemory();
}

void ProgramTextEnvironment::SendToMainWindow(MessageId message, WParam wParam, LParam lParam) {
    if (frame_ != nullptr) {
        (void)frame_->SendToMainWindow(message, wParam, lParam);
    }
}

// A topic of zero or less is ignored: the list takes unsigned numbers, and the cast would turn -1
// into 4294967295.
void ProgramTextEnvironment::NoteAddedToTopic(std::int32_t topic) {
    if (notes_ != nullptr && topic > 0) {
        notes_->NoteAdded(static_cast<std::uint32_t>(topic), 0);
    }
}

void ProgramTextEnvironment::NoteRemovedFromTopic(std::int32_t topic) {
    if (notes_ != nullptr && topic > 0) {
        notes_->NoteRemoved(static_cast<std::uint32_t>(topic));
    }
}

} // namespace qvr
