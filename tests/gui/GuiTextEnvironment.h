#pragma once
// A text environment for widget tests: the real display font over a settings file in memory,
// annotations in memory, scripted message boxes and fixed colour preferences.

#include "platform/Profile.h"
#include "tests/support/MemoryAnnotationStore.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingMessageBoxes.h"
#include "textengine/DisplayFont.h"
#include "textengine/ui/QtViewEnvironment.h"

#include <array>
#include <vector>

namespace qvr::test {

class GuiTextEnvironment final : public QtViewEnvironment {
public:
    GuiTextEnvironment() : profile(files, "/QUILLORY.INI"), font(profile) {}

    MessageBoxes& Messages() override { return boxes; }
    AnnotationStore& Annotations() override { return store; }
    const Font* DisplayFont(int variant, Surface& surface) override {
        return font.FontFor(variant, &surface);
    }
    std::uint32_t FontGeneration() const override { return font.Generation(); }
    Colour SettingColour(TextColourSetting which) const override {
        return colours[static_cast<std::size_t>(which)];
    }
    std::uint64_t FreeMemory() const override { return 1u << 30; }
    void SendToMainWindow(MessageId message, WParam, LParam) override {
        mainMessages.push_back(message);
    }
    void NoteAddedToTopic(std::int32_t topic) override { notesAdded.push_back(topic); }
    void NoteRemovedFromTopic(std::int32_t topic) override { notesRemoved.push_back(topic); }

    MemoryFileSystem files;
    ProfileFile profile;
    CDisplayFont font;
    MemoryAnnotationStore store;
    RecordingMessageBoxes boxes;
    // Highlight, search, highlight text, search text, font.
    std::array<Colour, 5> colours{RGB(255, 255, 0), RGB(0, 200, 255), RGB(0, 0, 0), RGB(128, 0, 0),
                                  RGB(0, 0, 0)};
    std::vector<MessageId> mainMessages;
    std::vector<std::int32_t> notesAdded;
    std::vector<std::int32_t> notesRemoved;
};

} // namespace qvr::test
