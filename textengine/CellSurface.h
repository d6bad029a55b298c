#pragma once
// A character-cell surface that only measures: every character `unit` wide, NUL 0; a cell is
// 2 units high for font variants 0-7, 2.5 for 8-15 and 1.25 from 16 on (whole units, at least
// 1). It keeps one font per variant and draws nothing. Tools lay texts out on it to read the
// engine's lines away from any window.

#include "platform/Surface.h"

#include <array>
#include <memory>
#include <utility>

namespace qvr {

class CellSurface final : public Surface {
public:
    static constexpr int kVariants = 17;

    explicit CellSurface(int unit) : unit_(unit) {}

    // The font of variant (out of range: 0), owned by the surface.
    const Font* VariantFont(int variant);

    std::unique_ptr<Font> MakeFont(const LogicalFont& font) override;
    const Font* SelectFont(const Font* font) override { return std::exchange(selected_, font); }
    Size MeasureChar(std::uint8_t character) override;
    Size MeasureRun(std::string_view text) override;
    void DrawRun(Point, std::string_view, BackgroundMode) override {}
    Colour SetTextColour(Colour colour) override { return std::exchange(text_, colour); }
    Colour SetBackgroundColour(Colour colour) override { return std::exchange(back_, colour); }
    void FillRect(const Rect&, Colour) override {}
    int SetPenWidth(int width) override { return std::exchange(pen_, width); }
    void FrameRect(const Rect&, Colour) override {}
    void DrawLine(Point, Point, Colour) override {}
    void DrawIcon(int, Point) override {}
    void DrawBitmap(int, const Rect&) override {}
    void ScrollRegion(const Rect&, int) override {}
    // 96 pixels per inch; no page, no colour.
    int DeviceCaps(DeviceCap which) const override;

private:
    int CellHeight() const;

    int unit_;
    std::array<std::unique_ptr<Font>, kVariants> fonts_;
    const Font* selected_ = nullptr;
    Colour text_ = 0;
    Colour back_ = 0;
    int pen_ = 1;
};

} // namespace qvr
