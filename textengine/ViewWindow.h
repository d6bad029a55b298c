#pragma once
// The window a text view lives in and the pane that owns it: surfaces, repaints, the caret, the
// mouse, the focus, and the few calls that go to the owner. The Qt widget implements it; tests use
// a recording fake. The view never owns its window, which outlives it.

#include "platform/QvrMessages.h"
#include "platform/Surface.h"
#include "platform/Types.h"

#include <functional>
#include <string>

namespace qvr {

// Results of the note editor.
inline constexpr int kNoteOk = 1;
inline constexpr int kNoteCancel = 2;
inline constexpr int kNoteDelete = 127;

class ViewWindow {
public:
    virtual ~ViewWindow() = default;

    // Surfaces. The measuring surface is borrowed for the length of one call and may be null
    // when none can be had (then nothing is measured or drawn).
    virtual Surface* MeasuringSurface() = 0;
    virtual Size ClientSize() const = 0;
    // Marks an area for the next paint pass; the whole client area when rect is null.
    virtual void Invalidate(const Rect* rect) = 0;
    // Moves the client area's pixels by dy (positive: down) and invalidates what came into view.
    virtual void ScrollPixels(int dy) = 0;

    // The caret; the window draws and blinks it.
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

    // What the view does with the user's choice in the note editor (kNoteOk with the edited text,
    // or kNoteDelete): called while the editor still shows, so that the note is on disk before
    // the dialog goes.
    using NoteChoice = std::function<void(int result, const std::string& text)>;
    // Runs the note editor modally over this window with text, calling choose on OK or a
    // confirmed Delete before the editor closes; returns kNoteOk (text holds the edited note),
    // kNoteCancel or kNoteDelete.
    virtual int RunNoteEditor(std::string& text, const NoteChoice& choose) = 0;

    // The owning pane and window.
    virtual LResult SendToOwner(MessageId message, WParam wParam, LParam lParam) = 0;
    virtual void UpdateScrollBar() = 0;
    virtual void CaretLineChanged(int line) = 0;
    virtual void RedrawOwner() = 0;
};

} // namespace qvr
