#pragma once
// What the library keeps for the whole process: the 3D colours shared by all its controls.

#include "platform/SystemColours.h"
#include "vlist/ThreeDLook.h"

namespace qvr::qt {

ThreeDLook& SharedLook();
// The palette's colours under the window system's names.
const SystemColours& PaletteColours();
DisplayCaps ScreenCaps();

} // namespace qvr::qt
