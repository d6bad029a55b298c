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

// A character-cell surface: every character 8 units wide; heights 16 for font variants 0-7, 20
// for 8-15 and 10 from 16 on. It draws nothing.
class CellSurface final : public Surface {
public:
    // The font of variant, owned by the surface.
    const Font* VariantFont(int variant);

    std::unique_ptr<Font> MakeFont(const LogicalFont& font) override;
    const Font* SelectFont(const Font* font) override;
    Size MeasureChar(std::uint8_t character) override;
    Size MeasureRun(std::string_view text) override;
    void DrawRun(Point, std::string_view, BackgroundMode) override {}
    Colour SetTextColour(Colour colour) override { return std::exchange(text_, colour); }
    Colour SetBackgroundColour(Colour colour) override { return std::exchange(back_, colour); }
    void FillRect(const Rect&, Colour) override {}
    void FrameRect(const Rect&, Colour) override {}
    void DrawLine(Point, Point, Colour) override {}
    void DrawIcon(int, Point) override {}
    void DrawBitmap(int, const Rect&) override {}
    void ScrollRegion(const Rect&, int) override {}
    int DeviceCaps(DeviceCap which) const override;

private:
    std::unique_ptr<Font> fonts_[17];
    const Font* selected_ = nullptr;
    Colour text_ = 0;
    Colour back_ = 0;
};

// The surface show measures with when --cell is not given; made by the program when it has one.
using DisplaySurfaceMaker = std::function<std::unique_ptr<Surface>()>;
void SetDisplaySurfaceMaker(DisplaySurfaceMaker maker);
// Registers the Qt surface offscreen; only a Qt build of qvrbook has it (QtShowSurface.cpp).
void UseQtDisplaySurface();

// Lays rawText out at width on surface and prints one tab-separated row per line record. A
// surface that is not a CellSurface gets the display font's default variants.
void PrintLayout(std::string_view rawText, int width, Surface& surface, std::ostream& out);

// The display text with bytes outside 32-126, and the backslash, written as \xNN.
std::string EscapeDisplay(std::string_view text);

} // namespace qvr::book
