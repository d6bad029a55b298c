#pragma once
// The seventeen display font variants made for one printer, for the length of one print job.

#include "platform/Surface.h"
#include "textengine/DisplayFont.h"

#include <array>
#include <memory>

namespace qvr {

class CPrintFontSet {
public:
    // display: the display font's record (heights in points); printer: the surface the fonts
    // are made for, at its own resolution.
    CPrintFontSet(const LogicalFont& display, Surface& printer);
    // The font of variant (out of range: 0), made on first request; null when the printer
    // cannot make it.
    const Font* FontFor(int variant);

private:
    LogicalFont display_;
    Surface& printer_; // not owned
    int pixelsPerInch_;
    std::array<std::unique_ptr<Font>, kFontVariants> fonts_;
    std::array<bool, kFontVariants> tried_{};
};

} // namespace qvr
