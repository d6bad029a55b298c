/*
 * Checks how CDisplayFont turns one stored font description into numbered variants for a surface.
 * The description lives in the USER FONT section of a profile kept in memory. FontFor scales it to
 * the surface's pixels per inch and the zoom, and a fake surface makes the fonts. Generation
 * changes when the fonts are released, which tells users of older fonts to ask again.
 */
#include "textengine/DisplayFont.h"

#include "tests/support/FakeSurface.h"
#include "tests/support/MemoryFileSystem.h"

#include <gtest/gtest.h>

namespace qvr {
namespace {

// Each member is handed the one before it, so the order of declaration is also the order in which
// they must be constructed.
struct DisplayFontFixture {
    test::MemoryFileSystem files;
    ProfileFile profile{files, "/QUILLORY.INI"};
    CDisplayFont font{profile};
};

const LogicalFont& Made(const Font* font) {
    return font->Description();
}

TEST(DisplayFontTest, DefaultFaceAtNinetySixPixelsPerInch) {
    DisplayFontFixture f;
    test::FakeSurface screen(96);
    const LogicalFont& base = Made(f.font.FontFor(0, &screen));
    EXPECT_EQ(base.Face(), "Arial");
    EXPECT_EQ(base.height, -15); // -11 * 96 / 72 = -14.67
    EXPECT_EQ(base.weight, 400);
}

struct VariantCase {
    int variant;
    std::int16_t height;
    std::int16_t weight;
    std::uint8_t underline;
    std::uint8_t italic;
};

TEST(DisplayFontTest, VariantsScaleAndRound) {
    LogicalFont stored = CDisplayFont::DefaultDescription();
    stored.height = -12;
    // At 72 pixels per inch the height stays as stored, so only the variant changes it. Variant 8
    // gives -12 * 50 / 40 = -15 and variant 16 gives -12 * 30 / 50 = -7.2, rounded to -7. Variant
    // 40 comes out like variant 0.
    const VariantCase cases[] = {{0, -12, 400, 0, 0},  {1, -12, 700, 0, 0}, {3, -12, 400, 0, 1},
                                 {7, -12, 700, 1, 1},  {8, -15, 400, 0, 0}, {9, -15, 800, 0, 0},
                                 {15, -15, 800, 1, 1}, {16, -7, 700, 0, 0}, {40, -12, 400, 0, 0}};
    for (const VariantCase& c : cases) {
        const LogicalFont made = CDisplayFont::VariantRecord(stored, c.variant, 72);
        EXPECT_EQ(made.height, c.height) << c.variant;
        EXPECT_EQ(made.weight, c.weight) << c.variant;
        EXPECT_EQ(made.underline, c.underline) << c.variant;
        EXPECT_EQ(made.italic, c.italic) << c.variant;
    }
}

TEST(DisplayFontTest, StoredValuesAreClampedAndUnpacked) {
    DisplayFontFixture f;
    ASSERT_TRUE(f.profile.WriteText("USER FONT", "name", "Serif"));
    f.profile.WriteInt("USER FONT", "height", 20000);
    f.profile.WriteInt("USER FONT", "weight", 1000);
    // 5 is 1 + 4, italic and strike-out; the bit worth 2, underline, is clear.
    f.profile.WriteInt("USER FONT", "flags", 5);
    const LogicalFont font = f.font.Description();
    EXPECT_EQ(font.Face(), "Serif");
    // A height out of range is replaced by -10, not cut to the nearest limit, and the weight
    // likewise becomes 0.
    EXPECT_EQ(font.height, -10);
    EXPECT_EQ(font.weight, 0);
    EXPECT_EQ(font.italic, 1);
    EXPECT_EQ(font.underline, 0);
    EXPECT_EQ(font.strikeOut, 1);
}

TEST(DisplayFontTest, SavingRoundTripsAndReleaseRemakesEveryVariant) {
    DisplayFontFixture f;
    LogicalFont chosen = CDisplayFont::DefaultDescription();
    chosen.SetFace("Sans");
    chosen.height = -14;
    chosen.underline = 1;
    test::FakeSurface screen(72);
    // Makes variant 16 from the old base first; unless it is remade, its height would still be
    // about -11 * 30 / 50, or -7.
    const Font* before = f.font.FontFor(16, &screen);
    const std::uint32_t generation = f.font.Generation();
    f.font.ReleaseFonts();
    EXPECT_NE(f.font.Generation(), generation);
    ASSERT_TRUE(f.font.SetDescription(chosen));
    EXPECT_EQ(f.profile.ReadInt("USER FONT", "flags", -1), 2);
    EXPECT_EQ(f.profile.ReadInt("USER FONT", "low", -1), 3137);
    EXPECT_EQ(f.profile.ReadInt("USER FONT", "high", -1), 34);
    // A second object on the same profile can know the description only from the stored keys.
    CDisplayFont reloaded(f.profile);
    EXPECT_EQ(reloaded.Description(), chosen);
    const Font* after = f.font.FontFor(16, &screen);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(Made(after).height, -8); // -14 * 30 / 50 = -8.4
    (void)before;
}

TEST(DisplayFontTest, ZoomScalesEveryScreenVariantButNotTheStoredRecord) {
    DisplayFontFixture f;
    test::FakeSurface screen(72);
    const std::uint32_t generation = f.font.Generation();
    f.font.SetZoom(200);
    EXPECT_NE(f.font.Generation(), generation) << "a zoom change releases the fonts";
    EXPECT_EQ(Made(f.font.FontFor(0, &screen)).height, -22);
    EXPECT_EQ(Made(f.font.FontFor(8, &screen)).height, -28);  // -22 * 50 / 40 = -27.5
    // The zoom comes before the variant's own scaling: rounding -6.6 to -7 first and then doubling
    // would give -14.
    EXPECT_EQ(Made(f.font.FontFor(16, &screen)).height, -13); // -22 * 30 / 50 = -13.2
    EXPECT_EQ(f.font.Description().height, -11) << "the font dialog and printing see the base";
    const std::uint32_t zoomed = f.font.Generation();
    f.font.SetZoom(200);
    EXPECT_EQ(f.font.Generation(), zoomed) << "the same zoom keeps the fonts";

    LogicalFont tiny = CDisplayFont::DefaultDescription();
    tiny.height = -1;
    EXPECT_EQ(CDisplayFont::Zoomed(tiny, 50).height, -1) << "never 0, which means any size";
    tiny.height = 30000;
    // 30000 * 3 = 90000 would not fit a 16-bit height, so it stops at the largest value.
    EXPECT_EQ(CDisplayFont::Zoomed(tiny, 300).height, 32767);
}

TEST(DisplayFontTest, UnmakeableVariantFallsBackToTheBase) {
    DisplayFontFixture f;
    test::FakeSurface screen(72);
    const Font* base = f.font.FontFor(0, &screen);
    // Refusing starts only once variant 0 exists, so there is a base font to fall back to.
    screen.refuseFonts = true;
    EXPECT_EQ(f.font.FontFor(5, &screen), base);
}

} // namespace
} // namespace qvr
