/*
 * Supplies fixed, predictable text measurements in place of a real device. A font here is no more
 * than a variant number: the selected one decides the cell height, and the unit decides the width.
 * Fonts from VariantFont belong to the surface, those from MakeFont to the caller.
 */
#include "textengine/CellSurface.h"

#include <algorithm>

namespace qvr {
namespace {

class CellFont final : public Font {
public:
    explicit CellFont(int variant) : variant_(variant) {}
    const LogicalFont& Description() const override { return description_; }
    int Variant() const { return variant_; }

private:
    int variant_;
    LogicalFont description_;
};

} // namespace

const Font* CellSurface::VariantFont(int variant) {
    if (variant < 0 || variant >= kVariants) {
        variant = 0;
    }
    auto& slot = fonts_[static_cast<std::size_t>(variant)];
    if (!slot) {
        slot = std::make_unique<CellFont>(variant);
    }
    return slot.get();
}

std::unique_ptr<Font> CellSurface::MakeFont(const LogicalFont&) {
    return std::make_unique<CellFont>(0);
}

int CellSurface::CellHeight() const {
    // No selection, or a font of another class, counts as variant 0.
    const auto* cell = dynamic_cast<const CellFont*>(selected_);
    const int variant = cell ? cell->Variant() : 0;
    const int eighths = variant < 8 ? 16 : variant < 16 ? 20 : 10;
    // Heights are in eighths of a unit, cut to whole units: unit 8 gives 16, 20 or 10, unit 1
    // gives 2, 2 or 1.
    return std::max(1, eighths * unit_ / 8);
}

Size CellSurface::MeasureChar(std::uint8_t character) {
    return {character == 0 ? 0 : unit_, CellHeight()};
}

Size CellSurface::MeasureRun(std::string_view text) {
    return {static_cast<int>(text.size()) * unit_, CellHeight()};
}

int CellSurface::DeviceCaps(DeviceCap which) const {
    return which == DeviceCap::PixelsPerInchX || which == DeviceCap::PixelsPerInchY ? 96 : 0;
}

} // namespace qvr
