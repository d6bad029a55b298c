#include "textengine/DisplayText.h"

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

class NoMessages final : public MessageBoxes {
public:
    MessageResult Show(std::string_view, std::string_view, MessageIcon, MessageButtons,
                       bool) override {
        return MessageResult::Cancel;
    }
    void Beep() override {}
};

// A window that is never shown. The memory floor guards windows of the running program; this
// layout is one text, made once.
class OffscreenHost final : public TextViewHost {
public:
    Surface* MeasuringSurface() override { return &surface_; }
    Size ClientSize() const override { return {0, 0}; }
    void Invalidate(const Rect*) override {}
    void ScrollPixels(int) override {}
    void CreateCaret(int, int) override {}
    void DestroyCaret() override {}
    void ShowCaret() override {}
    void HideCaret() override {}
    void SetCaretPosition(Point) override {}
    void CaptureMouse() override {}
    void ReleaseMouse() override {}
    bool HasFocus() const override { return false; }
    bool IsActive() const override { return false; }
    void ActivateAndFocus() override {}
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    LResult SendToOwner(MessageId, WParam, LParam) override { return 0; }
    void UpdateScrollBar() override {}
    void CaretLineChanged(int) override {}
    void RedrawOwner() override {}
    void SendToMainWindow(MessageId, WParam, LParam) override {}
    void SetClipboardText(std::string_view) override {}
    MessageBoxes& Messages() override { return messages_; }
    int RunNoteEditor(std::string&) override { return kNoteCancel; }
    void NoteAddedToTopic(std::int32_t) override {}
    void NoteRemovedFromTopic(std::int32_t) override {}
    bool LastSearchWholeWord() const override { return false; }
    Colour SettingColour(TextColourSetting) const override { return 0; }
    Colour SystemWindowColour() const override { return 0xFFFFFF; }
    Colour SystemWindowTextColour() const override { return 0; }
    std::uint64_t FreeMemory() const override { return std::numeric_limits<std::uint64_t>::max(); }
    const Font* DisplayFont(int, Surface&) override { return nullptr; }
    const Font* MainWindowFont(Surface&) override { return nullptr; }
    std::uint32_t FontGeneration() const override { return 1; }

private:
    CellSurface surface_;
    NoMessages messages_;
};

// The view is given no topic, so it never asks for a record; were it to, it would find none it
// could write over.
class NoRecords final : public AnnotationStore {
public:
    StoredRecord Read(std::string_view) override { return {RecordStatus::Unreadable, {}}; }
    bool Write(std::string_view, std::span<const std::uint8_t>) override { return false; }
    bool Delete(std::string_view) override { return false; }
};

constexpr int kWideLayout = 1 << 20;

} // namespace

CDisplayText::CDisplayText(std::string_view rawText) {
    OffscreenHost host;
    NoRecords records;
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
