#pragma once
// The Surface on Qt: a QPainter on a widget, an image or a printer page. Every character advance
// is a whole number taken from QFontMetrics with kerning off, and a run is drawn as one glyph run
// placed at exactly those advances, so what the engine measures is what appears on the device.

#include "platform/Surface.h"

#include <QFont>
#include <QRawFont>
#include <array>
#include <bitset>
#include <memory>

class QImage;
class QPainter;
class QPaintDevice;

namespace qvr::qt {

class IconProvider;

// A font made for a device. Its advances are measured once per character and kept, so the
// surface's measurements and its drawing read the same figures.
class QtFont final : public Font {
public:
    QtFont(const QFont& font, const LogicalFont& description);
    const LogicalFont& Description() const override { return description_; }

    const QFont& Face() const { return font_; }
    const QRawFont& Raw() const { return raw_; }
    int Advance(std::uint8_t character) const;
    int Ascent() const { return ascent_; }
    int CellHeight() const { return ascent_ + descent_; }

private:
    QFont font_;
    QRawFont raw_;
    LogicalFont description_;
    int ascent_ = 0;
    int descent_ = 0;
    mutable std::bitset<256> known_;
    mutable std::array<int, 256> advances_{};
};

// The Qt font made from a logical font record whose height is in device pixels.
QFont QFontFromLogical(const LogicalFont& font);

class QtSurface final : public Surface {
public:
    // Draws with painter (borrowed; may be null for a surface that only measures) on device
    // (borrowed), whose resolution is the surface's. icons null uses the built-in icons.
    QtSurface(QPainter* painter, QPaintDevice& device, IconProvider* icons = nullptr);
    // A surface that only measures, on an image of its own at dotsPerInch; needs a
    // QGuiApplication for the fonts.
    static std::unique_ptr<QtSurface> Measuring(int dotsPerInch);
    ~QtSurface() override;
    QtSurface(const QtSurface&) = delete;
    QtSurface& operator=(const QtSurface&) = delete;

    std::unique_ptr<Font> MakeFont(const LogicalFont& font) override;
    const Font* SelectFont(const Font* font) override;
    Size MeasureChar(std::uint8_t character) override;
    Size MeasureRun(std::string_view text) override;
    void DrawRun(Point origin, std::string_view text, BackgroundMode mode) override;
    Colour SetTextColour(Colour colour) override;
    Colour SetBackgroundColour(Colour colour) override;
    void FillRect(const Rect& rect, Colour colour) override;
    int SetPenWidth(int width) override;
    void FrameRect(const Rect& rect, Colour colour) override;
    void DrawLine(Point from, Point to, Colour pen) override;
    void DrawIcon(int resourceId, Point topLeft) override;
    void DrawBitmap(int resourceId, const Rect& target) override;
    // Moves pixels only on an image device; a widget scrolls its own pixels through its host.
    void ScrollRegion(const Rect& area, int dy) override;
    int DeviceCaps(DeviceCap which) const override;

    // Draws with painter from now on (null: measures only); for a printer whose painter begins
    // when its document starts.
    void SetPainter(QPainter* painter) { painter_ = painter; }

    // How runs of text reach the painter: as glyphs at the surface's own advances (exact to the
    // unit), or as strings in the run's font without kerning, for a device that records what is
    // drawn (a print preview keeps glyph runs as outlines, hundreds of times larger).
    enum class TextDrawing { Glyphs, Strings };
    void SetTextDrawing(TextDrawing how) { textDrawing_ = how; }

    // The font used while none is selected: the application font, kerning off.
    const QtFont& DefaultFont() const { return *defaultFont_; }

private:
    const QtFont& Current() const { return selected_ ? *selected_ : *defaultFont_; }
    void DrawRunAsString(const QtFont& font, Point origin, std::string_view text,
                         BackgroundMode mode);

    QtSurface(std::unique_ptr<QImage> image);

    std::unique_ptr<QImage> ownImage_; // the device of a measuring surface, else null
    QPainter* painter_;                // not owned
    QPaintDevice& device_;             // not owned
    IconProvider* icons_;              // not owned
    std::unique_ptr<QtFont> defaultFont_;
    const QtFont* selected_ = nullptr;
    const Font* selectedHandle_ = nullptr;
    Colour text_ = 0;
    Colour back_ = RGB(255, 255, 255);
    int penWidth_ = 1;
    TextDrawing textDrawing_ = TextDrawing::Glyphs;
};

} // namespace qvr::qt
