/*
 * Drives CWelcomeLogic over a settings file held in memory, from the stored counter to the tip
 * shown and back to the stored values. Start writes the options and returns an app that has read
 * them; a test then builds the logic over that app, the tip table and a title lookup. Opening the
 * logic already shows a tip and moves the counter on, so the counter runs one ahead of the index
 * of the tip on show. The new values reach the settings file at Close.
 */
#include "shell/WelcomeTips.h"

#include "shell/QvrApp.h"
#include "tests/support/FakeSystemColours.h"
#include "tests/support/FakeSystemInfo.h"
#include "tests/support/MemoryFileSystem.h"

#include <gtest/gtest.h>

namespace qvr {
namespace {

constexpr const char* kIni = "/cfg/QUILLORY.INI";

// Tip n (0 to 35) points at record 10 + 3n and reads "Tip n.".
TipsTable MakeTips() {
    TipsTable table;
    table.sentence = "Choose Goto Topic to read more about %s.";
    for (std::size_t i = 0; i < table.tips.size(); ++i) {
        const unsigned key = 10 + 3 * static_cast<unsigned>(i);
        // Room for three digits and the closing zero; the largest key is 10 + 3 * 35 = 115.
        char digits[4];
        // Padded to three digits, so the first key is stored as "010" directly before its text.
        std::snprintf(digits, sizeof digits, "%03u", key);
        table.tips[i] = std::string(digits) + "Tip " + std::to_string(i) + ".";
    }
    return table;
}

// Key 13 belongs to tip 1 (10 + 3 * 1), which gives that tip a mixed-case title to check
// upper-casing with.
std::string TitleOf(std::uint32_t key) {
    return key == 13 ? "Common cold" : "Topic " + std::to_string(key);
}

class WelcomeTipsTest : public ::testing::Test {
protected:
    // Declared before settings, which is built over it; members are initialised in declaration
    // order.
    test::MemoryFileSystem files;
    test::FakeSystemColours colours;
    test::FakeSystemInfo system;
    ProfileFile settings{files, kIni};
    TipsTable tips = MakeTips();

    CQvrApp Start(std::string_view options) {
        // The file has to be in place before ReadOptions below, which is what takes the counter
        // from it.
        files.Put(kIni, "[OPTIONS]\n" + std::string(options));
        CQvrApp app(settings, colours, system);
        app.ReadOptions();
        return app;
    }
    std::string Stored(std::string_view key) { return settings.ReadText("OPTIONS", key); }
};

// The counter is a signed 16-bit number, so 65535 wraps to -1. Values outside 0 to 35 all select
// tip 0 and leave the counter at 1. A stored 35 shows the last tip and leaves 36, which the next
// start treats as out of range.
TEST_F(WelcomeTipsTest, CounterPicksTheTipAndWrapsIncludingDamagedValues) {
    struct Case {
        const char* label;
        const char* options;
        std::size_t firstTip;   // index into the tips, entry 51 + index
        std::int16_t afterOpen; // the counter once the first tip is shown
    };
    const Case cases[] = {
        {"no counter: entry 51", "", 0, 1},
        {"35: entry 86", "wcount=35\n", 35, 36},
        {"36 or more starts again", "wcount=36\n", 0, 1},
        {"65535 reads as -1 and starts again", "wcount=65535\n", 0, 1},
        {"any negative starts again", "wcount=-200\n", 0, 1},
    };
    for (const Case& c : cases) {
        CQvrApp app = Start(c.options);
        const CWelcomeLogic logic(app, &tips, TitleOf);
        EXPECT_TRUE(logic.TipText().starts_with("Tip " + std::to_string(c.firstTip) + ".  "))
            << c.label << ": " << logic.TipText();
        EXPECT_EQ(logic.TipTopicKey(), 10 + 3 * c.firstTip) << c.label;
        EXPECT_EQ(logic.Counter(), c.afterOpen) << c.label;
    }
}

TEST_F(WelcomeTipsTest, NextAfterTheLastTipShowsTheFirst) {
    // Opening shows tip 35 and leaves the counter at 36, so Next has to wrap.
    CQvrApp app = Start("wcount=35\n");
    CWelcomeLogic logic(app, &tips, TitleOf);
    logic.Next();
    EXPECT_TRUE(logic.TipText().starts_with("Tip 0.")) << logic.TipText();
    EXPECT_EQ(logic.Counter(), 1);
}

TEST_F(WelcomeTipsTest, TipTextNamesTheTopicUpperCased) {
    CQvrApp app = Start("wcount=1\n");
    const CWelcomeLogic logic(app, &tips, TitleOf);
    EXPECT_EQ(logic.TipText(), "Tip 1.  Choose Goto Topic to read more about COMMON COLD.");
    const std::optional<TipTopic> topic = logic.GotoTopic();
    ASSERT_TRUE(topic);
    EXPECT_EQ(topic->key, 13u);
    EXPECT_EQ(topic->title, "Common cold"); // the request carries the title as stored
}

TEST_F(WelcomeTipsTest, SentenceRules) {
    EXPECT_EQ(TipSentence("About %s.", ""), "About .") << "a topic without a title";
    // In Windows-1252 the upper case of E9 is C9, but that of FF is 9F, so subtracting 32 from
    // every letter would be wrong.
    EXPECT_EQ(TipSentence("About %s.", "caf\xe9 \xff"), "About CAF\xc9 \x9f.")
        << "the book's code page";
    EXPECT_EQ(TipSentence("No placeholder", "x"), "No placeholder");
    // The limit covers the whole sentence: "About " takes 6 characters, the title gets the rest
    // and the closing full stop is cut off.
    const std::string cut = TipSentence("About %s.", std::string(400, 'a'));
    EXPECT_EQ(cut.size(), kTipSentenceLimit);
    EXPECT_EQ(cut, "About " + std::string(kTipSentenceLimit - 6, 'A'));
}

TEST_F(WelcomeTipsTest, CloseWritesFlagAndCounterOnly) {
    CQvrApp app = Start("wcount=0\n");
    CWelcomeLogic logic(app, &tips, TitleOf);
    // Opening moved the counter from 0 to 1, and this moves it to 2, the value Close stores.
    logic.Next();
    logic.SetShowAtStart(false);
    EXPECT_EQ(Stored("wcount"), "0") << "nothing written before Close";
    ASSERT_TRUE(logic.Close());
    EXPECT_EQ(Stored("wcount"), "2");
    EXPECT_EQ(Stored("welcome"), "0");
    EXPECT_FALSE(app.WelcomeFlag());
    EXPECT_EQ(app.TipCounter(), 2);
}

// A null table is allowed. The counter stays at 7 through opening, Next and Close, while the flag
// is still written, as 1 because the options held no other value.
TEST_F(WelcomeTipsTest, WithoutTipsNothingAdvancesAndTheCounterIsLeftAlone) {
    CQvrApp app = Start("wcount=7\n");
    CWelcomeLogic logic(app, nullptr, TitleOf);
    logic.Next();
    EXPECT_FALSE(logic.HasTips());
    EXPECT_EQ(logic.TipText(), "");
    EXPECT_FALSE(logic.GotoTopic());
    EXPECT_EQ(logic.Counter(), 7);
    ASSERT_TRUE(logic.Close());
    EXPECT_EQ(Stored("wcount"), "7");
    EXPECT_EQ(Stored("welcome"), "1");
}

TEST_F(WelcomeTipsTest, FailedWriteIsReportedAndNotKept) {
    CQvrApp app = Start("wcount=3\n");
    CWelcomeLogic logic(app, &tips, TitleOf);
    files.failReplace = true;
    EXPECT_FALSE(logic.Close());
    // The app still holds the value it read, not the 4 that opening the logic moved on to.
    EXPECT_EQ(app.TipCounter(), 3);
}

} // namespace
} // namespace qvr
