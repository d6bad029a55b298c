// Raw texts no book should hold; each must lay out, paint and take keys without a crash or a
// hang, and within the stated bound on lines.

#include "tests/textengine/ViewFixture.h"

#include <gtest/gtest.h>

namespace qvr::test {
namespace {

struct HostileCase {
    const char* label;
    std::string raw;
    int maxLines; // bound on the lines the text may make at width 200
};

std::string AllHighBytes(std::size_t length) {
    std::string out(length, ' ');
    for (std::size_t i = 0; i < length; ++i) {
        out[i] = static_cast<char>(0x80 + i % 0x80);
    }
    return out;
}

class HostileTextTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileTextTest, LaysOutWithinItsBound) {
    TopicFixture f(200);
    f.Load(GetParam().raw, "a|\\");
    const int lines = f.view->LineCount();
    EXPECT_LE(lines, GetParam().maxLines);
    for (int n = 0; n < lines; ++n) {
        ASSERT_LE(f.view->LineAt(n)->Length(), kMaxLineBytes);
    }
    f.view->PaintVisible(f.host.surface);
    f.view->KeyDown(Key::End, false, true);
    f.view->KeyDown(Key::Left, true, true);
    f.view->KeyDown(Key::Tab, false, false);
    f.view->CopySelection();
    f.view->Layout(17, nullptr);
    EXPECT_LE(f.view->LineCount(), std::max(lines, 1) * 20 + 2);
}

// Bounds: every line but the last takes at least one raw byte, so no text makes more lines
// than it has bytes; the tighter figures follow from 20 columns always being filled.
INSTANTIATE_TEST_SUITE_P(
    Hostile, HostileTextTest,
    ::testing::Values(HostileCase{"OnlyBackslashes", std::string(10001, '\\'), 5000 / 20 + 2},
                      HostileCase{"HugeIndent", "\\M999\\R" + Repeat("word ", 200), 1002},
                      HostileCase{"ManyWideTabs", Repeat("\\T999", 10000), 10000 / 100 + 2},
                      HostileCase{"EscapeAtTheVeryEnd", "abc \\", 1},
                      HostileCase{"NumberAtTheVeryEnd", "abc \\F12", 1},
                      HostileCase{"HugeObjectNumbers",
                                  Repeat("\\I99999999999\\N99999999999\\S99999999999", 500), 1000},
                      HostileCase{"FiveMegabytesWithoutABreak", std::string(5 * 1024 * 1024, 'x'),
                                  5 * 1024 * 1024 / 20 + 1},
                      HostileCase{"HighBytesEverywhere", AllHighBytes(100000), 100000 / 20 + 1}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

TEST(HostileTextTest, WideTabsStillLeaveRoomOnEveryLine) {
    TopicFixture f(200);
    f.Load(Repeat("\\T999", 1000));
    // Three full lines, the rest, and the line the NUL lands on once the width is used up.
    EXPECT_EQ(f.view->LineAt(0)->Length(), kMaxLineBytes);
    EXPECT_EQ(f.view->LineCount(), 5);
}

} // namespace
} // namespace qvr::test
