/*
 * Checks the steps of choosing a font: which faces are offered, how a stored description becomes a
 * choice and turns back into a description, how an accepted choice takes effect, and when a colour
 * draws a contrast warning. Most functions are tested by their results alone. ApplyFontChange
 * needs an application and a display font over an in-memory settings file, because it writes to
 * the settings and also changes what those two hold in memory.
 */
#include "shell/FontChoice.h"

#include "shell/QvrApp.h"
#include "tests/support/FakeSurface.h"
#include "tests/support/FakeSystemColours.h"
#include "tests/support/FakeSystemInfo.h"
#include "tests/support/MemoryFileSystem.h"
#include "textengine/DisplayFont.h"

#include <gtest/gtest.h>

namespace qvr {
namespace {

constexpr const char* kIni = "/cfg/QUILLORY.INI";

TEST(FontChoiceTest, FacesLongerThanTheRecordAreNotOffered) {
    EXPECT_TRUE(FaceFitsRecord("Liberation Sans"));
    EXPECT_TRUE(FaceFitsRecord(std::string(31, 'x')));
    EXPECT_FALSE(FaceFitsRecord(std::string(32, 'x')));
    EXPECT_FALSE(FaceFitsRecord(""));
}

TEST(FontChoiceTest, TheListShowsEachFamilyOnceWhateverItsFoundries) {
    const std::vector<std::string> families{"Liberation Sans [1ASC]",
                                            "DejaVu Sans",
                                            "Liberation Sans [unknown]",
                                            "liberation sans",
                                            "Courier [Adobe]",
                                            "Courier [Bitstream]",
                                            "[odd]",
                                            "Fixed [Misc]",
                                            "Fixed [Sony]"};
    // A foundry in trailing brackets is cut off, and names that then differ only in case count as
    // one, with the first spelling kept. "[odd]" stays whole, as nothing would be left in front of
    // its bracket. It comes before "Courier" because the bracket sorts ahead of lower-case
    // letters, which is how names compare once case is folded.
    EXPECT_EQ(
        OneEntryPerFamily(families),
        (std::vector<std::string>{"[odd]", "Courier", "DejaVu Sans", "Fixed", "Liberation Sans"}));
    EXPECT_TRUE(OneEntryPerFamily({}).empty());
}

TEST(FontChoiceTest, ChoiceRoundTripKeepsWhatTheChooserDoesNotShow) {
    LogicalFont stored = CDisplayFont::DefaultDescription();
    // The chooser has no place for these five fields, so they get values whose loss on the way
    // back would be noticed.
    stored.charSet = 2;
    stored.pitchAndFamily = 18;
    stored.outPrecision = 7;
    stored.clipPrecision = 5;
    stored.quality = 3;
    stored.weight = 650; // between the chooser's two weights
    const FontChoice opened = ChoiceFromDescription(stored, 0xFF0000FFu);
    EXPECT_EQ(opened.face, "Arial");
    EXPECT_EQ(opened.points, 11);
    EXPECT_TRUE(opened.bold);
    // The top byte of 0xFF0000FF is dropped, and the low byte is red, which leaves RGB(255, 0, 0).
    EXPECT_EQ(opened.colour, RGB(255, 0, 0));

    FontChoice changed = opened;
    changed.face = "DejaVu Serif";
    changed.points = 14;
    changed.italic = true;
    changed.underline = true;
    changed.strikeOut = true;
    LogicalFont result = DescriptionFromChoice(stored, changed);
    EXPECT_EQ(result.Face(), "DejaVu Serif");
    // The height is the point size with its sign turned, so 14 points become -14.
    EXPECT_EQ(result.height, -14);
    EXPECT_EQ(result.weight, 650) << "the style agrees, so the weight stays";
    EXPECT_EQ(result.italic, 1);
    EXPECT_EQ(result.underline, 1);
    EXPECT_EQ(result.strikeOut, 1);
    EXPECT_EQ(result.charSet, 2);
    EXPECT_EQ(result.pitchAndFamily, 18);
    EXPECT_EQ(result.outPrecision, 7);
    EXPECT_EQ(result.clipPrecision, 5);
    EXPECT_EQ(result.quality, 3);

    // Bold now disagrees with the stored weight of 650, so the weight is replaced by 400. The
    // oversized point value is cut to kMaxFontPoints before its sign is turned.
    changed.bold = false;
    changed.points = 100000;
    changed.face = std::string(40, 'y'); // too long: the face stays
    result = DescriptionFromChoice(stored, changed);
    EXPECT_EQ(result.weight, 400);
    EXPECT_EQ(result.height, -kMaxFontPoints);
    EXPECT_EQ(result.Face(), "Arial");
}

TEST(FontChoiceTest, SixteenNamedBasicColours) {
    ASSERT_EQ(BasicColours().size(), 16u);
    EXPECT_EQ(BasicColourIndex(RGB(255, 255, 0)), 11);
    EXPECT_EQ(BasicColours()[11].name, "Yellow");
    // A colour outside the sixteen gives -1, which must not be used as an index.
    EXPECT_EQ(BasicColourIndex(RGB(1, 2, 3)), -1);
}

// The order of the members matters: settings is built on files and font on settings, so each must
// be declared after the one it uses.
class FontChangeTest : public ::testing::Test {
protected:
    test::MemoryFileSystem files;
    test::FakeSystemColours colours;
    test::FakeSystemInfo system;
    ProfileFile settings{files, kIni};
    CDisplayFont font{settings};
    test::FakeSurface surface;
};

TEST_F(FontChangeTest, OkStoresTheFontAndRemakesEveryVariant) {
    files.Put(kIni, "[OPTIONS]\n");
    CQvrApp app(settings, colours, system);
    app.ReadOptions();
    // Asking for each variant here makes the fonts with the old face. The loop after the change
    // would otherwise only show that fonts made for the first time have the new face.
    std::vector<const Font*> before;
    for (int v = 0; v < kFontVariants; ++v) {
        before.push_back(font.FontFor(v, &surface));
    }
    LogicalFont chosen = font.Description();
    chosen.SetFace("DejaVu Sans");
    chosen.height = -16;
    const FontChangeOutcome outcome = ApplyFontChange(app, font, chosen, RGB(0, 255, 255));
    EXPECT_TRUE(outcome.fontWritten);
    EXPECT_TRUE(outcome.colourWritten);
    EXPECT_EQ(settings.ReadText("USER FONT", "name"), "DejaVu Sans");
    EXPECT_EQ(settings.ReadText("USER FONT", "height"), "-16");
    // Red is the low byte and blue the third, so RGB(0, 255, 255) is 255 * 256 + 255 * 65536 =
    // 16776960.
    EXPECT_EQ(settings.ReadText("OPTIONS", "fontcolor"), "16776960");
    for (int v = 0; v < kFontVariants; ++v) {
        const Font* made = font.FontFor(v, &surface);
        ASSERT_NE(made, nullptr) << v;
        EXPECT_EQ(made->Description().Face(), "DejaVu Sans") << "variant " << v;
    }
    // The font colour now equals the highlight colour: its text changes, in memory only until
    // Preferences' OK; its opposite, red, is too faint on cyan (3.2:1), so black.
    EXPECT_EQ(app.FontColour(), RGB(0, 255, 255));
    EXPECT_EQ(app.HighlightTextColour(), RGB(0, 0, 0));
    EXPECT_EQ(settings.ReadText("OPTIONS", "fhilite"), "");
}

TEST_F(FontChangeTest, FailedColourWriteKeepsTheOldColourButUsesTheNewFace) {
    files.Put(kIni, "[OPTIONS]\nfontcolor=255\n");
    CQvrApp app(settings, colours, system);
    app.ReadOptions();
    // Set only after the options are read, so that the old colour, 255, is already in memory when
    // the writes begin to fail.
    files.failReplace = true;
    LogicalFont chosen = font.Description();
    chosen.SetFace("DejaVu Serif");
    const FontChangeOutcome outcome = ApplyFontChange(app, font, chosen, RGB(0, 0, 255));
    EXPECT_FALSE(outcome.fontWritten);
    EXPECT_FALSE(outcome.colourWritten);
    EXPECT_EQ(app.FontColour(), 255u);
    // Unlike the colour, the new face is used although it could not be stored.
    EXPECT_EQ(font.FontFor(0, &surface)->Description().Face(), "DejaVu Serif");
}

} // namespace
} // namespace qvr

namespace qvr {
namespace {

TEST(FontContrastWarningTest, WarnsOnlyUnderTheFloorAndNeverRoundsUpToIt) {
    struct Case {
        const char* label;
        Colour font, page;
        const char* warning;
    };
    // The ratio is cut to one decimal, not rounded. Grey 119 on white comes to about 4.48 and is
    // shown as 4.4; rounding would print 4.5 in a warning about being under 4.5. Grey 118 reaches
    // about 4.54 and gets an empty text, which means no warning.
    const Case cases[] = {
        {"black on white", RGB(0, 0, 0), RGB(255, 255, 255), ""},
        {"yellow on white", RGB(255, 255, 0), RGB(255, 255, 255),
         "This colour may be hard to read on the page (contrast 1.0:1; 4.5:1 or more reads "
         "well)."},
        {"grey just under the floor", RGB(119, 119, 119), RGB(255, 255, 255),
         "This colour may be hard to read on the page (contrast 4.4:1; 4.5:1 or more reads "
         "well)."},
        {"grey just over it", RGB(118, 118, 118), RGB(255, 255, 255), ""},
        {"the top byte is no part of the colour", 0xFF000000u, RGB(255, 255, 255), ""},
        {"white on a dark page", RGB(255, 255, 255), RGB(30, 30, 30), ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FontContrastWarning(c.font, c.page), c.warning) << c.label;
    }
}

} // namespace
} // namespace qvr
