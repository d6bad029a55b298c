#include "textengine/TextColour.h"

#include <gtest/gtest.h>

namespace qvr {
namespace {

TEST(TextColourTest, OppositeOnlyWhenTheTextWouldVanish) {
    EXPECT_EQ(TextColourFor(RGB(0, 0, 0), RGB(255, 255, 0)), RGB(0, 0, 0));
    EXPECT_EQ(TextColourFor(RGB(0, 0, 0), RGB(0, 0, 0)), RGB(255, 255, 255));
    EXPECT_EQ(TextColourFor(RGB(10, 200, 30), RGB(10, 200, 30)), RGB(245, 55, 225));
}

} // namespace
} // namespace qvr
