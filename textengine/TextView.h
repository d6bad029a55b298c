#pragma once
// CTextView: a read-only text shown as laid-out lines, with a caret and a selection. It owns its
// copy of the raw text and its line model; its window is reached through a ViewWindow, the
// program's colours, fonts and services through a ViewEnvironment.
//
// The class is in several files: the model, the formatting a derived view may change and the
// window's width in TextView.cpp; layout in TextLayout.cpp (the pass itself in
// TextLayoutPass.cpp); painting and scrolling in TextPaint.cpp; the caret, the selection, keys
// and the mouse in TextCaret.cpp; the print job in TextPrint.cpp (its pages in
// TextPrintout.cpp).

#include "platform/Surface.h"
#include "textengine/LayoutSource.h"
#include "textengine/LineRecord.h"
#include "textengine/ViewEnvironment.h"
#include "textengine/ViewWindow.h"
#include "textengine/WidthCache.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qvr {

class CTextPrintout;
class LayoutPolicy;
struct CPrintSettings;

enum class Key {
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
    Tab,
    Enter,
    Shift,
    Delete,
    Other
};

struct Margins {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

class CTextView : public LayoutSource {
public:
    // Texts longer than this show the wait cursor while they are laid out.
    static constexpr std::int32_t kWaitCursorLength = 20000;
    static constexpr int kMinLayoutWidth = 17;
    static constexpr std::uint64_t kLineMemoryFloor = 300000;

    // window and environment outlive the view.
    CTextView(ViewWindow& window, ViewEnvironment& environment);
    ~CTextView() override;
    CTextView(const CTextView&) = delete;
    CTextView& operator=(const CTextView&) = delete;

    // --- model ---
    void SetText(std::string_view rawText);
    const LineRecord* LineAt(int n) const;
    int LineHeight(int n) const;
    int LineCount() const { return static_cast<int>(lines_.size()); }
    std::int32_t ColumnToRaw(int line, int column) const;
    int RawToColumn(int line, std::int32_t rawOffset) const;
    // The same on a line laid out from this text elsewhere (a printout's).
    int RawToColumn(const LineRecord& line, std::int32_t rawOffset) const;
    std::string_view RawText() const; // without the terminating NUL
    // The raw text with its terminating NUL, as a layout pass reads it; empty when no text.
    std::string_view TerminatedText() const { return raw_; }
    // Changes whenever the lines' display text may have changed: a layout, a note marker put in
    // or taken out, the contents released. Readers of the lines compare it.
    std::uint32_t TextGeneration() const { return textGeneration_; }
    std::int32_t RawLength() const { return static_cast<std::int32_t>(raw_.size()); }
    virtual void ReleaseContents();

    // --- layout ---
    // width -1 is the current layout width; surface null measures with the host's surface.
    virtual bool Layout(int width, Surface* surface);
    int LayoutWidth() const { return layoutWidth_; }
    // How many screen layouts have been made, for callers that must lay out only once.
    std::uint32_t ScreenLayouts() const { return screenLayouts_; }
    void SetLayoutWidth(int width) { layoutWidth_ = width; }
    void SetMargins(const Margins& margins);
    const Margins& GetMargins() const { return margins_; }
    // The window's client width became clientWidth.
    void ClientWidthChanged(int clientWidth);
    virtual bool IsNoteMarker(std::uint8_t byte) const;

    // --- painting and scrolling ---
    void Paint(Surface& surface, const Rect& area);
    void PaintLine(Surface& surface, int n);
    void PaintVisible(Surface& surface);
    void RepaintLine(int n);
    void RepaintLines(int first, int last);
    void RecountVisible(int clientHeight);
    bool SetTopLine(int n);
    void LineUp();
    void LineDown();
    void PageUp();
    void PageDown();
    void ScrollTo(int n);
    int TopLine() const { return topLine_; }
    int VisibleLines() const { return visibleLines_; }
    // The rectangle line n takes on screen; empty when it is not shown.
    Rect LineRect(int n) const;

    // --- caret, selection, input ---
    virtual void MouseDown(Point p);
    void MouseMove(Point p);
    virtual void MouseUp(Point p);
    virtual void DoubleClick(Point p);
    // True when the key was handled here.
    virtual bool KeyDown(Key key, bool shift, bool ctrl);
    void FocusGained();
    void FocusLost();
    bool HitTest(Point p, TextPosition& hit) const;
    void PlaceCaret(int line, int column);
    TextPosition Caret() const { return {caretLine_, caretColumn_}; }
    TextPosition SelectionAnchor() const { return anchor_; }
    TextPosition SelectionEnd() const { return end_; }
    bool HasSelection() const;
    void CopySelection();
    void ClearSelection();
    void MarkSelection(TextPosition from, TextPosition to);
    // Selects from one character to another, both included (a reader's choice); repaints.
    void SelectRange(TextPosition from, TextPosition to);
    // The box of the character at position on screen; empty when its line is not shown.
    Rect CharacterRect(TextPosition position);
    std::string SelectedText() const;

    // Key operations a derived view may change.
    virtual void WordLeft();
    virtual void WordRight();
    virtual void TextStart();
    virtual void TextEnd();
    virtual void CaretPageUp();
    virtual void CaretPageDown();
    virtual void CaretUp();
    virtual void CaretDown();
    virtual void CharLeft();
    virtual void CharRight();
    virtual void LineStart();
    virtual void LineEnd();
    virtual void NextMark();
    // Shift+Tab: the mirror of NextMark, for a reader who went one mark too far.
    virtual void PreviousMark();
    virtual void Activate();

    // Formatting.
    const Font* GetFont(int variant, Surface& surface) override;
    // The font variant prints in; null when it cannot be made.
    const Font* GetPrintFont(int variant, Surface& surface) override;
    int ObjectPrintWidth(std::uint8_t byte, std::uint16_t word, Surface& surface) override;
    virtual Colour BackgroundColour(int flags) const;
    virtual Colour TextColour(int flags) const;
    virtual int ObjectHeight(std::uint8_t byte) const;
    virtual int ObjectWidth(std::uint8_t byte) const;
    virtual void ActivateObject(std::uint8_t byte, std::uint16_t word);
    virtual void DrawObject(std::uint8_t byte, std::uint16_t word, Surface& surface, Point at);
    virtual bool IsSelected(std::uint16_t word) const;
    virtual std::uint16_t SetSelected(std::uint16_t word, bool on) const;
    std::uint16_t EncodeFont(int variant) const override;
    std::uint16_t EncodeBackground(int value) const override;
    std::uint16_t EncodeTextColour(int value) const override;
    int DecodeFont(std::uint16_t word) const override;
    int DecodeBackground(std::uint16_t word) const override;
    int DecodeTextColour(std::uint16_t word) const override;
    ParsedObject ParseObject(std::string_view escape, int lineNumber, int column) override;
    virtual int ObjectEscapeLength(std::string_view escape) const;
    // How an object reads to a screen reader, in words ("[Note 3]"); empty for none.
    virtual std::string ObjectReading(std::uint8_t byte, std::uint16_t word) const;

    // --- printing ---
    // Prints the text on job's printer through a printout of its own, which lays the text out
    // for the printer in lines of its own: the view's lines, and so its window, stay as they
    // are. Sets job.stop when a page, a line or the printer fails or the user cancels. A request
    // while a job of this view runs is ignored.
    virtual void Print(CPrintSettings& job);
    // The printout of this view for job (the printer must be set): what Print puts out, for a
    // preview; null when it cannot be made.
    virtual std::unique_ptr<CTextPrintout> MakePrintout(CPrintSettings& job);
    // The pages a print of job would put out; 0 when the text cannot be laid out for it.
    int PrintPageCount(CPrintSettings& job);
    bool Printing() const { return printing_; }

    // Measurements the pass took from surfaces (one per character and font).
    const CWidthCache& Widths() const { return widths_; }

protected:
    ViewWindow& Window() const { return window_; }
    ViewEnvironment& Environment() const { return environment_; }
    std::vector<LineRecord>& Lines() { return lines_; }
    const std::vector<LineRecord>& Lines() const { return lines_; }
    // The plain line-building pass for the screen; Layout wraps it.
    bool LayoutPass(int width, Surface* surface);
    // Width of one column as the caret and hit testing count it.
    int ColumnWidth(Surface& surface, const LineRecord& line, int column);
    Size CharSize(Surface& surface, int variant, std::uint8_t character);
    void RepaintVisible();
    void ClearSelectionMarks();
    void AfterScroll();
    void LinesChanged() { ++textGeneration_; }

private:
    struct PaintState;
    void SetPaintState(Surface& surface, std::uint16_t word, const Font*& font);
    void ExtendSelection(TextPosition position);
    void SelectBetween(TextPosition from, TextPosition to);
    void KeyMoveWithShift(Key key, bool ctrl);
    void RunKey(Key key, bool ctrl);
    int CaretX(Surface& surface) const;
    int LineTop(int n) const;
    void EnsureCaretVisibleForWordMove();
    void SyncWidthCache();
    // Line records go back to the pool all views share; the layout pass takes from it.
    void ReturnLineRecords();
    bool RunPass(const LayoutPolicy& policy, int width, Surface& surface);
    int LastColumn(int line) const;

    ViewWindow& window_;           // not owned; outlives the view
    ViewEnvironment& environment_; // not owned; outlives the view
    std::string raw_;              // raw text and its terminating NUL; empty when no text
    std::vector<LineRecord> lines_;
    std::vector<LineRecord> spareLines_; // records a shorter layout left, kept for the next
    int layoutWidth_ = 0;
    std::uint32_t screenLayouts_ = 0;
    Margins margins_;
    int visibleLines_ = 0;
    int topLine_ = 0;
    int availableHeight_ = 0;
    int caretLine_ = 0;
    int caretColumn_ = 0;
    TextPosition anchor_;
    TextPosition end_;
    // Where the mouse selection is anchored: the character under the press, or the first one
    // the drag reached when the press was below the text.
    TextPosition mouseAnchor_;
    // Between a left press in the view and its release: the key moves also set selecting_, and
    // a drag with another button must not select.
    bool mouseDown_ = false;
    bool selecting_ = false;
    bool caretCreated_ = false;
    CWidthCache widths_;
    std::uint32_t widthGeneration_ = 0;
    bool printing_ = false; // a job of this view runs
    std::uint32_t textGeneration_ = 0;
};

} // namespace qvr
