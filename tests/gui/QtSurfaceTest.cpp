// The Qt surface against the rules every surface keeps (checked on FakeSurface too), and the
// agreement of its drawing with its measurements, pixel by pixel.

#include "platform/qt/QtSurface.h"
#include "platform/qt/QtIconProvider.h"
#include "tests/support/FakeSurface.h"

#include <QImage>
#include <QPainter>
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace qvr {
namespace {

// The sign of the height matters: a negative value asks for a character height, and a positive one
// for the height of the whole cell. Weight 400 is normal and 700 is bold.
LogicalFont Record(int height, int weight = 400, bool italic = false) {
    LogicalFont font;
    font.height = static_cast<std::int16_t>(height);
    font.weight = static_cast<std::int16_t>(weight);
    font.italic = italic ? 1 : 0;
    font.SetFace("Arial");
    return font;
}

// A surface with whatever it draws on, made fresh for each case.
struct SurfaceUnderTest {
    // The order of the members is needed. They are destroyed from last to first, so the surface
    // goes before its painter and the painter before the image it draws on. The fake surface
    // leaves the first two null.
    std::unique_ptr<QImage> image;
    std::unique_ptr<QPainter> painter;
    std::unique_ptr<Surface> surface;
};

using SurfaceMaker = std::function<SurfaceUnderTest()>;

SurfaceUnderTest MakeQtSurface() {
    SurfaceUnderTest made;
    made.image = std::make_unique<QImage>(200, 60, QImage::Format_RGB32);
    // 3780 dots per metre times 0.0254 is 96.01, which is reported as the 96 that the conformance
    // tests ask for.
    made.image->setDotsPerMeterX(3780); // 96 pixels per inch
    made.image->setDotsPerMeterY(3780);
    made.image->fill(Qt::white);
    // The painter keeps a pointer to the image. Both are on the heap, so returning the struct
    // moves the owners but not the objects.
    made.painter = std::make_unique<QPainter>(made.image.get());
    made.surface = std::make_unique<qt::QtSurface>(made.painter.get(), *made.image);
    return made;
}

SurfaceUnderTest MakeFakeSurface() {
    SurfaceUnderTest made;
    made.surface = std::make_unique<test::FakeSurface>(96);
    return made;
}

// The parameter is a maker, not a surface, so that each test calls it for a fresh surface with
// nothing selected yet.
class SurfaceConformance : public ::testing::TestWithParam<SurfaceMaker> {};

TEST_P(SurfaceConformance, RunWidthIsTheSumOfItsCharacters) {
    SurfaceUnderTest made = GetParam()();
    Surface& surface = *made.surface;
    const std::unique_ptr<Font> bold = surface.MakeFont(Record(-16, 700));
    ASSERT_NE(bold, nullptr);
    // The null entry measures with the font that is in force when none is selected.
    for (const Font* font : std::array<const Font*, 2>{nullptr, bold.get()}) {
        surface.SelectFont(font);
        // Pairs such as "AV" and "fi" could be drawn closer together by kerning or a ligature. The
        // sum holds only if every character keeps its own advance inside a run.
        for (const std::string_view text : {"Wavy AVA fiji", "\\x", "..."}) {
            int sum = 0;
            for (const char c : text) {
                // The cast keeps a character above 127 from turning into a negative code.
                const Size one = surface.MeasureChar(static_cast<std::uint8_t>(c));
                EXPECT_GT(one.width, 0) << c;
                EXPECT_GT(one.height, 0);
                sum += one.width;
            }
            EXPECT_EQ(surface.MeasureRun(text).width, sum) << text;
        }
        EXPECT_EQ(surface.MeasureChar(0).width, 0);
    }
}

TEST_P(SurfaceConformance, SelectionsAndColoursReturnWhatTheyReplaced) {
    SurfaceUnderTest made = GetParam()();
    Surface& surface = *made.surface;
    const std::unique_ptr<Font> a = surface.MakeFont(Record(-12));
    const std::unique_ptr<Font> b = surface.MakeFont(Record(-20, 400, true));
    ASSERT_TRUE(a && b);
    // A fresh surface reports null as its earlier font, and selecting null later gives back b, so
    // a caller can restore whatever it found.
    EXPECT_EQ(surface.SelectFont(a.get()), nullptr);
    EXPECT_EQ(surface.SelectFont(b.get()), a.get());
    EXPECT_EQ(surface.SelectFont(nullptr), b.get());
    // The result is ignored here because the starting colour is not part of the rules; the next
    // call checks the exchange.
    surface.SetTextColour(RGB(1, 2, 3));
    EXPECT_EQ(surface.SetTextColour(RGB(4, 5, 6)), RGB(1, 2, 3));
    surface.SetBackgroundColour(RGB(7, 8, 9));
    EXPECT_EQ(surface.SetBackgroundColour(0), RGB(7, 8, 9));
    EXPECT_EQ(a->Description().height, -12);
    EXPECT_EQ(b->Description().italic, 1);
    EXPECT_EQ(surface.DeviceCaps(DeviceCap::PixelsPerInchY), 96);
}

TEST_P(SurfaceConformance, LargerFontsAreTallerAndBoldIsNoNarrower) {
    SurfaceUnderTest made = GetParam()();
    Surface& surface = *made.surface;
    const std::unique_ptr<Font> small = surface.MakeFont(Record(-12));
    const std::unique_ptr<Font> large = surface.MakeFont(Record(-24));
    const std::unique_ptr<Font> bold = surface.MakeFont(Record(-12, 700));
    surface.SelectFont(small.get());
    const Size smallM = surface.MeasureRun("mmmm");
    surface.SelectFont(large.get());
    EXPECT_GT(surface.MeasureRun("mmmm").height, smallM.height);
    surface.SelectFont(bold.get());
    // Equal widths are allowed, since a surface may give bold the same advances as normal.
    EXPECT_GE(surface.MeasureRun("mmmm").width, smallM.width);
}

// The names go by position, so the order of the makers and the test for index 0 must change
// together.
INSTANTIATE_TEST_SUITE_P(Surfaces, SurfaceConformance,
                         ::testing::Values(SurfaceMaker(MakeQtSurface),
                                           SurfaceMaker(MakeFakeSurface)),
                         [](const auto& param) { return param.index == 0 ? "Qt" : "Fake"; });

// Paints on a white 240 by 40 image with the same italic font and yellow background each time, so
// that two results can be compared pixel by pixel.
QImage Draw(const std::function<void(qt::QtSurface&, const Font*)>& paint) {
    QImage image(240, 40, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    QPainter painter(&image);
    qt::QtSurface surface(&painter, image);
    const std::unique_ptr<Font> font = surface.MakeFont(Record(-15, 400, true));
    surface.SelectFont(font.get());
    surface.SetBackgroundColour(RGB(255, 255, 0));
    paint(surface, font.get());
    // Ends the painting before the image is returned; the painter's own destructor would run only
    // after the return value had been formed.
    painter.end();
    return image;
}

TEST(QtSurface, ARunIsDrawnExactlyAsItsCharactersAtTheirMeasuredAdvances) {
    const std::string_view text = "To fill a wavy AVA line";
    const QImage whole = Draw([&](qt::QtSurface& s, const Font*) {
        s.DrawRun({4, 28}, text, BackgroundMode::Transparent);
    });
    const QImage pieces = Draw([&](qt::QtSurface& s, const Font*) {
        int x = 4;
        for (const char c : text) {
            // Transparent, or each cell's fill would clip the overhang of the italic before it.
            s.DrawRun({x, 28}, std::string_view(&c, 1), BackgroundMode::Transparent);
            // Steps by the measured width, so any gap between measuring and drawing adds up along
            // the line and shows in the comparison.
            x += s.MeasureChar(static_cast<std::uint8_t>(c)).width;
        }
    });
    EXPECT_EQ(whole, pieces);
}

TEST(QtSurface, OpaqueRunsFillTheirCellsAndTransparentOnesDoNot) {
    int width = 0;
    int cell = 0;
    const QImage opaque = Draw([&](qt::QtSurface& s, const Font*) {
        width = s.MeasureRun("  ").width;
        cell = s.MeasureChar(' ').height;
        s.DrawRun({10, 30}, "  ", BackgroundMode::Opaque);
    });
    ASSERT_GT(width, 2);
    // Blanks draw no ink, so the cell is background colour from one end to the other.
    EXPECT_EQ(opaque.pixelColor(10, 29), QColor(255, 255, 0));
    // A run of width w starting at x 10 covers columns 10 to 10 + w - 1. With a width of 8, column
    // 17 is yellow and columns 9 and 18 stay white.
    EXPECT_EQ(opaque.pixelColor(10 + width - 1, 29), QColor(255, 255, 0));
    EXPECT_EQ(opaque.pixelColor(10 + width, 29), QColor(Qt::white));
    EXPECT_EQ(opaque.pixelColor(9, 29), QColor(Qt::white));
    EXPECT_GT(cell, 10);
    const QImage transparent = Draw([&](qt::QtSurface& s, const Font*) {
        s.DrawRun({10, 30}, "  ", BackgroundMode::Transparent);
    });
    EXPECT_EQ(transparent.pixelColor(10, 29), QColor(Qt::white));
}

TEST(QtSurface, IconsLandAtTheirCornerAndUnknownOnesDrawNothing) {
    const QImage drawn = Draw([](qt::QtSurface& s, const Font*) {
        s.DrawIcon(130, {20, 10});
        s.DrawIcon(999, {60, 10});
    });
    // Icon 130 is 12 by 12, so at (20, 10) it covers columns 20 to 31 and rows 10 to 21. (26, 18)
    // lies within that and (19, 9) just outside its corner.
    EXPECT_NE(drawn.pixelColor(26, 18), QColor(Qt::white)); // inside the sheet
    EXPECT_EQ(drawn.pixelColor(19, 9), QColor(Qt::white));
    // Row 16 passes through the place where icon 999 would have been, six rows below its corner.
    for (int x = 60; x < 80; ++x) {
        EXPECT_EQ(drawn.pixelColor(x, 16), QColor(Qt::white));
    }
}

TEST(QtSurface, EveryIconOfTheTextFitsItsCellAndShowsSomething) {
    struct Case {
        int resource;
        QSize size;
    };
    for (const Case c :
         {Case{180, {18, 14}}, Case{285, {18, 14}}, Case{264, {18, 14}}, Case{266, {18, 14}},
          Case{265, {18, 14}}, Case{263, {18, 14}}, Case{130, {12, 12}}}) {
        const QImage icon = qt::ProgramIcons().Icon(c.resource, 1.0);
        ASSERT_FALSE(icon.isNull()) << c.resource;
        EXPECT_EQ(icon.size(), c.size) << c.resource;
        // On a dense screen the same cell holds twice the pixels.
        const QImage dense = qt::ProgramIcons().Icon(c.resource, 2.0);
        EXPECT_EQ(dense.size(), c.size * 2) << c.resource;
        EXPECT_EQ(dense.deviceIndependentSize().toSize(), c.size) << c.resource;
        int inked = 0;
        for (int y = 0; y < icon.height(); ++y) {
            for (int x = 0; x < icon.width(); ++x) {
                // A pixel counts as ink when it is more than about half opaque, so faint smoothed
                // edges are left out.
                inked += qAlpha(icon.pixel(x, y)) > 128 ? 1 : 0;
            }
        }
        // For an 18 by 14 icon this asks for more than 63 of its 252 pixels, and the next check
        // for fewer than 252.
        EXPECT_GT(inked, icon.width() * icon.height() / 4) << c.resource;
        EXPECT_LT(inked, icon.width() * icon.height()) << c.resource; // the corners stay clear
    }
    EXPECT_TRUE(qt::ProgramIcons().Icon(7, 1.0).isNull());
    // Number 180 exists as an icon but not as a bitmap, so the two kinds are looked up separately.
    EXPECT_TRUE(qt::ProgramIcons().Bitmap(180, 1.0).isNull());
}

TEST(QtSurface, ScrollingAnImageMovesItsPixels) {
    const QImage drawn = Draw([](qt::QtSurface& s, const Font*) {
        s.FillRect({0, 0, 240, 5}, RGB(200, 0, 0));
        // Moves the red strip from rows 0 to 4 down to rows 10 to 14, so row 12 is red and row 16
        // is still white.
        s.ScrollRegion({0, 0, 240, 40}, 10);
    });
    EXPECT_EQ(drawn.pixelColor(5, 12), QColor(200, 0, 0));
    EXPECT_EQ(drawn.pixelColor(5, 16), QColor(Qt::white));
}

TEST(QtSurface, PositiveHeightsFitTheWholeCell) {
    QImage image(10, 10, QImage::Format_RGB32);
    // No painter is given: making fonts and measuring must work from the image alone.
    qt::QtSurface surface(nullptr, image);
    for (const int height : {10, 16, 24, 40}) {
        const std::unique_ptr<Font> font = surface.MakeFont(Record(height));
        surface.SelectFont(font.get());
        // The cell may fall up to three pixels short but must not exceed the request: for 16 it
        // has to be between 13 and 16.
        EXPECT_LE(surface.MeasureChar('M').height, height);
        EXPECT_GE(surface.MeasureChar('M').height, height - 3);
    }
}

} // namespace
} // namespace qvr
