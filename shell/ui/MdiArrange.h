#pragma once
// The Window menu's arrangements: Cascade (every window filling the area from its step), Tile
// in a grid of rows and columns (more rows for horizontal, more columns for vertical), and the
// minimised windows' icons in a row along the bottom.

#include "shell/CommandIds.h"

class QMdiArea;

namespace qvr {

// id is cmd::kCascade, cmd::kTileHorizontal, cmd::kTileVertical or cmd::kArrangeIcons.
void ArrangeWindows(QMdiArea& area, CommandId id);

} // namespace qvr
