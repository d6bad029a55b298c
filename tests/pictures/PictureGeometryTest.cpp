/*
 * Checks where two pictures go: the background within a window's client area, and the splash panel
 * on a screen. Rectangles are written as left, top, right, bottom, with the last two just past the
 * edge, so {80, 60, 720, 540} is 640 by 480.
 */
#include "pictures/PictureGeometry.h"

#include <gtest/gtest.h>

namespace qvr::pictures {
namespace {

TEST(BackgroundPart, ShowsTheMiddleUpToThePictureSizeAndStretchesBeyondIt) {
    struct Case {
        const char* label;
        Size client;
        Rect source;
        bool stretched;
    };
    // The background is 800 by 600. For 640 x 480 the margins are (800 - 640) / 2 = 80 and (600 -
    // 480) / 2 = 60; for 799 x 1 they are 1 / 2 = 0 and 599 / 2 = 299. One side larger than the
    // picture is enough to stretch all of it.
    const Case cases[] = {
        {"640 x 480 shows the middle", {640, 480}, {80, 60, 720, 540}, false},
        {"exactly the picture", {800, 600}, {0, 0, 800, 600}, false},
        {"odd differences round toward zero", {799, 1}, {0, 299, 799, 300}, false},
        {"one pixel", {1, 1}, {399, 299, 400, 300}, false},
        {"wider only stretches", {1024, 500}, {0, 0, 800, 600}, true},
        {"taller only stretches", {300, 601}, {0, 0, 800, 600}, true},
        {"larger both ways stretches", {1920, 1080}, {0, 0, 800, 600}, true},
    };
    for (const Case& c : cases) {
        const auto part = BackgroundPart(c.client);
        ASSERT_TRUE(part) << c.label;
        EXPECT_EQ(part->source, c.source) << c.label;
        EXPECT_EQ(part->target, (Rect{0, 0, c.client.width, c.client.height})) << c.label;
        EXPECT_EQ(part->stretched, c.stretched) << c.label;
    }
}

TEST(BackgroundPart, AnEmptyOrNegativeClientPaintsNothing) {
    for (const Size client : {Size{0, 480}, Size{640, 0}, Size{-5, 100}, Size{100, -1}}) {
        EXPECT_FALSE(BackgroundPart(client)) << client.width << " x " << client.height;
    }
    // The second argument is the picture's size, and an empty picture gives no part either.
    EXPECT_FALSE(BackgroundPart({640, 480}, {0, 0}));
}

TEST(SplashRect, SitsNearTheMiddleOfItsScreenAndNeverStartsOffIt) {
    struct Case {
        const char* label;
        Rect screen;
        Rect expected;
    };
    // The panel is 465 by 312 and sits 7 pixels left of and 6 above the exact middle: on 1024 x
    // 768, (1024 - 465) / 2 = 279 becomes 272 and (768 - 312) / 2 = 228 becomes 222. On a screen
    // that is too small it starts at the top left corner and runs over the far edges.
    const Case cases[] = {
        {"1024 x 768", {0, 0, 1024, 768}, {272, 222, 737, 534}},
        {"a second screen to the right", {1920, 0, 3200, 1024}, {2320, 350, 2785, 662}},
        {"a screen above the first", {0, -1080, 1920, 0}, {720, -702, 1185, -390}},
        {"smaller than the panel", {0, 0, 400, 300}, {0, 0, 465, 312}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplashRect(c.screen), c.expected) << c.label;
    }
}

} // namespace
} // namespace qvr::pictures
