/*
 * Keeps one font record and makes its sized and styled variants for a device when they are asked
 * for. The record comes from the profile on first use, or from SetDescription, which also writes
 * it back. FontFor then scales it by the zoom, turns points into device pixels, applies the
 * variant's rule and keeps the result in cache_. That cache is indexed by variant alone, so after
 * a change of record or device the old fonts are still served until ReleaseFonts is called.
 */
#include "textengine/DisplayFont.h"

#include <algorithm>
#include <cstdlib>

namespace qvr {

namespace {

// value * multiplier / divisor, rounded to the nearest integer (halves away from zero).
int ScaleRounded(int value, int multiplier, int divisor) {
    // The product is taken in 64 bits so that it cannot overflow int. Division truncates toward
    // zero, so half the divisor is added with the product's sign: -11 * 96 / 72 gives (-1056 - 36)
    // / 72 = -15. The divisor must be positive.
    const long long product = static_cast<long long>(value) * multiplier;
    const long long half = divisor / 2;
    const long long result = product >= 0 ? (product + half) / divisor : (product - half) / divisor;
    return static_cast<int>(result);
}

struct VariantRule {
    std::int16_t weight; // 0 keeps the stored weight
    bool underline;
    bool italic;
    int multiplier;
    int divisor;
};

constexpr std::array<VariantRule, kFontVariants> kRules = {{
    {0, false, false, 1, 1},
    {700, false, false, 1, 1},
    {0, true, false, 1, 1},
    {0, false, true, 1, 1},
    {700, true, false, 1, 1},
    {700, false, true, 1, 1},
    {0, true, true, 1, 1},
    {700, true, true, 1, 1},
    {0, false, false, 50, 40},
    {800, false, false, 50, 40},
    {0, true, false, 50, 40},
    {0, false, true, 50, 40},
    {800, true, false, 50, 40},
    {800, false, true, 50, 40},
    {0, true, true, 50, 40},
    {800, true, true, 50, 40},
    {700, false, false, 30, 50},
}};

} // namespace

CDisplayFont::CDisplayFont(ProfileFile& profile)
    : profile_(profile), description_(DefaultDescription()) {}

LogicalFont CDisplayFont::DefaultDescription() {
    LogicalFont font;
    font.SetFace("Arial");
    font.height = -11;
    font.weight = 400;
    font.outPrecision = 3;
    font.clipPrecision = 2;
    font.quality = 1;
    font.charSet = 0;
    font.pitchAndFamily = 34;
    return font;
}

// Without a stored name the other keys are not read, and the initial values stand; 3137 unpacks to
// 3, 2 and 1, the same as DefaultDescription.
void CDisplayFont::Load() {
    const std::string name = profile_.ReadText(kSection, "name", "");
    std::int32_t height = -11;
    std::int32_t weight = 400;
    std::int32_t flags = 0;
    std::int32_t low = 3137;
    std::int32_t high = 34;
    LogicalFont font = DefaultDescription();
    if (!name.empty()) {
        font.SetFace(name);
        height = profile_.ReadInt(kSection, "height", 0);
        weight = profile_.ReadInt(kSection, "weight", 0);
        flags = profile_.ReadInt(kSection, "flags", 0);
        low = profile_.ReadInt(kSection, "low", 0);
        high = profile_.ReadInt(kSection, "high", 0);
    }
    // Out-of-range heights become -10 rather than the default -11; the limits also keep the later
    // 16-bit cast exact.
    if (height < -999 || height > 9999) {
        height = -10;
    }
    if (weight < 0 || weight > 900) {
        weight = 0;
    }
    font.height = static_cast<std::int16_t>(height);
    font.weight = static_cast<std::int16_t>(weight);
    font.italic = (flags & 1) ? 1 : 0;
    font.underline = (flags & 2) ? 1 : 0;
    font.strikeOut = (flags & 4) ? 1 : 0;
    // low packs three fields as 6, 5 and 5 bits; SetDescription must use the same layout.
    font.outPrecision = static_cast<std::uint8_t>((low >> 10) & 63);
    font.clipPrecision = static_cast<std::uint8_t>((low >> 5) & 31);
    font.quality = static_cast<std::uint8_t>(low & 31);
    font.charSet = static_cast<std::uint8_t>((high >> 8) & 255);
    font.pitchAndFamily = static_cast<std::uint8_t>(high & 255);
    description_ = font;
    needsLoading_ = false;
}

LogicalFont CDisplayFont::VariantRecord(const LogicalFont& stored, int variant, int pixelsPerInch) {
    if (variant < 0 || variant >= kFontVariants) {
        variant = 0;
    }
    LogicalFont font = stored;
    // Resolution is applied before the variant's ratio, and each step rounds. A height of -11 at
    // 96 pixels per inch becomes -15, then -19 for variant 8, where a single rounding would give
    // -18.
    font.height = static_cast<std::int16_t>(ScaleRounded(font.height, pixelsPerInch, 72));
    const VariantRule& rule = kRules[static_cast<std::size_t>(variant)];
    if (rule.weight != 0) {
        font.weight = rule.weight;
    }
    // Styles are only added, so a record stored as italic or underlined stays so in every variant.
    if (rule.underline) {
        font.underline = 1;
    }
    if (rule.italic) {
        font.italic = 1;
    }
    font.height =
        static_cast<std::int16_t>(ScaleRounded(font.height, rule.multiplier, rule.divisor));
    return font;
}

const Font* CDisplayFont::FontFor(int variant, Surface* device) {
    if (needsLoading_) {
        Load();
    }
    if (variant < 0 || variant >= kFontVariants) {
        variant = 0;
    }
    auto& slot = cache_[static_cast<std::size_t>(variant)];
    // A cached font is returned before the device is looked at, so it is available even with a
    // null device. The cache owns it, and the pointer is valid until ReleaseFonts.
    if (slot) {
        return slot.get();
    }
    if (!device) {
        return nullptr; // fonts are made by a device; without one the caller's default serves
    }
    const int ppi = device->DeviceCaps(DeviceCap::PixelsPerInchY);
    const int resolution = ppi > 0 ? ppi : 72;
    const LogicalFont base = Zoomed(description_, zoom_);
    // The base font is made first because it stands in for any variant the device cannot make.
    if (!cache_[0]) {
        cache_[0] = device->MakeFont(VariantRecord(base, 0, resolution));
    }
    // For variant 0, slot is the very entry just filled.
    if (variant == 0 || slot) {
        return cache_[0].get();
    }
    slot = device->MakeFont(VariantRecord(base, variant, resolution));
    // A failed variant leaves its slot empty, so the next request tries again.
    return slot ? slot.get() : cache_[0].get();
}

LogicalFont CDisplayFont::Description() {
    if (needsLoading_) {
        Load();
    }
    return description_;
}

bool CDisplayFont::SetDescription(const LogicalFont& font) {
    description_ = font;
    // Keeps a later Load from replacing this record with the profile's.
    needsLoading_ = false;
    const int flags =
        (font.italic ? 1 : 0) + 2 * (font.underline ? 1 : 0) + 4 * (font.strikeOut ? 1 : 0);
    // Each field is capped to its bit width, so a large value cannot spill into its neighbour.
    const int low = std::min<int>(font.outPrecision, 63) * 1024 +
                    std::min<int>(font.clipPrecision, 31) * 32 + std::min<int>(font.quality, 31);
    const int high = font.charSet * 256 + font.pitchAndFamily;
    bool ok = profile_.WriteText(kSection, "name", font.Face());
    // The write stands before && so that it runs even after an earlier one failed.
    ok = profile_.WriteInt(kSection, "height", font.height) && ok;
    ok = profile_.WriteInt(kSection, "weight", font.weight) && ok;
    ok = profile_.WriteInt(kSection, "flags", flags) && ok;
    ok = profile_.WriteInt(kSection, "low", low) && ok;
    ok = profile_.WriteInt(kSection, "high", high) && ok;
    return ok;
}

LogicalFont CDisplayFont::Zoomed(const LogicalFont& stored, int percent) {
    LogicalFont font = stored;
    // Held as int until clamped: 9999 at 400 percent is 39996, which is cut to 32767 to fit 16
    // bits.
    const int height = ScaleRounded(font.height, percent, 100);
    // A height of 0 would mean "any size" to the font maker; a tiny font stays tiny.
    font.height = static_cast<std::int16_t>(
        std::clamp(height == 0 ? (font.height < 0 ? -1 : 1) : height, -32767, 32767));
    return font;
}

void CDisplayFont::SetZoom(int percent) {
    if (percent != zoom_) {
        zoom_ = percent;
        ReleaseFonts();
    }
}

void CDisplayFont::ReleaseFonts() {
    for (auto& font : cache_) {
        font.reset();
    }
    ++generation_;
}

} // namespace qvr
