#pragma once
// A drawing surface for tests: every character of a font has the same advance, fixed per font,
// and everything drawn is recorded.

#include "platform/Surface.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qvr::test {

class FakeFont : public Font {
public:
    FakeFont(int width, int height, LogicalFont description = {})
        : width_(width), height_(height), description_(description) {}
    const LogicalFont& Description() const override { return description_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    int width_;
    int height_;
    LogicalFont description_;
};

struct DrawCall {
    enum class Kind { Run, Fill, Frame, Line, Icon, Bitmap, Scroll };
    Kind kind = Kind::Run;
    Point at;
    std::string text;
    Colour textColour = 0;
    Colour backColour = 0;
    const Font* font = nullptr;
    // The run's font record, kept after the font itself is gone (printer fonts die with the job).
    LogicalFont fontRecord;
    int resource = 0;
    Rect rect;
    Colour colour = 0;
    int penWidth = 1; // of frames and lines
};

class FakeSurface : public Surface {
public:
    // The surface's own font when none is selected.
    static constexpr int kDefaultWidth = 8;
    static constexpr int kDefaultHeight = 16;

    explicit FakeSurface(int pixelsPerInch = 96) : pixelsPerInch_(pixelsPerInch) {}

    // Made fonts are 8 wide (9 when bold) and |height| + 4 high.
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
    void ScrollRegion(const Rect& area, int dy) override;
    int DeviceCaps(DeviceCap which) const override;

    const std::vector<DrawCall>& Calls() const { return calls_; }
    std::vector<DrawCall> RunsOnly() const;
    void ClearCalls() { calls_.clear(); }
    int MeasureCalls() const { return measureCalls_; }
    // Tests can make a font refuse to be made.
    bool refuseFonts = false;

private:
    int pixelsPerInch_;
    int penWidth_ = 1;
    const Font* font_ = nullptr;
    Colour text_ = 0;
    Colour back_ = 0xFFFFFF;
    std::vector<DrawCall> calls_;
    int measureCalls_ = 0;
};

} // namespace qvr::test
