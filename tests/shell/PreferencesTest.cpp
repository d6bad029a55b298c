/*
 * Checks the logic behind a preferences dialog, from editing options to storing them, and the
 * centring of its colour sample. The logic is built from an application that has already read an
 * in-memory settings file, and its edits stay inside the logic until Store passes them to the
 * application and the file. A failed write leaves the application with its earlier values.
 */
#include "shell/Preferences.h"

#include "shell/QvrApp.h"
#include "tests/support/FakeSystemColours.h"
#include "tests/support/FakeSystemInfo.h"
#include "tests/support/MemoryFileSystem.h"

#include <gtest/gtest.h>

namespace qvr {
namespace {

constexpr const char* kIni = "/cfg/QUILLORY.INI";

class PreferencesTest : public ::testing::Test {
protected:
    test::MemoryFileSystem files;
    test::FakeSystemColours colours; // window text black
    test::FakeSystemInfo system;
    ProfileFile settings{files, kIni};

    // The text goes into the file before ReadOptions, which is what loads it. Each option passed
    // in brings its own newline, and an empty string leaves a bare section, so the defaults apply.
    CQvrApp Start(std::string_view options) {
        files.Put(kIni, "[OPTIONS]\n" + std::string(options));
        CQvrApp app(settings, colours, system);
        app.ReadOptions();
        return app;
    }
};

TEST_F(PreferencesTest, ChosenColourBringsAReadableTextColour) {
    CQvrApp app = Start("");
    CPreferencesLogic logic(app);
    logic.ChooseColour(MarkingColour::Highlight, RGB(255, 255, 0));
    EXPECT_EQ(logic.MarkingText(MarkingColour::Highlight), RGB(0, 0, 0)) << "black on yellow";
    logic.ChooseColour(MarkingColour::Search, RGB(0, 0, 0));
    EXPECT_EQ(logic.MarkingText(MarkingColour::Search), RGB(255, 255, 255)) << "black on black";
    EXPECT_EQ(logic.Marking(MarkingColour::Search), RGB(0, 0, 0));
    EXPECT_EQ(app.HighlightColour(), RGB(0, 255, 255)) << "nothing changes before OK";
    EXPECT_EQ(settings.ReadText("OPTIONS", "hilite"), "");
}

TEST_F(PreferencesTest, OkUntouchedWritesAllSixKeys) {
    CQvrApp app = Start("save=1\npicture=0\n");
    ASSERT_TRUE(CPreferencesLogic(app).Store(app));
    EXPECT_EQ(settings.ReadText("OPTIONS", "save"), "1");
    EXPECT_EQ(settings.ReadText("OPTIONS", "picture"), "0");
    // Colours are saved as decimals with red in the lowest byte: cyan is 255 * 256 + 255 * 65536 =
    // 16776960.
    EXPECT_EQ(settings.ReadText("OPTIONS", "hilite"), "16776960");
    EXPECT_EQ(settings.ReadText("OPTIONS", "search"), "8388736");
    EXPECT_EQ(settings.ReadText("OPTIONS", "fhilite"), "0");
    EXPECT_EQ(settings.ReadText("OPTIONS", "fsearch"), "16777215") << "white on the purple";
}

TEST_F(PreferencesTest, OkStoresTheEditsAndAFailedWriteKeepsTheOldValues) {
    CQvrApp app = Start("");
    CPreferencesLogic logic(app);
    logic.SetSaveDesktop(true);
    logic.SetPictures(false);
    logic.ChooseColour(MarkingColour::Highlight, RGB(0, 0, 0));
    ASSERT_TRUE(logic.Store(app));
    EXPECT_TRUE(app.SaveDesktopFlag());
    EXPECT_FALSE(app.PictureFlag());
    EXPECT_EQ(app.HighlightColour(), RGB(0, 0, 0));
    EXPECT_EQ(app.HighlightTextColour(), RGB(255, 255, 255));

    // A second logic starts from the values just stored, so the failed write must leave the black
    // highlight and not the first default.
    CPreferencesLogic again(app);
    again.ChooseColour(MarkingColour::Highlight, RGB(1, 2, 3));
    files.failReplace = true;
    EXPECT_FALSE(again.Store(app));
    EXPECT_EQ(app.HighlightColour(), RGB(0, 0, 0));
}

TEST_F(PreferencesTest, TheReaderOptionsAreWrittenOnlyWhenChanged) {
    CQvrApp app = Start("recent=1\n");
    {
        CPreferencesLogic logic(app);
        EXPECT_TRUE(logic.State().rememberRecent);
        EXPECT_FALSE(logic.State().desktopColours);
        ASSERT_TRUE(logic.Store(app));
        // The fallback text "absent" tells a missing key from one written with an empty value.
        EXPECT_EQ(settings.ReadText("OPTIONS", "syscolors", "absent"), "absent");
    }
    CPreferencesLogic logic(app);
    logic.SetRememberRecent(false);
    logic.SetDesktopColours(true);
    ASSERT_TRUE(logic.Store(app));
    EXPECT_FALSE(app.RecentFlag());
    EXPECT_TRUE(app.SysColoursFlag());
    EXPECT_EQ(settings.ReadText("OPTIONS", "recent"), "0");
    EXPECT_EQ(settings.ReadText("OPTIONS", "syscolors"), "1");
}

TEST_F(PreferencesTest, SampleIsCentredInItsBox) {
    const Rect box{10, 20, 210, 60}; // centre (110, 40)
    // The three widths add up to 100, so the text starts at 110 - 50 = 60, and the height of 16
    // gives 40 - 8 = 32. A sample wider than its box stays centred and starts at 110 - 150 = -40.
    EXPECT_EQ(SampleOrigin(box, {30, 40, 30}, 16), (Point{60, 32}));
    EXPECT_EQ(SampleOrigin(box, {300, 0, 0}, 100), (Point{-40, -10})) << "wider than its box";
}

} // namespace
} // namespace qvr
