#include "textengine/DisplayText.h"

#include "textengine/LayoutOnlyHost.h"
#include "textengine/TopicTextView.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace qvr {
namespace {

class CellFont final : public Font {
public:
    explicit CellFont(const LogicalFont& description) : description_(description) {}
    const LogicalFont& Description() const override { return description_; }

private:
    LogicalFont description_;
};

// Every character one unit wide and one high; nothing is drawn.
class CellSurface final : public Surface {
public:
    std::unique_ptr<Font> MakeFont(const LogicalFont& font) override {
        return std::make_unique<CellFont>(font);
    }
    const Font* SelectFont(const Font* font) override { return std::exchange(font_, font); }
    Size MeasureChar(std::uint8_t character) override { return {character == 0 ? 0 : 1, 1}; }
    Size MeasureRun(std::string_view text) override { return {static_cast<int>(text.size()), 1}; }
    void DrawRun(Point, std::string_view, BackgroundMode) override {}
    Colour SetTextColour(Colour colour) override { return colour; }
    Colour SetBackgroundColour(Colour colour) override { return colour; }
    void FillRect(const Rect&, Colour) override {}
    void FrameRect(const Rect&, Colour) override {}
    void DrawLine(Point, Point, Colour) override {}
    void DrawIcon(int, Point) override {}
    void DrawBitmap(int, const Rect&) override {}
    void ScrollRegion(const Rect&, int) override {}
    int DeviceCaps(DeviceCap which) const override {
        return which == DeviceCap::ColourBits ? 1 : 96;
    }

private:
    const Font* font_ = nullptr;
};

constexpr int kWideLayout = 1 << 20;

} // namespace

CDisplayText::CDisplayText(std::string_view rawText) {
    // The view is given no topic, so it never asks for a record.
    CellSurface surface;
    LayoutOnlyHost host(surface);
    NoAnnotationStore records;
    CTopicTextView view(host, records);
    view.SetLayoutWidth(kWideLayout);
    view.LoadText(rawText, {}, {});
    for (int n = 0; n < view.LineCount(); ++n) {
        const LineRecord& line = *view.LineAt(n);
        for (int c = line.indent; c < line.Length(); ++c) {
            cells_.push_back({line.text[static_cast<std::size_t>(c)], n});
        }
    }
}

std::string CDisplayText::Passage(CharRange range) const {
    std::string text;
    const std::int32_t first = std::max<std::int32_t>(range.first, 0);
    const std::int32_t last = std::min<std::int32_t>(range.last, CharacterCount() - 1);
    int previousLine = -1;
    for (std::int32_t i = first; i <= last; ++i) {
        const Cell& cell = cells_[static_cast<std::size_t>(i)];
        if (cell.byte == kNoteMarker || cell.byte == kInlineIcon) {
            continue;
        }
        const std::uint8_t shown = cell.byte == kTabCell ? ' ' : cell.byte;
        if (previousLine >= 0 && cell.line != previousLine && text.back() != ' ' && shown != ' ') {
            text.push_back(' ');
        }
        text.push_back(static_cast<char>(shown));
        previousLine = cell.line;
    }
    return text;
}

} // namespace qvr
