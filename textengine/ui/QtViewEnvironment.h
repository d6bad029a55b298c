#pragma once
// The parts of a view environment that are the desktop's own: the system window colours of the
// application's palette, the application's font as the main window's, the wait cursor and the
// clipboard. The program's environment and the widget tests' build on it.

#include "textengine/ViewEnvironment.h"

namespace qvr {

class QtViewEnvironment : public ViewEnvironment {
public:
    QtViewEnvironment() = default;
    ~QtViewEnvironment() override;
    QtViewEnvironment(const QtViewEnvironment&) = delete;
    QtViewEnvironment& operator=(const QtViewEnvironment&) = delete;

    Colour SystemWindowColour() const override;
    Colour SystemWindowTextColour() const override;
    // Null: the surface's own font is the application's.
    const Font* MainWindowFont(Surface& surface) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    void SetClipboardText(std::string_view text) override;

private:
    int waitCursors_ = 0; // shown and not yet ended
};

} // namespace qvr
