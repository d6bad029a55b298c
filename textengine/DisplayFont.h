#pragma once
// CDisplayFont: the one face and size all topic text is drawn in, kept in the settings file's
// USER FONT section, and its seventeen variants made on demand for a device.

#include "platform/Profile.h"
#include "platform/Surface.h"

#include <array>
#include <cstdint>
#include <memory>

namespace qvr {

inline constexpr int kFontVariants = 17;

class CDisplayFont {
public:
    static constexpr const char* kSection = "USER FONT";

    // profile must outlive this object.
    explicit CDisplayFont(ProfileFile& profile);

    // The cached font of variant (numbers above 16 and below 0 are variant 0), made on first
    // request with device's resolution (72 pixels per inch without one). Null means the
    // caller's own default font: the device could not make even the base font.
    const Font* FontFor(int variant, Surface* device);
    LogicalFont Description();
    // Stores the record and writes it to USER FONT; false when a write failed.
    bool SetDescription(const LogicalFont& font);
    void ReleaseFonts();
    // Screen fonts are made at percent of the stored size (the record, the font dialog and
    // printing keep the stored size). A change releases the fonts.
    void SetZoom(int percent);
    int Zoom() const { return zoom_; }
    static LogicalFont Zoomed(const LogicalFont& stored, int percent);
    // Changes whenever the fonts are released, so width caches know to forget.
    std::uint32_t Generation() const { return generation_; }

    // The record variant is made from, for a device of pixelsPerInch.
    static LogicalFont VariantRecord(const LogicalFont& stored, int variant, int pixelsPerInch);
    static LogicalFont DefaultDescription();

private:
    void Load();

    ProfileFile& profile_; // not owned
    bool needsLoading_ = true;
    LogicalFont description_;
    std::array<std::unique_ptr<Font>, kFontVariants> cache_;
    std::uint32_t generation_ = 1;
    int zoom_ = 100;
};

} // namespace qvr
