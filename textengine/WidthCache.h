#pragma once
// Character advances per font, measured once from a surface and kept until the fonts they belong
// to are released. Layout, painting, the caret and hit testing all read widths from here, so they
// agree to the unit.

#include "platform/Surface.h"
#include "textengine/LineRecord.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <string_view>
#include <vector>

namespace qvr {

class CWidthCache {
    struct Entry {
        const Font* font = nullptr;
        int pixelsPerInch = 0;
        std::bitset<256> known;
        std::array<Size, 256> sizes{};
    };

public:
    // The size of character in font as surface measures it; the first request per character,
    // font and device resolution asks the surface (with font selected), later ones do not.
    Size Measure(Surface& surface, const Font* font, std::uint8_t character) {
        return Measure(surface, surface.DeviceCaps(DeviceCap::PixelsPerInchY), font, character);
    }
    // The same with the device resolution read once by the caller.
    Size Measure(Surface& surface, int pixelsPerInch, const Font* font, std::uint8_t character) {
        Entry& entry = EntryFor(font, pixelsPerInch);
        return entry.known.test(character) ? entry.sizes[character]
                                           : MeasureNew(surface, entry, character);
    }

    // The figures of one font, for a run of characters in it: valid until the cache is first
    // asked for another font or cleared.
    class FontTable {
    public:
        Size Measure(Surface& surface, std::uint8_t character) {
            return entry_->known.test(character) ? entry_->sizes[character]
                                                 : cache_->MeasureNew(surface, *entry_, character);
        }

    private:
        friend class CWidthCache;
        FontTable(CWidthCache& cache, Entry& entry) : cache_(&cache), entry_(&entry) {}
        CWidthCache* cache_;
        Entry* entry_;
    };
    FontTable TableFor(const Font* font, int pixelsPerInch) {
        return FontTable(*this, EntryFor(font, pixelsPerInch));
    }

    // Forgets every figure. Called when the fonts are released, since a new font may be made
    // at the address of an old one.
    void Clear() { entries_.clear(); }

    // Measurements taken from surfaces so far; benchmarks and tests read it.
    std::uint64_t SurfaceCalls() const { return surfaceCalls_; }

private:
    Entry& EntryFor(const Font* font, int pixelsPerInch) {
        if (lastEntry_ < entries_.size() && entries_[lastEntry_].font == font &&
            entries_[lastEntry_].pixelsPerInch == pixelsPerInch) {
            return entries_[lastEntry_];
        }
        return FindEntry(font, pixelsPerInch);
    }
    Entry& FindEntry(const Font* font, int pixelsPerInch);
    Size MeasureNew(Surface& surface, Entry& entry, std::uint8_t character);

    std::vector<Entry> entries_; // a handful of fonts; searched linearly, last hit first
    std::size_t lastEntry_ = 0;
    std::uint64_t surfaceCalls_ = 0;
};

// The characters of line from column on that share its attribute word and are neither tabs nor
// objects, measured in font through widths: column moves past them and width gets their width.
// Painting and printing draw a line run by run with it.
inline std::string_view TakeRun(CWidthCache& widths, Surface& surface, const Font* font,
                                const LineRecord& line, int& column, int& width) {
    const int start = column;
    const int length = line.Length();
    const std::uint16_t word = line.words[static_cast<std::size_t>(column)];
    width = 0;
    while (column < length && line.words[static_cast<std::size_t>(column)] == word &&
           line.text[static_cast<std::size_t>(column)] < kTabCell) {
        width += widths.Measure(surface, font, line.text[static_cast<std::size_t>(column)]).width;
        ++column;
    }
    return {reinterpret_cast<const char*>(line.text.data()) + start,
            static_cast<std::size_t>(column - start)};
}

} // namespace qvr
