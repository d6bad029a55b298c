#include "textengine/WidthCache.h"

namespace qvr {

CWidthCache::Entry& CWidthCache::EntryFor(const Font* font, int pixelsPerInch) {
    if (lastEntry_ < entries_.size() && entries_[lastEntry_].font == font &&
        entries_[lastEntry_].pixelsPerInch == pixelsPerInch) {
        return entries_[lastEntry_];
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].font == font && entries_[i].pixelsPerInch == pixelsPerInch) {
            lastEntry_ = i;
            return entries_[i];
        }
    }
    entries_.push_back(Entry{font, pixelsPerInch, {}, {}});
    lastEntry_ = entries_.size() - 1;
    return entries_.back();
}

Size CWidthCache::Measure(Surface& surface, const Font* font, std::uint8_t character) {
    Entry& entry = EntryFor(font, surface.DeviceCaps(DeviceCap::PixelsPerInchY));
    if (!entry.known.test(character)) {
        const Font* previous = surface.SelectFont(font);
        entry.sizes[character] = surface.MeasureChar(character);
        surface.SelectFont(previous);
        entry.known.set(character);
        ++surfaceCalls_;
    }
    return entry.sizes[character];
}

} // namespace qvr
