#pragma once
// What a text view needs from the window it lives in. The Qt widgets implement it; tests use a
// recording fake. The view never owns its host, which outlives it.

#include "platform/MessageBoxes.h"
#include "platform/QvrMessages.h"
#include "platform/Surface.h"
#include "platform/Types.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace qvr {

// The colour preferences a topic view paints with.
enum class TextColourSetting { Highlight, Search, HighlightText, SearchText, Font };

// Results of the note editor.
inline constexpr int kNoteOk = 1;
inline constexpr int kNoteCancel = 2;
inline constexpr int kNoteDelete = 127;

class TextViewHost {
public:
    virtual ~TextViewHost() = default;

    // Surfaces. The measuring surface is borrowed for the length of one call and may be null
    // when none can be had (then nothing is measured or drawn).
    virtual Surface* MeasuringSurface() = 0;
    virtual Size ClientSize() const = 0;
    // Marks an area for the next paint pass; the whole client area when rect is null.
    virtual void Invalidate(const Rect* rect) = 0;
    // Moves the client area's pixels by dy (positive: down) and invalidates what came into view.
    virtual void ScrollPixels(int dy) = 0;

    // The caret; the host draws and blinks it.
    virtual void CreateCaret(int width, int height) = 0;
    virtual void DestroyCaret() = 0;
    virtual void ShowCaret() = 0;
    virtual void HideCaret() = 0;
    virtual void SetCaretPosition(Point topLeft) = 0;

    virtual void CaptureMouse() = 0;
    virtual void ReleaseMouse() = 0;
    virtual bool HasFocus() const = 0;
    virtual bool IsActive() const = 0;
    // Activates the view's window and gives the view the focus.
    virtual void ActivateAndFocus() = 0;
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;

    // The owning pane and window.
    virtual LResult SendToOwner(MessageId message, WParam wParam, LParam lParam) = 0;
    virtual void UpdateScrollBar() = 0;
    virtual void CaretLineChanged(int line) = 0;
    virtual void RedrawOwner() = 0;
    virtual void SendToMainWindow(MessageId message, WParam wParam, LParam lParam) = 0;

    virtual void SetClipboardText(std::string_view text) = 0;
    virtual MessageBoxes& Messages() = 0;
    // Runs the note editor modally over text; returns kNoteOk (text holds the edited note),
    // kNoteCancel or kNoteDelete.
    virtual int RunNoteEditor(std::string& text) = 0;

    // The notes list of the personal data.
    virtual void NoteAddedToTopic(std::int32_t topic) = 0;
    virtual void NoteRemovedFromTopic(std::int32_t topic) = 0;

    // Program-wide state the views read.
    virtual bool LastSearchWholeWord() const = 0;
    virtual Colour SettingColour(TextColourSetting which) const = 0;
    virtual Colour SystemWindowColour() const = 0;
    virtual Colour SystemWindowTextColour() const = 0;
    // Free memory; read once per layout pass.
    virtual std::uint64_t FreeMemory() const = 0;

    // Fonts: the display font's variant for a surface, and the main window's font; null means
    // the surface's default font. fontGeneration changes whenever fonts are released.
    virtual const Font* DisplayFont(int variant, Surface& surface) = 0;
    virtual const Font* MainWindowFont(Surface& surface) = 0;
    virtual std::uint32_t FontGeneration() const = 0;
};

} // namespace qvr
