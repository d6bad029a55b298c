#pragma once
// The drawing surface: a window, an off-screen image or a printer page, as the text engine and the
// list control draw on it. Sized to what the core calls; a platform adds nothing of its own here.

#include "platform/Types.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

namespace qvr {

// The logical font record of the display font, in the order the settings file packs it. The
// height is in points as stored; a surface converts it to its own pixels when it makes the font.
struct LogicalFont {
    std::int16_t height = 0; // negative: character height without internal leading
    std::int16_t width = 0;
    std::int16_t escapement = 0;
    std::int16_t orientation = 0;
    std::int16_t weight = 0; // 0 to 900
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = 0;
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0;
    std::array<char, 32> face{}; // zero-terminated

    std::string_view Face() const {
        std::size_t length = 0;
        while (length < face.size() && face[length] != '\0') {
            ++length;
        }
        return {face.data(), length};
    }
    void SetFace(std::string_view name) {
        face.fill('\0');
        const std::size_t count = name.size() < face.size() - 1 ? name.size() : face.size() - 1;
        for (std::size_t i = 0; i < count; ++i) {
            face[i] = name[i];
        }
    }
    friend bool operator==(const LogicalFont&, const LogicalFont&) = default;
};

// A font made by a surface for its device. Only the surface that made it (or one of the same kind
// and device) can select it; the core holds it as an opaque handle.
class Font {
public:
    virtual ~Font() = default;
    // The record the font was made from, with the height already in device pixels.
    virtual const LogicalFont& Description() const = 0;
};

enum class BackgroundMode { Opaque, Transparent };

enum class DeviceCap { PixelsPerInchX, PixelsPerInchY, PageWidth, PageHeight, ColourBits };

class Surface {
public:
    virtual ~Surface() = default;

    // Makes a font from a record whose height is already in this device's pixels; nothing when
    // the device cannot make it.
    virtual std::unique_ptr<Font> MakeFont(const LogicalFont& font) = 0;
    // Selects font (null keeps the surface's own default font) and returns the one it replaced.
    virtual const Font* SelectFont(const Font* font) = 0;

    // Advance width and cell height of one character or a run in the selected font.
    virtual Size MeasureChar(std::uint8_t character) = 0;
    virtual Size MeasureRun(std::string_view text) = 0;

    // Draws text with its baseline at origin.y. An opaque run first fills its cells with the
    // background colour.
    virtual void DrawRun(Point origin, std::string_view text, BackgroundMode mode) = 0;

    // Both return the colour they replaced.
    virtual Colour SetTextColour(Colour colour) = 0;
    virtual Colour SetBackgroundColour(Colour colour) = 0;

    virtual void FillRect(const Rect& rect, Colour colour) = 0;
    // The width of the pen FrameRect and DrawLine draw with (1 unless set); returns the width it
    // replaced. A frame's pen lies inside its rectangle.
    virtual int SetPenWidth(int width) = 0;
    virtual void FrameRect(const Rect& rect, Colour colour) = 0;
    virtual void DrawLine(Point from, Point to, Colour pen) = 0;
    // Icons and bitmaps are named by their resource number; an unknown number draws nothing.
    virtual void DrawIcon(int resourceId, Point topLeft) = 0;
    virtual void DrawBitmap(int resourceId, const Rect& target) = 0;

    // Moves the pixels of area by dy (positive: down); the uncovered strip keeps old pixels
    // until it is drawn again.
    virtual void ScrollRegion(const Rect& area, int dy) = 0;

    virtual int DeviceCaps(DeviceCap which) const = 0;
};

} // namespace qvr
