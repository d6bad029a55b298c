// The Qt display surface of qvrbook show as a module of its own, loaded only when show needs
// it, so that every other command starts without loading Qt.
//
// The module holds no copy of the show command: the surface that QtShowSurface.cpp registers
// is kept here and handed to the program through the one exported function.

#include "tools/qvrbook/BookShow.h"

#include <utility>

namespace qvr::book {
namespace {

DisplaySurfaceMaker& RegisteredMaker() {
    static DisplaySurfaceMaker maker;
    return maker;
}

} // namespace

void SetDisplaySurfaceMaker(DisplaySurfaceMaker maker) {
    RegisteredMaker() = std::move(maker);
}

} // namespace qvr::book

// A new surface owned by the caller, or null when none could be made.
extern "C" __attribute__((visibility("default"))) qvr::Surface* qvrbook_make_display_surface() {
    auto& maker = qvr::book::RegisteredMaker();
    if (!maker) {
        qvr::book::UseQtDisplaySurface();
    }
    return maker ? maker().release() : nullptr;
}
