/*
 * Makes a printer's fonts on demand: the constructor keeps the display record and the printer's
 * resolution, and FontFor uses both to fill a variant's slot at its first request.
 */
#include "textengine/PrintFontSet.h"

namespace qvr {

CPrintFontSet::CPrintFontSet(const LogicalFont& display, Surface& printer)
    : display_(display), printer_(printer),
      pixelsPerInch_(printer.DeviceCaps(DeviceCap::PixelsPerInchY)) {
    if (pixelsPerInch_ <= 0) {
        pixelsPerInch_ = 72;
    }
}

const Font* CPrintFontSet::FontFor(int variant) {
    if (variant < 0 || variant >= kFontVariants) {
        variant = 0;
    }
    const auto slot = static_cast<std::size_t>(variant);
    // A failed attempt counts as tried too, so later requests return null without asking the
    // printer again.
    if (!tried_[slot]) {
        tried_[slot] = true;
        fonts_[slot] =
            printer_.MakeFont(CDisplayFont::VariantRecord(display_, variant, pixelsPerInch_));
    }
    return fonts_[slot].get();
}

} // namespace qvr
