#pragma once
// A window that is never shown: just enough of a host for a layout pass over one text, for the
// tools and exports that read the engine's lines. Nothing is drawn, there is no caret, and no
// message goes anywhere. The fonts are the caller's: DisplayFont answers none unless a derived
// host gives them.

#include "platform/MessageBoxes.h"
#include "textengine/AnnotationStore.h"
#include "textengine/TextViewHost.h"

#include <limits>

namespace qvr {

class LayoutOnlyHost : public TextViewHost {
public:
    // surface outlives the host.
    explicit LayoutOnlyHost(Surface& surface) : surface_(surface) {}

    Surface* MeasuringSurface() override { return &surface_; }
    Size ClientSize() const override { return {0, 0}; }
    void Invalidate(const Rect*) override {}
    void ScrollPixels(int) override {}
    void CreateCaret(int, int) override {}
    void DestroyCaret() override {}
    void ShowCaret() override {}
    void HideCaret() override {}
    void SetCaretPosition(Point) override {}
    void CaptureMouse() override {}
    void ReleaseMouse() override {}
    bool HasFocus() const override { return false; }
    bool IsActive() const override { return false; }
    void ActivateAndFocus() override {}
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    LResult SendToOwner(MessageId, WParam, LParam) override { return 0; }
    void UpdateScrollBar() override {}
    void CaretLineChanged(int) override {}
    void RedrawOwner() override {}
    void SendToMainWindow(MessageId, WParam, LParam) override {}
    void SetClipboardText(std::string_view) override {}
    MessageBoxes& Messages() override { return boxes_; }
    int RunNoteEditor(std::string&) override { return kNoteCancel; }
    void NoteAddedToTopic(std::int32_t) override {}
    void NoteRemovedFromTopic(std::int32_t) override {}
    bool LastSearchWholeWord() const override { return false; }
    Colour SettingColour(TextColourSetting) const override { return 0; }
    Colour SystemWindowColour() const override { return RGB(255, 255, 255); }
    Colour SystemWindowTextColour() const override { return 0; }
    // One text laid out once: the memory floor guards the running program's windows, not this.
    std::uint64_t FreeMemory() const override { return std::numeric_limits<std::uint64_t>::max(); }
    const Font* DisplayFont(int, Surface&) override { return nullptr; }
    const Font* MainWindowFont(Surface&) override { return nullptr; }
    std::uint32_t FontGeneration() const override { return 1; }

private:
    class SilentBoxes final : public MessageBoxes {
    public:
        MessageResult Show(std::string_view, std::string_view, MessageIcon, MessageButtons,
                           bool) override {
            return MessageResult::Cancel;
        }
        void Beep() override {}
    };

    Surface& surface_; // not owned
    SilentBoxes boxes_;
};

// Annotations for a text that has none of its own: every record reads as unreadable, so a view
// never offers to write over one, and nothing is ever written.
class NoAnnotationStore final : public AnnotationStore {
public:
    StoredRecord Read(std::string_view) override { return {RecordStatus::Unreadable, {}}; }
    bool Write(std::string_view, std::span<const std::uint8_t>) override { return false; }
    bool Delete(std::string_view) override { return false; }
};

} // namespace qvr
