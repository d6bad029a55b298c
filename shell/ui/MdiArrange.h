#pragma once
// The Window menu's arrangements Qt's MDI area lacks: tiles as horizontal strips (one above the
// other) or vertical strips (side by side), and the minimised windows' icons in a row along the
// bottom.

#include "shell/CommandIds.h"

class QMdiArea;

namespace qvr {

// id is cmd::kTileHorizontal, cmd::kTileVertical or cmd::kArrangeIcons.
void ArrangeWindows(QMdiArea& area, CommandId id);

} // namespace qvr
