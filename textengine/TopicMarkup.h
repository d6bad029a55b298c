#pragma once
// The markup of a topic as the layout pass reads it: the style codes of the sixteen font
// variants, the background and text-colour flags, the section marks, inline icons and note
// markers. Laying a text out fills in the line of each section mark. Fonts are the surface's own
// unless a derived markup gives them.

#include "textengine/LayoutSource.h"

#include <array>
#include <cstdint>

namespace qvr {

inline constexpr int kSectionCount = 45;
// The section of a search term that names none: it is marked in every section.
inline constexpr std::int16_t kAnySection = kSectionCount;

// The values of a character's background and text-colour flags.
inline constexpr int kSelectionFlag = 1;
inline constexpr int kHighlightFlag = 2;
inline constexpr int kSearchHitFlag = 4;

class TopicMarkup : public LayoutSource {
public:
    std::uint16_t EncodeFont(int variant) const override;
    std::uint16_t EncodeBackground(int value) const override;
    std::uint16_t EncodeTextColour(int value) const override;
    int DecodeFont(std::uint16_t word) const override;
    int DecodeBackground(std::uint16_t word) const override;
    int DecodeTextColour(std::uint16_t word) const override;
    ParsedObject ParseObject(std::string_view escape, int lineNumber, int column) override;
    // Bytes from an escape's letter on that ParseObject takes for an object or section mark.
    int ObjectEscapeLength(std::string_view escape) const;

    const Font* GetFont(int variant, Surface& surface) override;
    const Font* GetPrintFont(int variant, Surface& surface) override;
    int ObjectPrintWidth(std::uint8_t byte, std::uint16_t word, Surface& surface) override;

    // The line of section mark n (0 when the text has none; −1 when n is out of range).
    int SectionLine(int section) const;
    // Forgets the marks, before a new text is laid out.
    void ClearSections() { sections_.fill(0); }

private:
    std::array<std::int16_t, kSectionCount> sections_{};
};

} // namespace qvr
