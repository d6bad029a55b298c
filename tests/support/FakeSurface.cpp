/*
 * Turns each drawing request into an appended DrawCall and each measuring request into arithmetic,
 * so tests can compare exact numbers. The setters return the value they replace, which lets a
 * caller put it back afterwards. Drawing calls copy the font, colours or pen width they use at
 * that moment, so later changes of state don't alter what is already recorded. Measuring leaves
 * the recorded calls alone and only raises its own counter.
 */
#include "tests/support/FakeSurface.h"

#include <cstdlib>

namespace qvr::test {

std::unique_ptr<Font> FakeSurface::MakeFont(const LogicalFont& font) {
    if (refuseFonts) {
        return nullptr;
    }
    // Bold starts at weight 700: 700 gives width 9, 699 gives 8. The sign of the height is
    // dropped, so -12 and 12 both give 16.
    return std::make_unique<FakeFont>(font.weight >= 700 ? 9 : 8, std::abs(font.height) + 4, font);
}

const Font* FakeSurface::SelectFont(const Font* font) {
    const Font* previous = font_;
    font_ = font;
    return previous;
}

Size FakeSurface::MeasureChar(std::uint8_t character) {
    ++measureCalls_;
    // The cast gives null for no font and for a font of another type alike; both are then measured
    // at the 8 by 16 default.
    const auto* fake = dynamic_cast<const FakeFont*>(font_);
    const int width = fake ? fake->Width() : kDefaultWidth;
    const int height = fake ? fake->Height() : kDefaultHeight;
    // Character 0 has no width but still has the font's height.
    return {character == 0 ? 0 : width, height};
}

// Each character goes through MeasureChar and raises its counter: "abc" in the default font gives
// 24 by 16 and three counts.
Size FakeSurface::MeasureRun(std::string_view text) {
    Size total;
    for (const char c : text) {
        const Size one = MeasureChar(static_cast<std::uint8_t>(c));
        total.width += one.width;
        total.height = one.height;
    }
    return total;
}

void FakeSurface::DrawRun(Point origin, std::string_view text, BackgroundMode) {
    DrawCall call;
    call.kind = DrawCall::Kind::Run;
    call.at = origin;
    call.text = std::string(text);
    call.textColour = text_;
    call.backColour = back_;
    call.font = font_;
    if (font_) {
        call.fontRecord = font_->Description();
    }
    calls_.push_back(call);
}

Colour FakeSurface::SetTextColour(Colour colour) {
    const Colour previous = text_;
    text_ = colour;
    return previous;
}

Colour FakeSurface::SetBackgroundColour(Colour colour) {
    const Colour previous = back_;
    back_ = colour;
    return previous;
}

void FakeSurface::FillRect(const Rect& rect, Colour colour) {
    DrawCall call;
    call.kind = DrawCall::Kind::Fill;
    call.rect = rect;
    call.colour = colour;
    calls_.push_back(call);
}

int FakeSurface::SetPenWidth(int width) {
    const int previous = penWidth_;
    penWidth_ = width;
    return previous;
}

void FakeSurface::FrameRect(const Rect& rect, Colour colour) {
    DrawCall call;
    call.kind = DrawCall::Kind::Frame;
    call.penWidth = penWidth_;
    call.rect = rect;
    call.colour = colour;
    calls_.push_back(call);
}

void FakeSurface::DrawLine(Point from, Point to, Colour pen) {
    DrawCall call;
    call.kind = DrawCall::Kind::Line;
    call.penWidth = penWidth_;
    // The ends are stored as given, start first and end second, without sorting them into a proper
    // rectangle.
    call.rect = Rect{from.x, from.y, to.x, to.y};
    call.colour = pen;
    calls_.push_back(call);
}

void FakeSurface::DrawIcon(int resourceId, Point topLeft) {
    DrawCall call;
    call.kind = DrawCall::Kind::Icon;
    call.at = topLeft;
    call.resource = resourceId;
    calls_.push_back(call);
}

void FakeSurface::DrawBitmap(int resourceId, const Rect& target) {
    DrawCall call;
    call.kind = DrawCall::Kind::Bitmap;
    call.resource = resourceId;
    call.rect = target;
    calls_.push_back(call);
}

void FakeSurface::ScrollRegion(const Rect& area, int dy) {
    DrawCall call;
    call.kind = DrawCall::Kind::Scroll;
    call.rect = area;
    // The distance goes into the second coordinate of the point, with its sign kept.
    call.at = {0, dy};
    calls_.push_back(call);
}

int FakeSurface::DeviceCaps(DeviceCap which) const {
    switch (which) {
    case DeviceCap::PixelsPerInchX:
    case DeviceCap::PixelsPerInchY:
        return pixelsPerInch_;
    case DeviceCap::PageWidth:
        // The page is 8 by 11 inches, so 96 pixels per inch gives 768 by 1056.
        return 8 * pixelsPerInch_;
    case DeviceCap::PageHeight:
        return 11 * pixelsPerInch_;
    case DeviceCap::ColourBits:
        return 24;
    }
    return 0;
}

std::vector<DrawCall> FakeSurface::RunsOnly() const {
    std::vector<DrawCall> runs;
    for (const DrawCall& call : calls_) {
        // Icons are kept among the runs, in drawing order. The result is a copy and outlives
        // ClearCalls.
        if (call.kind == DrawCall::Kind::Run || call.kind == DrawCall::Kind::Icon) {
            runs.push_back(call);
        }
    }
    return runs;
}

} // namespace qvr::test
