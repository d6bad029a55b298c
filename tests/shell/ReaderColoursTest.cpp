/*
 * Checks which colours the reading windows use, and when background pictures are dimmed. The
 * application's saved options decide between the reader's own text colours and the desktop's,
 * while the marking colours behind the text stay the reader's in both modes.
 */
#include "shell/ReaderColours.h"

#include "shell/QvrApp.h"
#include "tests/support/FakeSystemColours.h"
#include "tests/support/FakeSystemInfo.h"
#include "tests/support/MemoryFileSystem.h"
#include "textengine/TextColour.h"

#include <gtest/gtest.h>

namespace qvr {
namespace {

constexpr const char* kIni = "/cfg/QUILLORY.INI";
constexpr Colour kBlack = RGB(0, 0, 0);
constexpr Colour kWhite = RGB(255, 255, 255);
constexpr Colour kLightGrey = RGB(230, 230, 230);

// The fakes are static because the returned application goes on using them after this function
// ends. The file and settings belong to the caller for the same reason and must outlive the
// application.
CQvrApp Started(test::MemoryFileSystem& files, ProfileFile& settings, std::string options) {
    static test::FakeSystemColours colours;
    static test::FakeSystemInfo system;
    files.Put(kIni, "[OPTIONS]\n" + options);
    CQvrApp app(settings, colours, system);
    app.ReadOptions();
    return app;
}

TEST(ReaderColoursTest, TheDesktopsTextColourOnlyWhenTheReaderAsksForIt) {
    // The reader's saved font colour is black and a chosen highlight text colour is red; the
    // desktop has turned dark, so its text is light.
    const std::string own = "fontcolor=0\nfhilite=255\n";
    for (const bool desktop : {false, true}) {
        SCOPED_TRACE(desktop);
        test::MemoryFileSystem files;
        ProfileFile settings(files, kIni);
        // A chosen fhilite takes effect by itself. As fsearch is missing, the search text still
        // follows the black font colour and turns white on the purple.
        const CQvrApp app = Started(files, settings, own + (desktop ? "syscolors=1\n" : ""));
        const Colour font = ReadingColour(app, TextColourSetting::Font, kLightGrey);
        const Colour onHighlight = ReadingColour(app, TextColourSetting::HighlightText, kLightGrey);
        const Colour onSearch = ReadingColour(app, TextColourSetting::SearchText, kLightGrey);
        EXPECT_EQ(font, desktop ? kLightGrey : kBlack);
        if (desktop) {
            // The desktop's colour also passes through the readability rule, so it may be replaced
            // on a marking where it would not stand out.
            EXPECT_EQ(onHighlight, TextColourFor(kLightGrey, app.HighlightColour()));
            EXPECT_EQ(onSearch, kLightGrey) << "light grey reads well on the purple";
        } else {
            EXPECT_EQ(onHighlight, RGB(255, 0, 0)) << "the reader's choice stands";
            EXPECT_EQ(onSearch, app.SearchTextColour());
        }
        // Holds in both modes, because each search text colour here has been fitted to the purple.
        EXPECT_GE(ContrastRatio(onSearch, app.SearchColour()), kMinimumTextContrast);
        EXPECT_EQ(ReadingColour(app, TextColourSetting::Highlight, kLightGrey),
                  app.HighlightColour());
        EXPECT_EQ(ReadingColour(app, TextColourSetting::Search, kLightGrey), app.SearchColour());
    }
}

// Dimming needs both the desktop colours switched on and a dark page. The middle grey RGB(128,
// 128, 128) already counts as light enough to leave pictures alone.
TEST(ReaderColoursTest, BackgroundPicturesDimOnlyOnADarkDesktopPage) {
    EXPECT_GT(BackgroundPictureDimming(true, RGB(30, 30, 30)), 0);
    EXPECT_EQ(BackgroundPictureDimming(false, RGB(30, 30, 30)), 0);
    EXPECT_EQ(BackgroundPictureDimming(true, kWhite), 0);
    EXPECT_EQ(BackgroundPictureDimming(true, RGB(128, 128, 128)), 0);
}

} // namespace
} // namespace qvr
