// Laying a view's text out for its window with the one layout pass (TextLayoutPass.cpp); a
// printout lays the same text out for a printer's pages in lines of its own (TextPrintout.cpp).

#include "textengine/TextLayoutPass.h"
#include "textengine/TextView.h"

#include <new>

namespace qvr {

namespace {

class WaitCursor {
public:
    WaitCursor(ViewEnvironment& environment, bool on) : environment_(environment), on_(on) {
        if (on_) {
            environment_.BeginWaitCursor();
        }
    }
    ~WaitCursor() {
        if (on_) {
            environment_.EndWaitCursor();
        }
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    ViewEnvironment& environment_;
    bool on_;
};

} // namespace

bool CTextView::Layout(int width, Surface* surface) {
    return LayoutPass(width, surface);
}

bool CTextView::LayoutPass(int width, Surface* given) {
    if (width == -1) {
        width = layoutWidth_;
    }
    if (raw_.empty() || width < kMinLayoutWidth) {
        return false;
    }
    Surface* surface = given ? given : window_.MeasuringSurface();
    if (!surface) {
        return false;
    }
    const WaitCursor wait(environment_, RawLength() > kWaitCursorLength);
    const bool laidOut = RunPass(ScreenLayout(), width, *surface);
    RecountVisible(window_.ClientSize().height);
    screenLayouts_ += laidOut ? 1 : 0;
    return laidOut;
}

bool CTextView::RunPass(const LayoutPolicy& policy, int width, Surface& surface) {
    LinesChanged();
    SyncWidthCache();
    // Free memory is read once: a pass either has room for its lines or makes none.
    if (environment_.FreeMemory() < kLineMemoryFloor) {
        lines_.clear();
        spareLines_.clear();
        return false;
    }
    try {
        CLayoutPass pass(*this, policy, surface, widths_, width);
        return pass.Run(raw_, lines_, spareLines_) && !lines_.empty();
    } catch (const std::bad_alloc&) {
        lines_.clear();
        spareLines_.clear();
        return false;
    }
}

} // namespace qvr
