#include "textengine/DisplayWalk.h"

#include "tests/textengine/ViewFixture.h"

#include <gtest/gtest.h>

#include <random>

namespace qvr::test {
namespace {

// What the walk says raw[from, to) shows, objects drawn as ViewFixture's Shown draws them.
std::string WalkShows(std::string_view raw, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t p = from; p < to;) {
        const DisplayStep step = StepAt(raw, p, ObjectEscapes::Topic);
        if (step.shown != 0) {
            out.push_back(step.shown == kTabCell      ? '~'
                          : step.shown == kNoteMarker ? '@'
                          : step.shown == kInlineIcon ? '#'
                                                      : static_cast<char>(step.shown));
        }
        p += step.advance;
    }
    return out;
}

// Every line's display text, after its indent, is what the walk makes of the raw bytes from the
// line's raw start to the next line's: the walk and the layout pass read escapes alike, also
// where lines wrap in the middle of them.
void ExpectWalkMatchesLayout(const std::string& raw, int width) {
    TopicFixture f(width);
    f.Load(raw);
    const std::string_view text = f.view->RawText();
    for (int n = 0; n < f.view->LineCount(); ++n) {
        const LineRecord& line = *f.view->LineAt(n);
        const std::size_t to = n + 1 < f.view->LineCount()
                                   ? static_cast<std::size_t>(f.view->LineAt(n + 1)->rawStart)
                                   : text.size();
        const std::string shown = Shown(line).substr(static_cast<std::size_t>(line.indent));
        ASSERT_EQ(WalkShows(text, static_cast<std::size_t>(line.rawStart), to), shown)
            << "line " << n << " of \"" << raw << "\" at width " << width;
    }
}

TEST(DisplayWalkTest, EscapesShowWhatLayoutShows) {
    const char* cases[] = {
        "\\F1Bold\\F0 plain", "\\B4hit\\B0 \\C2x\\Bxy", "\\Fx\\M3\\Mz after",
        "tab\\T2cell \\T no", "a\\\\b \\W\\Rline",      "\\S1one \\Sb two \\S three",
        "\\I3icon \\I none",  "\\N5mark \\Nx",          "x\x80y \\Qodd \\F123456",
    };
    for (const char* raw : cases) {
        ExpectWalkMatchesLayout(raw, 392);
    }
}

TEST(DisplayWalkTest, SeededTextsWrapAlikeAtEveryWidth) {
    const std::vector<std::string> pieces = {
        "word ", "longerword", " ",    "\\F1", "\\F12", "\\Fx", "\\B4", "\\Bq",      "\\C2",
        "\\M2",  "\\T1",       "\\T",  "\\R",  "\\W",   "\\\\", "\\S3", "\\Sc",      "\\I2",
        "\\I",   "\\N7",       "\\Zz", ",",    "-",     ".",    "\x80", "sneezing, "};
    std::mt19937 random(25);
    for (int round = 0; round < 300; ++round) {
        std::string raw;
        const int count = 5 + static_cast<int>(random() % 60);
        for (int i = 0; i < count; ++i) {
            raw += pieces[random() % pieces.size()];
        }
        for (const int width : {17, 60, 150}) {
            ExpectWalkMatchesLayout(raw, width);
        }
    }
}

TEST(DisplayWalkTest, PlainViewShowsObjectLettersAsText) {
    EXPECT_EQ(ShownBetween("\\I3x", 0, 4, ObjectEscapes::Plain), 3); // I, 3, x
    EXPECT_EQ(ShownBetween("\\I3x", 0, 4, ObjectEscapes::Topic), 2); // icon, x
}

} // namespace
} // namespace qvr::test
