/*
 * The view's window and its environment share one object, so a test can set the state in public
 * fields, drive the view and then read from the same object what it did. Queries are answered from
 * those fields, and requests are counted or appended to vectors in call order. Nothing is painted,
 * scrolled or sent on. Some calls feed later answers: ActivateAndFocus, for one, changes what
 * HasFocus and IsActive report. The object owns the fonts it hands out, so it must outlive their
 * use.
 */
#pragma once
// A text view's window and environment for tests in one object: fixed client size, a FakeSurface
// to measure with, fonts per variant, and a record of what the view asked for.

#include "tests/support/FakeSurface.h"
#include "tests/support/MemoryAnnotationStore.h"
#include "tests/support/RecordingMessageBoxes.h"
#include "textengine/ViewEnvironment.h"
#include "textengine/ViewWindow.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qvr::test {

class FakeTextViewHost : public ViewWindow, public ViewEnvironment {
public:
    // Variant fonts: 8 wide (9 when bold); 16 high for 0-7, 20 for 8-15, 10 for 16.
    FakeTextViewHost() {
        for (int v = 0; v < 17; ++v) {
            // The bold variants of 8-15 are those of 0-7 moved up by 8: 1, 4, 5, 7 become 9, 12,
            // 13, 15. Variant 12 is therefore 9 wide and 20 high, variant 16 is 9 wide and 10
            // high.
            const bool bold = v == 1 || v == 4 || v == 5 || v == 7 || v == 9 || v == 12 ||
                              v == 13 || v == 15 || v == 16;
            const int height = v < 8 ? 16 : v < 16 ? 20 : 10;
            fonts[static_cast<std::size_t>(v)] = std::make_unique<FakeFont>(bold ? 9 : 8, height);
        }
    }

    // Null when surfaceAvailable is false, which lets a test run the view with nothing to measure
    // on.
    Surface* MeasuringSurface() override { return surfaceAvailable ? &surface : nullptr; }
    Size ClientSize() const override { return client; }
    // A null rect stands for the whole client area and is stored as such, {0, 0, 400, 300} at the
    // default size, so it looks the same as an explicit rect of that size.
    void Invalidate(const Rect* rect) override {
        invalidated.push_back(rect ? *rect : Rect{0, 0, client.width, client.height});
    }
    void ScrollPixels(int dy) override { scrolls.push_back(dy); }
    void CreateCaret(int width, int height) override { caretSize = {width, height}; }
    // Size and position stay as last set, so they can still be read after the caret is gone.
    void DestroyCaret() override { caretShown = false; }
    void ShowCaret() override { caretShown = true; }
    void HideCaret() override { caretShown = false; }
    void SetCaretPosition(Point topLeft) override { caretAt = topLeft; }
    void CaptureMouse() override { captured = true; }
    void ReleaseMouse() override { captured = false; }
    bool HasFocus() const override { return focus; }
    bool IsActive() const override { return focus; }
    void ActivateAndFocus() override {
        focus = true;
        ++focusRequests;
    }
    // Counts the starts alone; the matching end leaves no trace, so the number never goes down.
    void BeginWaitCursor() override { ++waitCursors; }
    void EndWaitCursor() override {}
    // The reply is skipResize for WM_QVR_ISMINIMIZED and 0 for other messages; the LParam is not
    // kept.
    LResult SendToOwner(MessageId message, WParam wParam, LParam) override {
        ownerMessages.push_back({message, wParam});
        return message == WM_QVR_ISMINIMIZED ? skipResize : 0;
    }
    void UpdateScrollBar() override { ++scrollBarUpdates; }
    void CaretLineChanged(int line) override { caretLines.push_back(line); }
    void RedrawOwner() override { ++ownerRedraws; }
    void SendToMainWindow(MessageId message, WParam, LParam) override {
        mainMessages.push_back(message);
    }
    void SetClipboardText(std::string_view text) override { clipboard = std::string(text); }
    MessageBoxes& Messages() override { return messages; }
    AnnotationStore& Annotations() override { return annotations; }
    // As the dialog does: the choice is handed to the view before the editor returns.
    int RunNoteEditor(std::string& text, const NoteChoice& choose) override {
        // Copied before noteEditor runs, since that may change text in place.
        editorInputs.push_back(text);
        if (!noteEditor) {
            return kNoteCancel;
        }
        const int result = noteEditor(text);
        // If noteEditor sets text to "new" and returns kNoteOk, choose gets kNoteOk and "new"
        // before the caller sees the result. Other results skip choose, and with no noteEditor set
        // the answer is kNoteCancel.
        if (result == kNoteOk || result == kNoteDelete) {
            choose(result, text);
        }
        return result;
    }
    void NoteAddedToTopic(std::int32_t topic) override { notesAdded.push_back(topic); }
    void NoteRemovedFromTopic(std::int32_t topic) override { notesRemoved.push_back(topic); }
    Colour SettingColour(TextColourSetting which) const override {
        // The enum value is the index, so settingColours must keep the order of TextColourSetting.
        return settingColours[static_cast<std::size_t>(which)];
    }
    Colour SystemWindowColour() const override { return 0xFFFFFF; }
    Colour SystemWindowTextColour() const override { return 0x000000; }
    std::uint64_t FreeMemory() const override { return freeMemory; }
    const Font* DisplayFont(int variant, Surface&) override {
        // A variant outside 0-16 gets font 0: both -1 and 17 do. The pointer stays owned by fonts.
        return fonts[static_cast<std::size_t>(variant >= 0 && variant < 17 ? variant : 0)].get();
    }
    const Font* MainWindowFont(Surface&) override { return nullptr; }
    std::uint32_t FontGeneration() const override { return fontGeneration; }

    FakeSurface surface;
    bool surfaceAvailable = true;
    Size client{400, 300};
    std::array<std::unique_ptr<FakeFont>, 17> fonts;
    // Highlight, search, highlight text, search text, font.
    std::array<Colour, 5> settingColours{0x00FFFF, 0xFF00FF, 0x000001, 0x000002, 0x000003};
    std::vector<Rect> invalidated;
    std::vector<int> scrolls;
    Size caretSize;
    bool caretShown = false;
    Point caretAt;
    bool captured = false;
    bool focus = true;
    int focusRequests = 0;
    int waitCursors = 0;
    LResult skipResize = 0;
    std::vector<std::pair<MessageId, WParam>> ownerMessages;
    int scrollBarUpdates = 0;
    std::vector<int> caretLines;
    int ownerRedraws = 0;
    std::vector<MessageId> mainMessages;
    std::string clipboard;
    RecordingMessageBoxes messages;
    MemoryAnnotationStore annotations; // the views under test are given their own store
    std::function<int(std::string&)> noteEditor;
    std::vector<std::string> editorInputs;
    std::vector<std::int32_t> notesAdded;
    std::vector<std::int32_t> notesRemoved;
    std::uint64_t freeMemory = 1u << 30;
    // Replacing an entry in fonts does not change this number; a test has to do that itself.
    std::uint32_t fontGeneration = 1;
};

} // namespace qvr::test
