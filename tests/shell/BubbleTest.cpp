/*
 * Checks two pieces of window logic that need no real window: the timing of toolbar bubbles, and
 * the placing of saved window rectangles on the screens present. CBubbleLogic talks to a host
 * interface, so the test records its requests and fires the timer by hand. A first bubble needs
 * two timer runs, a pause and then a delay, while later ones need only the pause until tracking
 * ends. The placement functions are plain calculations on rectangles given as left, top, right and
 * bottom.
 */
#include "shell/Bubble.h"

#include "shell/ScreenPlacement.h"

#include <gtest/gtest.h>

#include <vector>

namespace qvr {
namespace {

// Records what the bubble asked for; the test plays the clock by firing the timer.
struct RecordingBubbleHost final : BubbleHost {
    int timer = -1; // running interval, -1 none
    std::vector<std::string> events;
    void StartBubbleTimer(int ms) override { timer = ms; }
    void StopBubbleTimer() override { timer = -1; }
    void ShowBubbleWindow(Point, std::string_view text) override {
        events.push_back("show " + std::string(text));
    }
    // Hiding leaves no event of its own, so in the tests it shows only through the prompt 0 that
    // goes with it and through Visible().
    void HideBubbleWindow() override {}
    void ShowStatusPrompt(CommandId id) override {
        events.push_back("prompt " + std::to_string(id));
    }
};

TEST(BubbleTest, FirstAfterPauseAndDelayNextAfterPauseOnlyAKeyRestoresTheDelay) {
    RecordingBubbleHost host;
    CBubbleLogic bubble(host);
    // Show only starts the pause. Nothing is visible until the timer has fired, so a pointer
    // passing over the buttons raises no bubble.
    bubble.Show({10, 10}, cmd::kSearch);
    EXPECT_EQ(host.timer, kBubblePauseMs);
    bubble.TimerFired();
    EXPECT_EQ(host.timer, kBubbleDelayMs) << "not yet shown: the one-second delay";
    EXPECT_TRUE(host.events.empty());
    bubble.TimerFired();
    EXPECT_EQ(host.events, (std::vector<std::string>{"show Search", "prompt 6012"}))
        << "bubble and prompt at the same moment";
    // The timer is stopped once the bubble is up, so it cannot be shown twice.
    EXPECT_EQ(host.timer, -1);
    EXPECT_TRUE(bubble.ShownMode());

    host.events.clear();
    bubble.Show({50, 10}, cmd::kFont);
    EXPECT_EQ(host.events, (std::vector<std::string>{"prompt 0"})) << "the old one hides first";
    EXPECT_EQ(host.timer, kBubblePauseMs);
    // Shown mode is still on, so this single firing shows the bubble and skips the delay.
    bubble.TimerFired();
    EXPECT_EQ(host.events.back(), "prompt 6013");
    EXPECT_TRUE(bubble.Visible());

    // The gap between buttons hides the bubble but keeps shown mode.
    bubble.Hide();
    EXPECT_TRUE(bubble.ShownMode());
    EXPECT_FALSE(bubble.Visible());

    // A key ends it; the next bubble waits the full delay again.
    bubble.EndTracking();
    bubble.Show({10, 10}, cmd::kSearch);
    bubble.TimerFired();
    EXPECT_EQ(host.timer, kBubbleDelayMs);
    EXPECT_FALSE(bubble.Visible());
    // A late tick after a hide shows nothing.
    bubble.EndTracking();
    host.events.clear();
    bubble.TimerFired();
    EXPECT_TRUE(host.events.empty());
}

// A saved rectangle is kept unchanged if at least 64 by 64 pixels of it lie on one screen.
// Otherwise it moves to the primary's top left corner with its size kept, but cut to the screen:
// 800 by 690 fits, while 10,000 by 3,000 becomes 1920 by 1080.
TEST(ScreenPlacementTest, ARectangleOffEveryScreenComesBackOnThePrimary) {
    const Rect primary{0, 0, 1920, 1080};
    const Rect second{1920, 0, 3840, 1080};
    const std::vector<Rect> screens{primary, second};
    struct Case {
        const char* label;
        Rect saved;
        Rect expected;
    };
    const Case cases[] = {
        {"on the primary", {100, 100, 900, 700}, {100, 100, 900, 700}},
        {"on the second screen", {2000, 50, 2800, 650}, {2000, 50, 2800, 650}},
        {"64 x 64 still on screen", {1856, 1016, 2656, 1616}, {1856, 1016, 2656, 1616}},
        {"63 pixels on screen", {1857, 100, 2657, 700}, {1857, 100, 2657, 700}}, // on the second
        {"beyond every screen", {5000, 5000, 5800, 5600}, {0, 0, 800, 600}},
        {"above the screens", {100, -700, 900, -10}, {0, 0, 800, 690}},
        {"off screen and larger than the primary", {-20000, 0, -10000, 3000}, {0, 0, 1920, 1080}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlaceOnScreens(c.saved, screens, primary), c.expected) << c.label;
    }
    // The same rectangle stayed put with two screens, because most of it lay on the second. With
    // the primary alone only 1920 - 1857 = 63 columns are visible, so it is moved.
    const std::vector<Rect> one{primary};
    EXPECT_EQ(PlaceOnScreens({1857, 100, 2657, 700}, one, primary), (Rect{0, 0, 800, 600}))
        << "63 pixels are not enough";
    // Half the size, rounded down, is taken from the centre: 2880 - 232 = 2648 and 540 - 156 =
    // 384. Halving the free space instead would give 2647 for the odd width.
    EXPECT_EQ(CentreOnRect({1920, 0, 3840, 1080}, {465, 312}), (Point{2648, 384}));
}

} // namespace
} // namespace qvr
