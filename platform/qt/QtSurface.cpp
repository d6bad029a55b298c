/*
 * Measures and draws single-byte text, rectangles, lines and pictures through a QPainter. MakeFont
 * turns a logical font into a QtFont, SelectFont makes it current, and both measuring and drawing
 * then take their widths from that font's cached advances, falling back to the default font when
 * none is selected. Without a painter the drawing methods do nothing, while measuring and
 * DeviceCaps still work from the fonts and the device. Colours and pen width are kept here, and
 * their setters return the previous value so that a caller can put it back.
 */
#include "platform/qt/QtSurface.h"

#include "platform/qt/QtConversions.h"
#include "platform/qt/QtIconProvider.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace qvr::qt {
namespace {

// Logical font weights run 0 to 900 with 0 meaning "don't care"; Qt 6 uses the same scale.
QFont::Weight WeightOf(std::int16_t weight) {
    if (weight <= 0) {
        return QFont::Normal;
    }
    return static_cast<QFont::Weight>(std::clamp<int>(weight, 100, 900));
}

// Latin-1 codes equal the first 256 Unicode code points, so a byte is measured as the same
// character that ToQString produces for drawing.
QChar Latin1(std::uint8_t byte) {
    return QChar(static_cast<char16_t>(byte));
}

} // namespace

QFont QFontFromLogical(const LogicalFont& font) {
    QFont result(font.Face().empty() ? QStringLiteral("Arial") : ToQString(font.Face()));
    result.setWeight(WeightOf(font.weight));
    result.setItalic(font.italic != 0);
    result.setUnderline(font.underline != 0);
    result.setStrikeOut(font.strikeOut != 0);
    // Widths must be the sum of single-character advances, so nothing may pair glyphs.
    result.setKerning(false);
    result.setStyleStrategy(QFont::PreferAntialias);
    // A negative height is the em size itself, so -16 gives a pixel size of 16; zero leaves the
    // size Qt chose.
    const int height = std::abs(static_cast<int>(font.height));
    if (height == 0) {
        return result;
    }
    result.setPixelSize(height);
    if (font.height > 0) {
        // A positive height is the whole cell, internal leading included: shrink the em until
        // the cell fits.
        const QFontMetrics first(result);
        // A first estimate by proportion: for a height of 16 whose cell measures 19 at that size,
        // 16 * 16 / 19 gives 13. The loop then corrects for rounding and hinting by stepping down,
        // stopping at 1 at the latest.
        int size = std::max(1, height * height / std::max(1, first.ascent() + first.descent()));
        result.setPixelSize(size);
        while (size > 1) {
            const QFontMetrics metrics(result);
            if (metrics.ascent() + metrics.descent() <= height) {
                break;
            }
            result.setPixelSize(--size);
        }
    }
    return result;
}

QtFont::QtFont(const QFont& font, const LogicalFont& description)
    : font_(font), raw_(QRawFont::fromFont(font)), description_(description) {
    const QFontMetrics metrics(font_);
    ascent_ = metrics.ascent();
    descent_ = metrics.descent();
}

int QtFont::Advance(std::uint8_t character) const {
    // Zero is a valid advance, so a separate bit records whether a character has been measured.
    // Character 0 takes no width.
    if (!known_.test(character)) {
        advances_[character] =
            character == 0 ? 0 : QFontMetrics(font_).horizontalAdvance(Latin1(character));
        known_.set(character);
    }
    return advances_[character];
}

QtSurface::QtSurface(QPainter* painter, QPaintDevice& device, IconProvider* icons)
    : painter_(painter), device_(device), icons_(icons ? icons : &ProgramIcons()) {
    QFont base = QGuiApplication::font();
    base.setKerning(false);
    LogicalFont description;
    // This description only reports on the default font; the QtFont is built from the application
    // font directly. The negative sign marks the height as an em size.
    description.height = static_cast<std::int16_t>(-QFontMetrics(base).ascent());
    description.SetFace(base.family().toStdString());
    defaultFont_ = std::make_unique<QtFont>(base, description);
}

// The device reference is bound before the pointer is moved. It stays valid because the move
// transfers ownership and leaves the image where it is on the heap.
QtSurface::QtSurface(std::unique_ptr<QImage> image) : QtSurface(nullptr, *image) {
    ownImage_ = std::move(image);
}

std::unique_ptr<QtSurface> QtSurface::Measuring(int dotsPerInch) {
    auto image = std::make_unique<QImage>(1, 1, QImage::Format_RGB32);
    // An image stores its resolution in dots per metre: 96 / 0.0254 + 0.5 is 3780.03, stored as
    // 3780, which reads back as 96 dots per inch.
    const int dotsPerMetre = static_cast<int>(dotsPerInch / 0.0254 + 0.5);
    image->setDotsPerMeterX(dotsPerMetre);
    image->setDotsPerMeterY(dotsPerMetre);
    return std::unique_ptr<QtSurface>(new QtSurface(std::move(image)));
}

// Defined here, where QImage is a complete type, because the header only declares it and the
// unique_ptr has to delete it.
QtSurface::~QtSurface() = default;

std::unique_ptr<Font> QtSurface::MakeFont(const LogicalFont& font) {
    const QFont made = QFontFromLogical(font);
    // A font without a usable raw font could not supply glyph indexes to DrawRun, so the caller
    // gets null.
    if (!QRawFont::fromFont(made).isValid()) {
        return nullptr;
    }
    return std::make_unique<QtFont>(made, font);
}

const Font* QtSurface::SelectFont(const Font* font) {
    // The handle is kept as it was passed, so the caller gets back exactly what it selected
    // before. A null or a font of another class leaves selected_ null, and Current() then gives
    // the default font. The selected font is not owned and must live as long as it is selected.
    const Font* previous = selectedHandle_;
    selectedHandle_ = font;
    selected_ = dynamic_cast<const QtFont*>(font);
    return previous;
}

Size QtSurface::MeasureChar(std::uint8_t character) {
    return {Current().Advance(character), Current().CellHeight()};
}

Size QtSurface::MeasureRun(std::string_view text) {
    int width = 0;
    for (const char c : text) {
        width += Current().Advance(static_cast<std::uint8_t>(c));
    }
    return {width, Current().CellHeight()};
}

void QtSurface::DrawRun(Point origin, std::string_view text, BackgroundMode mode) {
    if (!painter_ || text.empty()) {
        return;
    }
    const QtFont& font = Current();
    const QString characters = ToQString(text);
    if (textDrawing_ == TextDrawing::Strings) {
        DrawRunAsString(font, origin, text, mode);
        return;
    }
    QList<quint32> glyphs = font.Raw().glyphIndexesForString(characters);
    QList<QPointF> positions;
    positions.reserve(static_cast<qsizetype>(text.size()));
    // Each glyph starts where the advances before it end: advances of 7, 5 and 6 give positions 0,
    // 7 and 12, and x ends at 18, the width MeasureRun reports.
    int x = 0;
    for (const char c : text) {
        positions.append(QPointF(x, 0));
        x += font.Advance(static_cast<std::uint8_t>(c));
    }
    // The background goes down before the glyphs, or it would cover them. The origin lies on the
    // baseline, so the cell begins one ascent above it.
    if (mode == BackgroundMode::Opaque) {
        painter_->fillRect(QRect(origin.x, origin.y - font.Ascent(), x, font.CellHeight()),
                           ToQColor(back_));
    }
    // Glyphs and positions are matched by index, so both lists are cut to the shorter length.
    const qsizetype count = std::min(glyphs.size(), positions.size());
    glyphs.resize(count);
    positions.resize(count);
    QGlyphRun run;
    run.setRawFont(font.Raw());
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    run.setUnderline(font.Face().underline());
    run.setStrikeOut(font.Face().strikeOut());
    painter_->setPen(ToQColor(text_));
    painter_->drawGlyphRun(QPointF(origin.x, origin.y), run);
}

// Qt places the characters here, but the background keeps the width of the cached advances. The
// painter is left with this font set.
void QtSurface::DrawRunAsString(const QtFont& font, Point origin, std::string_view text,
                                BackgroundMode mode) {
    QFont face = font.Face();
    face.setKerning(false);
    painter_->setFont(face);
    if (mode == BackgroundMode::Opaque) {
        int width = 0;
        for (const char c : text) {
            width += font.Advance(static_cast<std::uint8_t>(c));
        }
        painter_->fillRect(QRect(origin.x, origin.y - font.Ascent(), width, font.CellHeight()),
                           ToQColor(back_));
    }
    painter_->setPen(ToQColor(text_));
    painter_->drawText(QPointF(origin.x, origin.y), ToQString(text));
}

Colour QtSurface::SetTextColour(Colour colour) {
    return std::exchange(text_, colour);
}

int QtSurface::SetPenWidth(int width) {
    // Widths below 1 are stored as 1.
    return std::exchange(penWidth_, std::max(1, width));
}

Colour QtSurface::SetBackgroundColour(Colour colour) {
    return std::exchange(back_, colour);
}

void QtSurface::FillRect(const Rect& rect, Colour colour) {
    if (painter_ && !rect.IsEmpty()) {
        painter_->fillRect(ToQRect(rect), ToQColor(colour));
    }
}

void QtSurface::FrameRect(const Rect& rect, Colour colour) {
    if (!painter_ || rect.IsEmpty()) {
        return;
    }
    // A border of the pen's width inside the rectangle.
    const QColor c = ToQColor(colour);
    // The border is held to half the shorter side so that opposite edges do not cross: a 10 by 6
    // rectangle with a pen of 5 gets 3. A side of one pixel still gets a border of 1.
    const int w = std::clamp(penWidth_, 1, std::max(1, std::min(rect.Width(), rect.Height()) / 2));
    painter_->fillRect(QRect(rect.left, rect.top, rect.Width(), w), c);
    painter_->fillRect(QRect(rect.left, rect.bottom - w, rect.Width(), w), c);
    painter_->fillRect(QRect(rect.left, rect.top, w, rect.Height()), c);
    painter_->fillRect(QRect(rect.right - w, rect.top, w, rect.Height()), c);
}

void QtSurface::DrawLine(Point from, Point to, Colour pen) {
    if (!painter_) {
        return;
    }
    painter_->save();
    painter_->setRenderHint(QPainter::Antialiasing, false);
    // Qt draws a pen of width 0 one device pixel wide whatever the painter's scale. Saving and
    // restoring keeps this pen and the disabled antialiasing from affecting later drawing.
    painter_->setPen(QPen(ToQColor(pen), penWidth_ > 1 ? penWidth_ : 0));
    painter_->drawLine(ToQPoint(from), ToQPoint(to));
    painter_->restore();
}

void QtSurface::DrawIcon(int resourceId, Point topLeft) {
    const QImage icon = icons_->Icon(resourceId, device_.devicePixelRatioF());
    if (painter_ && !icon.isNull()) {
        painter_->drawImage(ToQPoint(topLeft), icon);
    }
}

void QtSurface::DrawBitmap(int resourceId, const Rect& target) {
    const QImage bitmap = icons_->Bitmap(resourceId, device_.devicePixelRatioF());
    if (painter_ && !bitmap.isNull() && !target.IsEmpty()) {
        painter_->drawImage(ToQRect(target), bitmap);
    }
}

void QtSurface::ScrollRegion(const Rect& area, int dy) {
    auto* image = dynamic_cast<QImage*>(&device_);
    if (!painter_ || !image || dy == 0 || area.IsEmpty()) {
        return;
    }
    const QRect source = ToQRect(area);
    // The pixels are copied first because source and destination overlap in the same image.
    const QImage moved = image->copy(source);
    painter_->save();
    // The clip keeps the moved pixels inside the area. With a height of 100 and dy of -10, rows 10
    // to 99 land on 0 to 89, while rows 90 to 99 keep their old pixels until they are drawn again.
    painter_->setClipRect(source);
    painter_->drawImage(source.topLeft() + QPoint(0, dy), moved);
    painter_->restore();
}

int QtSurface::DeviceCaps(DeviceCap which) const {
    switch (which) {
    case DeviceCap::PixelsPerInchX:
        return device_.logicalDpiX();
    case DeviceCap::PixelsPerInchY:
        return device_.logicalDpiY();
    case DeviceCap::PageWidth:
        return device_.width();
    case DeviceCap::PageHeight:
        return device_.height();
    case DeviceCap::ColourBits:
        return device_.depth();
    }
    return 0;
}

} // namespace qvr::qt
