#pragma once
// One layout pass: a single left-to-right walk over a raw text that fills lines greedily and cuts
// each after its last break character. The screen and a printer page lay out with the same pass;
// what differs between them is the LayoutPolicy the pass is given. The markup is read through a
// LayoutSource: a view, or a markup alone for a text laid out away from any window.

#include "platform/Surface.h"
#include "textengine/LayoutSource.h"
#include "textengine/LineRecord.h"
#include "textengine/WidthCache.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace qvr {

// Where the lines are going: the screen or a printer page.
class LayoutPolicy {
public:
    virtual ~LayoutPolicy() = default;
    // The font of variant on surface; null may be a valid answer (a surface without fonts).
    virtual const Font* FontFor(LayoutSource& source, int variant, Surface& surface) const = 0;
    // True when a font that cannot be had ends the pass with no lines.
    virtual bool NeedsFonts() const = 0;
    // The room an object takes on the line; the object's own figures are the screen's.
    virtual Size ObjectSize(LayoutSource& source, const ParsedObject& object,
                            Surface& surface) const = 0;
    // True when an object escape is a place the line may end.
    virtual bool ObjectIsBreak() const = 0;
    // The room a tab cell of cells takes at pixelsPerInch.
    virtual int TabWidth(int cells, int pixelsPerInch) const = 0;
    // True when a line started by wrapping starts with height 0 rather than a blank's height.
    virtual bool WrappedLineStartsFlat() const = 0;
};

// The screen's resolution, in which the view's own measures (tab cells, the title box) are given.
inline constexpr int kScreenPixelsPerInch = 96;

// A length of units on the screen, at pixelsPerInch: the same length on paper.
inline int ScreenUnitsAt(int units, int pixelsPerInch) {
    return units * pixelsPerInch / kScreenPixelsPerInch;
}

// A tab cell is 8 screen units a cell; on a printer the same length at its resolution.
inline int PrintTabWidth(int cells, int pixelsPerInch) {
    return ScreenUnitsAt(cells * 8, pixelsPerInch);
}

// The screen: the source's display fonts, objects as wide as they are drawn.
const LayoutPolicy& ScreenLayout();
// A printer page: the source's print fonts, objects as wide as they print, no break at objects.
const LayoutPolicy& PrintPageLayout();

// Lays rawText (up to its first NUL) out once for the screen, width units wide, with no window:
// for the tools and exports that read the lines. Empty when there is no text, the width is
// below a view's least, or memory ran out.
std::vector<LineRecord> LayOutText(LayoutSource& source, Surface& surface, int width,
                                   std::string_view rawText);

class CLayoutPass {
public:
    // Every reference is borrowed for the pass; width is the room for text on a line.
    CLayoutPass(LayoutSource& source, const LayoutPolicy& policy, Surface& surface,
                CWidthCache& widths, int width);

    // Lays raw (with its terminating NUL) out into lines. The records lines already holds are
    // written over in place, then those of spare, so a relayout reuses their storage instead of
    // allocating per line; records left over go to spare for the next pass. False, with lines
    // empty, when the policy's fonts cannot be had.
    bool Run(std::string_view raw, std::vector<LineRecord>& lines, std::vector<LineRecord>& spare);

private:
    // The steps of the walk.
    void NewLine(bool keepNoWrap, bool wrapped);
    bool ReadEscape();
    bool PlaceCharacter();
    bool PlaceRun();
    bool BreakAtLastBreak();
    void FinishLine();

    bool SelectVariant(int variant);
    bool ReadNumber(int& value);
    void Place(std::uint8_t byte, std::uint16_t word);
    bool LineFull() const { return line_->Length() >= kMaxLineBytes; }
    std::uint16_t CurrentWord();
    LineRecord& FreshLine();

    LayoutSource& source_;
    const LayoutPolicy& policy_;
    Surface& surface_;
    CWidthCache& widths_;
    const int width_;
    const int pixelsPerInch_;
    std::array<bool, 256> isBreak_{};
    std::uint16_t indentWord_ = 0;

    std::string_view raw_;
    std::vector<LineRecord>* lines_ = nullptr;
    std::vector<LineRecord>* spare_ = nullptr;
    std::size_t used_ = 0;       // records of lines_ written by this pass
    LineRecord* line_ = nullptr; // the line being filled

    // Pass state, from byte to byte.
    std::size_t position_ = 0;
    int lineNumber_ = 0;
    int pen_ = 0;
    int variant_ = 0;
    int background_ = 0;
    int textColour_ = 0;
    int indent_ = 0;
    bool noWrap_ = false;
    int lastBreakColumn_ = -1;
    std::size_t lastBreakPosition_ = 0;
    const Font* font_ = nullptr;
    std::int32_t characters_ = 0; // display characters of the lines finished so far
    std::int32_t breaks_ = 0;     // and their break characters

    // The attribute word of the next character, rebuilt only when the formatting changes.
    std::array<int, 3> wordFor_ = {-1, -1, -1};
    std::uint16_t cachedWord_ = 0;
};

} // namespace qvr
