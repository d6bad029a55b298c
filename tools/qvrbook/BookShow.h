#pragma once
// qvrbook show: lays one record of a compiled book out with the text engine and prints its line
// records, for authors checking how a text breaks.

#include "platform/Surface.h"

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

namespace qvr {
class FileSystem;
}

namespace qvr::book {

// The surface show measures with when --cell is not given; made by the program when it has one.
using DisplaySurfaceMaker = std::function<std::unique_ptr<Surface>()>;
void SetDisplaySurfaceMaker(DisplaySurfaceMaker maker);

// Lays rawText out at width on surface and prints one tab-separated row per line record. A
// surface that is not a CellSurface gets the display font's default variants.
void WriteLayoutRows(std::string_view rawText, int width, Surface& surface, std::ostream& out);

// Prints rawText as a reader sees it, wrapped at kPlainColumns columns of a cell font: one
// output line per laid-out line, an inline icon as [N], trailing blanks dropped.
inline constexpr int kPlainColumns = 80;
inline constexpr int kPlainCell = 8;
void WritePlainText(std::string_view rawText, std::ostream& out);

// The display text with bytes outside 32-126, and the backslash, written as \xNN.
std::string EscapeDisplay(std::string_view text);

} // namespace qvr::book
