/*
 * Renders the same scroll bars and title-bar icons through ProgramStyle and through a plain style,
 * then compares the pictures pixel by pixel. Both styles are created from the name of the
 * application's current style, so the wrapper is the only difference between them. A paint
 * counter, read before and after each picture, tells whether the banded path ran, which the
 * pictures alone cannot show. The last test works on the application's own style instead of a
 * local one.
 */
#include "shell/ui/ProgramStyle.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QStyleFactory>
#include <gtest/gtest.h>

#include <memory>

namespace qvr {
namespace {

// The scroll bars of the program's panes, painted in bands, look exactly as the style they wrap
// paints them.
struct Case {
    const char* label;
    Qt::Orientation orientation;
    QSize size;
    int maximum;
    int value;
    int pageStep;
    bool sliderDown;
    bool enabled;
    // Device pixels per logical pixel. The size above is in logical pixels, so 300 high at ratio 2
    // makes 600 rows of picture.
    qreal ratio;
};

// The scroll bar painted by one style, as a picture of device pixels.
QImage Painted(QStyle& style, const Case& c) {
    // The bar is never shown, since render() paints a hidden widget too. setStyle() does not take
    // ownership, so the style has to outlive this local bar.
    QScrollBar bar(c.orientation);
    bar.setStyle(&style);
    bar.resize(c.size);
    // The range comes before the value because setValue() clamps to it: with Qt's default maximum
    // of 99, a value of 200 would become 99.
    bar.setRange(0, c.maximum);
    bar.setPageStep(c.pageStep);
    bar.setValue(c.value);
    bar.setSliderDown(c.sliderDown);
    bar.setEnabled(c.enabled);
    QImage image(c.size * c.ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(c.ratio);
    // A new QImage holds undefined pixels. Without the fill, places the style leaves unpainted
    // could differ between two equal pictures.
    image.fill(Qt::transparent);
    bar.render(&image);
    return image;
}

TEST(ProgramStyleTest, PaintsEveryScrollBarExactlyAsTheStyleItWraps) {
    const QString key = QApplication::style()->name();
    const std::unique_ptr<QStyle> plain(QStyleFactory::create(key));
    ASSERT_NE(plain, nullptr);
    ProgramStyle banded(key);
    const Case cases[] = {
        {"a list's bar, top", Qt::Vertical, {14, 608}, 20000, 0, 30, false, true, 1},
        {"a preview's bar, middle", Qt::Vertical, {18, 509}, 400, 200, 40, false, true, 1},
        {"the slider held at the end", Qt::Vertical, {16, 1000}, 100, 100, 10, true, true, 1},
        {"a long slider across bands", Qt::Vertical, {16, 400}, 10, 3, 100, false, true, 1},
        {"exactly one band", Qt::Vertical, {16, 95}, 50, 25, 5, false, true, 1},
        {"one row more than a band", Qt::Vertical, {16, 96}, 50, 25, 5, false, true, 1},
        {"disabled, nothing to scroll", Qt::Vertical, {16, 300}, 0, 0, 1, false, false, 1},
        {"twice the pixels", Qt::Vertical, {16, 300}, 500, 120, 50, false, true, 2},
        {"horizontal", Qt::Horizontal, {700, 16}, 300, 40, 20, false, true, 1},
    };
    for (const Case& c : cases) {
        const QImage expected = Painted(*plain, c);
        // The counter runs on over all cases, so each case looks at the difference.
        const int before = banded.BandedPaints();
        const QImage painted = Painted(banded, c);
        EXPECT_EQ(painted, expected) << c.label;
        // Only a bar taller than a band is worth the pictures.
        const bool tall = c.orientation == Qt::Vertical &&
                          c.size.height() * c.ratio > ProgramStyle::kBandDeviceRows;
        // The two edge cases differ by one row: a height of 95 must count 0 and 96 must count 1.
        // The horizontal bar counts 0 although it is 700 long.
        EXPECT_EQ(banded.BandedPaints() - before, tall ? 1 : 0) << c.label;
    }
}

TEST(ProgramStyleTest, TitleBarIconsAreMadeOnceAndLookAsTheWrappedStyleMakesThem) {
    const QString key = QApplication::style()->name();
    const std::unique_ptr<QStyle> plain(QStyleFactory::create(key));
    ProgramStyle style(key);
    for (const QStyle::StandardPixmap icon :
         {QStyle::SP_TitleBarMinButton, QStyle::SP_TitleBarMaxButton,
          QStyle::SP_TitleBarCloseButton, QStyle::SP_TitleBarNormalButton}) {
        const QIcon first = style.standardIcon(icon);
        // Equal cache keys mean that both calls returned the same icon data. The plain style's
        // icon has a key of its own, so it can only be compared by its pixels.
        EXPECT_EQ(style.standardIcon(icon).cacheKey(), first.cacheKey()) << icon;
        EXPECT_EQ(first.pixmap(16).toImage(), plain->standardIcon(icon).pixmap(16).toImage())
            << icon;
    }
}

TEST(ProgramStyleTest, InstallingTwiceKeepsOneWrapper) {
    ProgramStyle::Install();
    QStyle* installed = QApplication::style();
    ASSERT_NE(qobject_cast<ProgramStyle*>(installed), nullptr);
    ProgramStyle::Install();
    EXPECT_EQ(QApplication::style(), installed);
    // A style inside a proxy style reports that outer style as its proxy, so a second wrapper
    // would show here.
    EXPECT_EQ(installed->proxy(), installed);
}

} // namespace
} // namespace qvr
