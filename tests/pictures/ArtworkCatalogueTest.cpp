/*
 * Holds the picture catalogue to a fixed table of kinds, numbers, names and sizes, then tests the
 * rules of its lookups. The first test goes from the table to the catalogue and compares the two
 * counts, so a picture added to or dropped from either side fails until the other follows. The
 * second goes the other way: it tries keys that must find nothing, then walks the catalogue's own
 * entries for repeated keys, repeated files and sizes that don't divide into frames.
 */
#include "pictures/ArtworkCatalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

namespace qvr::pictures {
namespace {

// Every picture the windows name, with the size they lay themselves out for.
TEST(ArtworkCatalogue, HoldsEveryPictureTheWindowsNameAtItsSize) {
    // A row has either a number or a name. Number 0 marks a picture that is looked up by its name.
    struct Case {
        ArtKind kind;
        int number;
        const char* name;
        int width;
        int height;
        // Frames share the width equally: the 279 pixel wide bitmap with 9 frames has 31 pixels
        // for each.
        int frames;
    };
    const Case cases[] = {
        {ArtKind::Icon, 2, "", 32, 32, 1},
        {ArtKind::Bitmap, 2, "", 279, 24, 9},
        {ArtKind::Bitmap, 137, "", 31, 24, 1},
        {ArtKind::Bitmap, 148, "", 800, 600, 1},
        {ArtKind::Bitmap, 154, "", 465, 312, 1},
        {ArtKind::Bitmap, 253, "", 640, 480, 1},
        {ArtKind::Bitmap, 254, "", 640, 480, 1},
        {ArtKind::Bitmap, 243, "", 160, 80, 1},
        {ArtKind::Bitmap, 273, "", 160, 80, 1},
        {ArtKind::Bitmap, 275, "", 530, 260, 1},
        {ArtKind::Bitmap, 284, "", 300, 350, 1},
        {ArtKind::Bitmap, 0, "HELLODOC_U", 60, 50, 1},
        {ArtKind::Bitmap, 0, "HELLODOC_D", 60, 50, 1},
        {ArtKind::Bitmap, 0, "EXTRA_U", 60, 50, 1},
        {ArtKind::Bitmap, 0, "EXTRA_D", 60, 50, 1},
        {ArtKind::Bitmap, 0, "INFO_BUTTON_U", 156, 50, 1},
        {ArtKind::Bitmap, 0, "INFO_BUTTON_D", 156, 50, 1},
        {ArtKind::Icon, 143, "", 32, 32, 1},
        {ArtKind::Icon, 261, "", 32, 32, 1},
        {ArtKind::Icon, 262, "", 32, 32, 1},
        {ArtKind::Icon, 144, "", 32, 32, 1},
        {ArtKind::Icon, 145, "", 32, 32, 1},
        {ArtKind::Icon, 151, "", 32, 32, 1},
        {ArtKind::Icon, 152, "", 32, 32, 1},
        {ArtKind::Icon, 227, "", 32, 32, 1},
        {ArtKind::Icon, 230, "", 32, 32, 1},
        {ArtKind::Icon, 228, "", 32, 32, 1},
        {ArtKind::Icon, 229, "", 32, 32, 1},
        {ArtKind::Cursor, 188, "", 32, 32, 1},
        {ArtKind::Icon, 180, "", 18, 14, 1},
        {ArtKind::Icon, 285, "", 18, 14, 1},
        {ArtKind::Icon, 264, "", 18, 14, 1},
        {ArtKind::Icon, 266, "", 18, 14, 1},
        {ArtKind::Icon, 265, "", 18, 14, 1},
        {ArtKind::Icon, 263, "", 18, 14, 1},
        {ArtKind::Icon, 130, "", 12, 12, 1},
    };
    for (const Case& c : cases) {
        const std::string label = std::string(c.name) + " " + std::to_string(c.number);
        // HELLODOC_U has number 0 and goes to the lookup by name, while bitmap 137 goes to the one
        // by kind and number. The lookup by name is given no kind, so the kind is compared below.
        const ArtworkEntry* entry =
            c.number ? FindArtwork(c.kind, c.number) : FindArtwork(std::string_view(c.name));
        // Stops the test here on a failed lookup, because the next checks read through the
        // pointer.
        ASSERT_NE(entry, nullptr) << label;
        EXPECT_EQ(entry->kind, c.kind) << label;
        EXPECT_EQ(entry->width, c.width) << label;
        EXPECT_EQ(entry->height, c.height) << label;
        EXPECT_EQ(entry->frames, c.frames) << label;
    }
    // All rows were found, so an equal count means the catalogue has no picture that the table
    // leaves out.
    EXPECT_EQ(AllArtwork().size(), std::size(cases));
}

TEST(ArtworkCatalogue, KindsAreSeparateNamespacesAndUnknownKeysFindNothing) {
    // Two failed lookups would both give null and compare equal, so this also fails if neither
    // picture is there.
    ASSERT_NE(FindArtwork(ArtKind::Icon, 2), FindArtwork(ArtKind::Bitmap, 2));
    EXPECT_EQ(FindArtwork(ArtKind::Cursor, 2), nullptr);
    // 180 is the number of an icon, and must not be found as a bitmap.
    EXPECT_EQ(FindArtwork(ArtKind::Bitmap, 180), nullptr);
    EXPECT_EQ(FindArtwork(ArtKind::Icon, 0), nullptr);
    EXPECT_EQ(FindArtwork(ArtKind::Icon, -180), nullptr);
    EXPECT_EQ(FindArtwork(""), nullptr);
    EXPECT_EQ(FindArtwork("hellodoc_u"), nullptr); // names are matched exactly

    // A repeated key would make a lookup depend on the order of entries. Kind, number and name
    // count together, so icon 2 and bitmap 2 do not clash.
    std::set<std::tuple<ArtKind, int, std::string_view>> keys;
    std::set<std::string_view> files;
    for (const ArtworkEntry& e : AllArtwork()) {
        EXPECT_TRUE(keys.emplace(e.kind, e.number, e.name).second) << e.file;
        EXPECT_TRUE(files.insert(e.file).second) << e.file;
        EXPECT_EQ(e.width % e.frames, 0) << e.file;
        // A hotspot is the point a cursor acts at, so the other kinds must leave it at 0, 0.
        EXPECT_TRUE(e.kind == ArtKind::Cursor || (e.hotspotX == 0 && e.hotspotY == 0)) << e.file;
    }
}

} // namespace
} // namespace qvr::pictures
