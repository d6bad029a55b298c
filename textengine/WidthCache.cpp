/*
 * Holds the slower half of the width cache: a linear search that adds an entry for a new font and
 * resolution, and the measurement that fills in one character's size on first request.
 */
#include "textengine/WidthCache.h"

namespace qvr {

CWidthCache::Entry& CWidthCache::FindEntry(const Font* font, int pixelsPerInch) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].font == font && entries_[i].pixelsPerInch == pixelsPerInch) {
            lastEntry_ = i;
            return entries_[i];
        }
    }
    // Growing the vector can move the entries, so references from earlier calls must not be used
    // after this.
    entries_.push_back(Entry{font, pixelsPerInch, {}, {}});
    lastEntry_ = entries_.size() - 1;
    return entries_.back();
}

Size CWidthCache::MeasureNew(Surface& surface, Entry& entry, std::uint8_t character) {
    const Font* previous = surface.SelectFont(entry.font);
    entry.sizes[character] = surface.MeasureChar(character);
    surface.SelectFont(previous);
    entry.known.set(character);
    ++surfaceCalls_;
    return entry.sizes[character];
}

} // namespace qvr
