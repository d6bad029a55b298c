/*
 * Exercises the application object's options, window placement, desktop restore and closing
 * against an in-memory settings file and fake system services. Options take effect in two stages:
 * construction sets fixed starting values, and ReadOptions replaces them from the file or from the
 * reading defaults. Setters write to the file at once and keep the new value only if that write
 * succeeds. Window placement is read straight from the file, without ReadOptions. BeginClosing
 * does its work once per application object and remembers the save option as it stood then.
 */
#include "shell/QvrApp.h"

#include "shell/SettingsCatalogue.h"
#include "shell/ZoomLevel.h"
#include "tests/support/FakeSystemColours.h"
#include "tests/support/FakeSystemInfo.h"
#include "tests/support/MemoryFileSystem.h"

#include <gtest/gtest.h>

namespace qvr {
namespace {

constexpr const char* kIni = "/cfg/QUILLORY.INI";

class QvrAppTest : public ::testing::Test {
protected:
    test::MemoryFileSystem files;
    test::FakeSystemColours colours;
    test::FakeSystemInfo system;
    ProfileFile settings{files, kIni};

    // Replaces the whole settings file, so the cases of a table do not inherit keys from one
    // another.
    void Put(std::string_view text) { files.Put(kIni, text); }
    std::string Text() const { return files.Text(kIni); }
    // Each application made here works on the fixture's one settings file and fakes. A second one
    // therefore reads what the first has written, and later changes to the fakes reach an
    // application that already exists.
    CQvrApp MakeApp() { return CQvrApp(settings, colours, system); }
};

TEST_F(QvrAppTest, ConstructionValues) {
    Put("[OPTIONS]\nwelcome=0\nhilite=1\n"); // nothing is read before ReadOptions
    const CQvrApp app = MakeApp();
    // The picture flag starts false but reads as true when its key is missing, so construction and
    // reading defaults are not interchangeable.
    EXPECT_FALSE(app.PictureFlag());
    EXPECT_TRUE(app.WelcomeFlag());
    EXPECT_EQ(app.TipCounter(), 0);
    EXPECT_FALSE(app.SaveDesktopFlag());
    EXPECT_EQ(app.HighlightColour(), RGB(0, 255, 255));
    EXPECT_EQ(app.SearchColour(), RGB(128, 0, 128));
    // RGB(13, 13, 13) is the marker for a text colour that has not been chosen. ReadOptions
    // replaces it with a readable colour, so it shows up here only because nothing has been read
    // yet.
    EXPECT_EQ(app.HighlightTextColour(), RGB(13, 13, 13));
    EXPECT_EQ(app.SearchTextColour(), RGB(13, 13, 13));
    EXPECT_EQ(app.FontColour(), colours.Get(SystemColour::WindowText));
    EXPECT_FALSE(app.ClosingDone());
    EXPECT_FALSE(app.SaveFlagAtClose());
    EXPECT_EQ(app.GetLastSearch().query, "");
    EXPECT_FALSE(app.GetLastSearch().wholeWord);
}

// Covers number parsing and the choice of text colours together. When fhilite is missing or holds
// the marker, both text colours follow the font colour and fsearch is ignored. When fhilite holds
// a real colour, it is kept even where contrast is poor, and fsearch is used unless it is on the
// marker itself.
TEST_F(QvrAppTest, ColourReadingRules) {
    struct Case {
        const char* label;
        std::string options;
        Colour highlight, search, highlightText, searchText, font;
    };
    constexpr Colour kCyan = RGB(0, 255, 255);
    constexpr Colour kPurple = RGB(128, 0, 128);
    constexpr Colour kBlack = RGB(0, 0, 0); // the fake's window-text colour
    // The marker gives the font colour kept readable on each marking: black text stays black on
    // the cyan highlight but turns white on the dark purple of search hits.
    constexpr Colour kWhite = RGB(255, 255, 255);
    // The marker RGB(13, 13, 13) is 13 + 13 * 256 + 13 * 65536 = 855309 in the file. An opposite
    // colour is each channel taken from 255: a font colour of 128 is RGB(128, 0, 0), whose
    // opposite is RGB(127, 255, 255). Red on the purple turns into its opposite, cyan, but on the
    // cyan highlight that opposite would vanish, so black is used.
    const Case cases[] = {
        {"nothing saved", "", kCyan, kPurple, kBlack, kWhite, kBlack},
        // Red on the cyan highlight is 3.2:1, under the floor, and so is its opposite: black.
        {"marker follows the font colour, whatever fsearch says", "fsearch=65280\nfontcolor=255\n",
         kCyan, kPurple, kBlack, kCyan, 255},
        {"explicit marker behaves as absent", "fhilite=855309\nfsearch=65280\nfontcolor=255\n",
         kCyan, kPurple, kBlack, kCyan, 255},
        {"dark red keeps on cyan, takes its opposite on purple", "fontcolor=128\n", kCyan, kPurple,
         128, RGB(127, 255, 255), 128},
        {"a font colour equal to the highlight colour gives its opposite",
         "hilite=65535\nfontcolor=65535\n", 65535, kPurple, RGB(0, 0, 255), 65535, 65535},
        {"chosen text colours are kept", "fhilite=65280\nfsearch=16711680\nfontcolor=255\n", kCyan,
         kPurple, 65280, 16711680, 255},
        {"fsearch left on the marker alone follows the font colour", "fhilite=65280\nfontcolor=9\n",
         kCyan, kPurple, 65280, RGB(246, 255, 255), 9},
        {"letters only read as 0", "hilite=abc\n", 0, kPurple, kWhite, kWhite, kBlack},
        {"empty keeps the default", "hilite=\nsearch=  \n", kCyan, kPurple, kBlack, kWhite, kBlack},
        {"leading number taken", "hilite= 12abc\nsearch=+7\n", 12, 7, kWhite, kWhite, kBlack},
        {"negative is the colour's bits", "hilite=-1\nsearch=-16777216\n", 0xFFFFFFFFu, 0xFF000000u,
         kBlack, kWhite, kBlack},
        {"keys match without regard to case", "HILITE=1\nFontColor=2\n", 1, kPurple,
         RGB(253, 255, 255), RGB(253, 255, 255), 2},
    };
    for (const Case& c : cases) {
        Put("[OPTIONS]\n" + c.options);
        CQvrApp app = MakeApp();
        // Reading has to follow the Put above, because the application takes its colours from the
        // file at this call and not at construction.
        app.ReadOptions();
        EXPECT_EQ(app.HighlightColour(), c.highlight) << c.label;
        EXPECT_EQ(app.SearchColour(), c.search) << c.label;
        EXPECT_EQ(app.HighlightTextColour(), c.highlightText) << c.label;
        EXPECT_EQ(app.SearchTextColour(), c.searchText) << c.label;
        EXPECT_EQ(app.FontColour(), c.font) << c.label;
    }
}

// The file holds a colour's 32 bits as a signed number, so values with the top bit set come out
// negative: 0xFFFFFFFF is written as -1 and 0x80000000 as -2147483648. Reading must turn them back
// into the same bits.
TEST_F(QvrAppTest, ColoursRoundTripAsSignedDecimals) {
    CQvrApp app = MakeApp();
    EXPECT_EQ(app.SetHighlightColour(0xFFFFFFFFu), 0xFFFFFFFFu);
    EXPECT_EQ(app.SetSearchColour(RGB(128, 0, 128)), RGB(128, 0, 128));
    EXPECT_EQ(app.SetHighlightTextColour(RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(app.SetSearchTextColour(0x80000000u), 0x80000000u);
    EXPECT_EQ(app.SetFontColour(255), 255u);
    EXPECT_EQ(settings.ReadText("OPTIONS", "hilite"), "-1");
    EXPECT_EQ(settings.ReadText("OPTIONS", "search"), "8388736");
    EXPECT_EQ(settings.ReadText("OPTIONS", "fsearch"), "-2147483648");

    // A fresh application proves that the values come from the file and not from memory. The saved
    // search text colour is honoured here because fhilite holds a real colour, RGB(1, 2, 3), and
    // not the marker.
    CQvrApp again = MakeApp();
    again.ReadOptions();
    EXPECT_EQ(again.HighlightColour(), 0xFFFFFFFFu);
    EXPECT_EQ(again.SearchColour(), RGB(128, 0, 128));
    EXPECT_EQ(again.HighlightTextColour(), RGB(1, 2, 3));
    EXPECT_EQ(again.SearchTextColour(), 0x80000000u);
    EXPECT_EQ(again.FontColour(), 255u);
}

// A missing key and a key without a number differ: with no welcome key the flag is true, but
// "welcome=" reads as 0 and clears it. Any non-zero number sets a flag, negative ones included.
TEST_F(QvrAppTest, FlagReaders) {
    struct Case {
        const char* label;
        std::string options;
        bool picture, welcome, save;
        std::int16_t tips;
    };
    // The tip counter is a signed 16-bit value and keeps the low 16 bits of what is saved: 65537
    // is 65536 + 1 and so reads as 1.
    const Case cases[] = {
        {"defaults", "", true, true, false, 0},
        {"any non-zero is set", "picture=2\nwelcome=-1\nsave=7\n", true, true, true, 0},
        {"zero clears", "picture=0\nwelcome=0\nsave=0\n", false, false, false, 0},
        {"text is zero", "picture=yes\nwelcome=\n", false, false, false, 0},
        {"tip counter", "wcount=12\n", true, true, false, 12},
        {"tip counter keeps 16 bits", "wcount=65537\n", true, true, false, 1},
        {"negative tip counter", "wcount=-3\n", true, true, false, -3},
    };
    for (const Case& c : cases) {
        Put("[OPTIONS]\n" + c.options);
        CQvrApp app = MakeApp();
        app.ReadOptions();
        EXPECT_EQ(app.PictureFlag(), c.picture) << c.label;
        EXPECT_EQ(app.WelcomeFlag(), c.welcome) << c.label;
        EXPECT_EQ(app.SaveDesktopFlag(), c.save) << c.label;
        EXPECT_EQ(app.TipCounter(), c.tips) << c.label;
    }
}

// Zoom is held between 50 and 300 percent. Text without a leading number gives the default of 100
// and not the lower limit, while trailing characters after a number are ignored.
TEST_F(QvrAppTest, ReaderOptionsForRecentTopicsZoomAndDesktopColours) {
    struct Case {
        const char* label;
        std::string options;
        bool recent, sysColours;
        int zoom;
    };
    // The far-out zoom values check that limiting happens before any narrowing to 32 bits. Cut to
    // 32 bits, -4294967200 would become 96, which lies inside the range and would be accepted; the
    // right answer is the lower limit, 50.
    const Case cases[] = {
        {"defaults", "", false, false, 100},
        {"set", "recent=1\nsyscolors=3\nzoom=150\n", true, true, 150},
        {"zoom below the range", "zoom=10\n", false, false, 50},
        {"zoom above the range", "zoom=301\n", false, false, 300},
        {"zoom far above, no wrap", "zoom=99999999999\n", false, false, 300},
        {"zoom far below", "zoom=-4294967200\n", false, false, 50},
        {"zoom not a number", "zoom=large\n", false, false, 100},
        {"zoom empty", "zoom=\n", false, false, 100},
        {"zoom with a unit", "zoom= 120%\n", false, false, 120},
        {"zoom off the grid is kept", "zoom=125\n", false, false, 125},
    };
    for (const Case& c : cases) {
        Put("[OPTIONS]\n" + c.options);
        CQvrApp app = MakeApp();
        app.ReadOptions();
        EXPECT_EQ(app.RecentFlag(), c.recent) << c.label;
        EXPECT_EQ(app.SysColoursFlag(), c.sysColours) << c.label;
        EXPECT_EQ(app.ZoomPercent(), c.zoom) << c.label;
    }
    // The setter limits its argument as well, and the limited value goes into the file: 1000 is
    // kept and saved as 300. The call still counts as a success.
    CQvrApp app = MakeApp();
    EXPECT_TRUE(app.SetZoomPercent(1000));
    EXPECT_EQ(app.ZoomPercent(), 300);
    EXPECT_NE(Text().find("zoom=300"), std::string::npos);
}

// A step goes to the next multiple of ten in its direction and does not simply add or subtract
// ten: from 105, zooming in gives 110 and zooming out gives 100. At 50 and 300 the outward step
// stays where it is.
TEST(ZoomLevelTest, StepsOfTenBetweenTheLimits) {
    const std::pair<int, std::pair<int, int>> cases[] = {
        {100, {110, 90}},  {50, {60, 50}}, {300, {300, 290}},
        {105, {110, 100}}, {55, {60, 50}}, {295, {300, 290}},
    };
    for (const auto& [from, to] : cases) {
        EXPECT_EQ(ZoomIn(from), to.first) << from;
        EXPECT_EQ(ZoomOut(from), to.second) << from;
    }
}

// Each setter changes its own key and leaves the rest of the file alone, including the comment
// line and the unrelated ToolBar entry. New keys go to the end of the section in the order of the
// calls.
TEST_F(QvrAppTest, SettersWriteThroughAndKeepTheValue) {
    Put("; mine\n[OPTIONS]\nToolBar=0\n");
    CQvrApp app = MakeApp();
    EXPECT_TRUE(app.SetWelcomeFlag(false));
    EXPECT_TRUE(app.SetSaveDesktopFlag(true));
    EXPECT_TRUE(app.SetPictureFlag(true));
    EXPECT_TRUE(app.SetTipCounter(-7));
    EXPECT_FALSE(app.WelcomeFlag());
    EXPECT_TRUE(app.SaveDesktopFlag());
    EXPECT_TRUE(app.PictureFlag());
    EXPECT_EQ(app.TipCounter(), -7);
    EXPECT_EQ(Text(), "; mine\n[OPTIONS]\nToolBar=0\nwelcome=0\nsave=1\npicture=1\nwcount=-7\n");
}

// Flag and number setters report failure as false, and colour setters as 0. The colours passed in
// are all non-zero, so a 0 coming back cannot be mistaken for the colour that was asked for.
TEST_F(QvrAppTest, SettersKeepTheOldValueWhenTheWriteFails) {
    Put("[OPTIONS]\n");
    CQvrApp app = MakeApp();
    app.ReadOptions();
    // The failure is switched on after ReadOptions, so the values that must survive are the ones
    // read from the file and not those from construction.
    files.failReplace = true;
    EXPECT_FALSE(app.SetWelcomeFlag(false));
    EXPECT_FALSE(app.SetSaveDesktopFlag(true));
    EXPECT_FALSE(app.SetPictureFlag(false));
    EXPECT_FALSE(app.SetTipCounter(9));
    EXPECT_EQ(app.SetHighlightColour(1), 0u);
    EXPECT_EQ(app.SetSearchColour(2), 0u);
    EXPECT_EQ(app.SetHighlightTextColour(3), 0u);
    EXPECT_EQ(app.SetSearchTextColour(4), 0u);
    EXPECT_EQ(app.SetFontColour(5), 0u);

    EXPECT_TRUE(app.WelcomeFlag());
    EXPECT_FALSE(app.SaveDesktopFlag());
    EXPECT_TRUE(app.PictureFlag());
    EXPECT_EQ(app.TipCounter(), 0);
    EXPECT_EQ(app.HighlightColour(), RGB(0, 255, 255));
    EXPECT_EQ(app.SearchColour(), RGB(128, 0, 128));
    EXPECT_EQ(app.HighlightTextColour(), RGB(0, 0, 0));
    EXPECT_EQ(app.SearchTextColour(), RGB(255, 255, 255)); // the marker, read on the purple
    EXPECT_EQ(app.FontColour(), RGB(0, 0, 0));
    EXPECT_EQ(Text(), "[OPTIONS]\n");
}

// A missing section or a top of exactly -1 means that no place was saved, and the window starts
// maximised. Otherwise the rectangle is read, and the window is moved only when the show command
// is not maximise and the edges give a usable size.
TEST_F(QvrAppTest, MainWindowPlacementRules) {
    struct Case {
        const char* label;
        std::string file;
        ShowCommand start;
        MainWindowPlacement expected;
    };
    const Rect saved{10, 20, 410, 320};
    // Missing edges read as -1, so top=20 alone gives a width of 0 and a bottom above the top. The
    // last case has a width of 2147483647 + 2147483648 = 4294967295, which does not fit in a
    // signed 32-bit integer, so the size check has to cope with edges that far apart.
    const Case cases[] = {
        {"no MAINWIN: maximised",
         "[OPTIONS]\nToolBar=0\n",
         kShowNormal,
         {true, false, {}, kShowMaximised}},
        {"top -1: maximised, nothing else read",
         "[MAINWIN]\ntop=-1\nshow=1\n",
         kShowNormal,
         {true, false, {}, kShowMaximised}},
        {"show 3 maximises without moving",
         "[MAINWIN]\ntop=20\nbottom=320\nleft=10\nright=410\nshow=3\n",
         kShowNormal,
         {false, false, saved, kShowMaximised}},
        {"show 1 moves to the rectangle",
         "[MAINWIN]\ntop=20\nbottom=320\nleft=10\nright=410\nshow=1\n",
         kShowNormal,
         {false, true, saved, kShowNormal}},
        {"a minimised window starts normal at its saved place",
         "[MAINWIN]\ntop=20\nbottom=320\nleft=10\nright=410\nshow=2\n",
         kShowNormal,
         {false, true, saved, kShowNormal}},
        {"missing show takes the start command",
         "[MAINWIN]\ntop=20\nbottom=320\nleft=10\nright=410\n",
         kShowNotActive,
         {false, true, saved, kShowNotActive}},
        {"negative edges are real positions",
         "[MAINWIN]\ntop=-5\nbottom=100\nleft=-8\nright=200\nshow=5\n",
         kShowNormal,
         {false, true, {-8, -5, 200, 100}, kShowShow}},
        {"missing edges give no size: not moved",
         "[MAINWIN]\ntop=20\nshow=1\n",
         kShowNormal,
         {false, false, {-1, 20, -1, -1}, kShowNormal}},
        {"edges beyond any screen: not moved",
         "[MAINWIN]\ntop=0\nbottom=100\nleft=-2147483648\nright=2147483647\nshow=1\n",
         kShowNormal,
         {false, false, {INT32_MIN, 0, INT32_MAX, 100}, kShowNormal}},
    };
    for (const Case& c : cases) {
        Put(c.file);
        const MainWindowPlacement placement = MakeApp().ReadMainWindowPlacement(c.start);
        EXPECT_EQ(placement.maximised, c.expected.maximised) << c.label;
        EXPECT_EQ(placement.move, c.expected.move) << c.label;
        EXPECT_EQ(placement.showCommand, c.expected.showCommand) << c.label;
        // With no saved place the rectangle carries no meaning, so it is compared only in the
        // other cases.
        if (!c.expected.maximised) {
            EXPECT_EQ(placement.rect, c.expected.rect) << c.label;
        }
    }
}

// Saving writes the four edges in a fixed order and then the show number for the window's state. A
// normal window is saved as 5, which reading passes through as it is.
TEST_F(QvrAppTest, SavedPlacementReadsBack) {
    struct Case {
        WindowState state;
        const char* show;
    };
    const Case cases[] = {
        {WindowState::Normal, "5"}, {WindowState::Minimised, "2"}, {WindowState::Maximised, "3"}};
    const Rect rect{-4, 8, 604, 408};
    for (const Case& c : cases) {
        // The expected text is the complete file, so whatever the previous state saved has to go
        // first.
        files.files.clear();
        CQvrApp app = MakeApp();
        ASSERT_TRUE(app.SaveMainWindowPlacement(rect, c.state));
        EXPECT_EQ(Text(), std::string("[MAINWIN]\ntop=8\nbottom=408\nleft=-4\nright=604\nshow=") +
                              c.show + "\n");
    }
    // The file still holds the last case, a maximised window with show=3. The maximised flag is
    // nevertheless false, because it stands for having no saved place; the show command carries
    // the maximising, and the rectangle survives.
    const MainWindowPlacement back = MakeApp().ReadMainWindowPlacement(kShowNormal);
    EXPECT_FALSE(back.maximised);
    EXPECT_EQ(back.rect, rect);

    files.failReplace = true;
    EXPECT_FALSE(MakeApp().SaveMainWindowPlacement(rect, WindowState::Normal));
}

// The first call sets the saved window count to 0, whatever the save option says, and answers that
// option. A window count written afterwards must survive a second call, or the desktop just saved
// would be lost.
TEST_F(QvrAppTest, BeginClosingResetsTheDesktopOnce) {
    for (const bool save : {false, true}) {
        Put("[OPTIONS]\nsave=" + std::string(save ? "1" : "0") +
            "\n[DESKTOP]\ncount=3\ndoctype1=1\n");
        CQvrApp app = MakeApp();
        app.ReadOptions();
        EXPECT_EQ(app.BeginClosing(), save);
        EXPECT_TRUE(app.ClosingDone());
        EXPECT_EQ(app.SaveFlagAtClose(), save);
        EXPECT_EQ(settings.ReadInt("DESKTOP", "count", -1), 0);

        // The second closing path does nothing, even after the option changed.
        settings.WriteInt("DESKTOP", "count", 2);
        ASSERT_TRUE(app.SetSaveDesktopFlag(!save));
        // Taken after the two writes above, so that an increase could come only from the second
        // BeginClosing.
        const int replaces = files.replaceCount;
        // The second answer is false in both passes, even when the remembered save flag is true. A
        // caller that saves the desktop on a true answer therefore does so once.
        EXPECT_FALSE(app.BeginClosing());
        EXPECT_EQ(app.SaveFlagAtClose(), save);
        EXPECT_EQ(files.replaceCount, replaces);
        EXPECT_EQ(settings.ReadInt("DESKTOP", "count", -1), 2);
    }
}

// Failing to reset the count must not hold up closing: the call still answers the save option and
// marks closing as done.
TEST_F(QvrAppTest, BeginClosingStillClosesWhenTheWriteFails) {
    Put("[OPTIONS]\nsave=1\n");
    CQvrApp app = MakeApp();
    app.ReadOptions();
    files.failReplace = true;
    EXPECT_TRUE(app.BeginClosing());
    EXPECT_TRUE(app.ClosingDone());
}

// A missing or negative count opens the topic list whatever the option says. A count of 0 depends
// on it: with saving on, the desktop was left empty on purpose and stays so, and with saving off
// the topic list opens. A positive count reopens that many windows, up to the cap.
TEST_F(QvrAppTest, DesktopRestoreDecision) {
    using Action = DesktopRestore::Action;
    struct Case {
        const char* label;
        std::string file;
        Action action;
        std::int32_t count;
    };
    const Case cases[] = {
        {"no count, option off", "", Action::OpenTopicList, 0},
        {"no count, option on", "[OPTIONS]\nsave=1\n", Action::OpenTopicList, 0},
        {"negative count", "[OPTIONS]\nsave=1\n[DESKTOP]\ncount=-4\n", Action::OpenTopicList, 0},
        {"zero, option off", "[DESKTOP]\ncount=0\n", Action::OpenTopicList, 0},
        {"zero, option on: nothing opens", "[OPTIONS]\nsave=1\n[DESKTOP]\ncount=0\n",
         Action::ReopenSaved, 0},
        {"three saved", "[OPTIONS]\nsave=1\n[DESKTOP]\ncount=3\n", Action::ReopenSaved, 3},
        {"saved windows reopen even with the option off", "[DESKTOP]\ncount=2\n",
         Action::ReopenSaved, 2},
        {"damaged huge count is capped", "[DESKTOP]\ncount=2000000000\n", Action::ReopenSaved,
         kMaxRestoredWindows},
    };
    for (const Case& c : cases) {
        Put(c.file);
        CQvrApp app = MakeApp();
        app.ReadOptions();
        const DesktopRestore restore = app.DecideDesktopRestore();
        EXPECT_EQ(restore.action, c.action) << c.label;
        EXPECT_EQ(restore.count, c.count) << c.label;
    }
}

// All three limits are inclusive and must hold together: 5, 5 and 800000 bytes are just enough,
// and falling one short on any of them refuses the start.
TEST_F(QvrAppTest, StartResourceThresholds) {
    struct Case {
        const char* label;
        int user;
        int gdi;
        std::uint64_t memory;
        bool allowed;
    };
    const Case cases[] = {
        {"plenty", 100, 100, 64ull << 20, true},
        {"exactly at every threshold", 5, 5, 800000, true},
        {"memory one byte short", 5, 5, 799999, false},
        {"USER short", 4, 100, 64ull << 20, false},
        {"GDI short", 100, 4, 64ull << 20, false},
    };
    for (const Case& c : cases) {
        system.freeUserResources = c.user;
        system.freeGdiResources = c.gdi;
        system.freeMemory = c.memory;
        EXPECT_EQ(ResourcesAllowStart(system), c.allowed) << c.label;
    }
}

// Free memory is looked up at each call and not remembered from construction, since changing the
// fake changes the answer of the same application. Exactly the floor is enough; one byte less
// gives a null pointer, which callers must be ready for.
TEST_F(QvrAppTest, ObjectsAreMadeOnlyAboveTheMemoryFloor) {
    const CQvrApp app = MakeApp();
    system.freeMemory = kObjectMemoryFloor;
    EXPECT_NE(app.MakeObject<std::string>("x"), nullptr);
    system.freeMemory = kObjectMemoryFloor - 1;
    EXPECT_EQ(app.MakeObject<std::string>("x"), nullptr);
}

TEST_F(QvrAppTest, LastSearchIsKept) {
    CQvrApp app = MakeApp();
    app.SetLastSearch("sore throat", true);
    EXPECT_EQ(app.GetLastSearch().query, "sore throat");
    EXPECT_TRUE(app.GetLastSearch().wholeWord);
    EXPECT_EQ(files.replaceCount, 0); // memory only
}

} // namespace
} // namespace qvr
