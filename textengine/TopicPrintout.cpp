// Printing a topic: the text framed by a title box and page numbers, its note markers as small
// raised numbers, and the notes after it as a second document whose pages continue the numbers.

#include "textengine/TopicPrintout.h"

#include "textengine/PrintSettings.h"
#include "textengine/PrintWrap.h"
#include "textengine/TextLayoutPass.h"
#include "textengine/TopicTextView.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace qvr {

namespace {

constexpr int kTitleVariant = 9;
constexpr int kTextVariant = 0;
// One past the sixteen text variants, so it must not index the style tables below, which end at
// 15.
constexpr int kNoteNumberVariant = 16;
// The title box's and the page number's measures in screen units; each is drawn at the same
// length on paper (at 1200 dpi a 4-unit pen would be a hairline and the text would touch the
// frame).
constexpr int kTitlePen = 4;
constexpr int kTitleIndent = 16; // the text from the frame's left, and the shadow's width
constexpr int kTitleTextTop = 8;
constexpr int kTitleBottomPad = 12;
constexpr int kTitleWrapRoom = 2 * kTitleIndent;
constexpr int kHeaderGap = 40;
constexpr int kFooterGap = 10;
constexpr std::size_t kMaxTitleLine = 180;
constexpr Colour kShadow = RGB(192, 192, 192);

// Hits print in italics, highlights underlined: the variant with that style added.
constexpr std::array<int, 16> kHitVariant = {3,  5,  6,  3,  7,  5,  6,  7,
                                             11, 13, 14, 11, 15, 13, 14, 15};
// In both tables 0 to 7 stay within 0 to 7 and 8 to 15 within 8 to 15, and a variant that already
// has the style maps to itself, as 2 does here.
constexpr std::array<int, 16> kHighlightVariant = {2,  4,  2,  6,  4,  7,  6,  7,
                                                   10, 12, 10, 14, 12, 15, 14, 15};

// Screen units across and down a printer's page.
struct PageUnits {
    explicit PageUnits(Surface& surface)
        : dpiX(surface.DeviceCaps(DeviceCap::PixelsPerInchX)),
          dpiY(surface.DeviceCaps(DeviceCap::PixelsPerInchY)) {}
    // At least one device pixel, so a thin pen or a small gap does not vanish at a low resolution.
    int Across(int units) const { return std::max(1, ScreenUnitsAt(units, dpiX)); }
    int Down(int units) const { return std::max(1, ScreenUnitsAt(units, dpiY)); }
    int dpiX;
    int dpiY;
};

// Puts the previous font back, so it can be called while another font is selected, as
// PrintFooter's callers and later drawing rely on.
Size MeasureIn(Surface& surface, const Font* font, std::string_view text) {
    const Font* previous = surface.SelectFont(font);
    const Size size = surface.MeasureRun(text);
    surface.SelectFont(previous);
    return size;
}

} // namespace

// Needs a job with a printer, which MakePrintout checks. The view is also kept as topic_, under
// its own type, to reach its notes and its line marking.
CTopicPrintout::CTopicPrintout(CTopicTextView& view, ViewEnvironment& environment,
                               CPrintSettings& job)
    : CTextPrintout(view, environment, job), topic_(view),
      fonts_(job.displayFont, job.printer->PageSurface()) {}

CTopicPrintout::~CTopicPrintout() = default;

ParsedObject CTopicPrintout::ParseObject(std::string_view escape, int lineNumber, int column) {
    return markup_.ParseObject(escape, lineNumber, column);
}

// The surface argument is not used: fonts_ was built for the printer's page surface in the
// constructor.
const Font* CTopicPrintout::GetPrintFont(int variant, Surface&) {
    return fonts_.FontFor(variant);
}

// Both styles can apply: variant 0 with flags 6 becomes 3 for the hit, then 6 for the highlight.
// The selection flag, 1, changes nothing on paper. The range check keeps the table lookups in
// bounds.
int CTopicPrintout::PrintVariant(std::uint8_t byte, int variant, int, int backgroundFlags) const {
    if (byte == kNoteMarker || variant < 0 || variant > 15) {
        return variant;
    }
    if (backgroundFlags & 4) {
        variant = kHitVariant[static_cast<std::size_t>(variant)];
    }
    if (backgroundFlags & 2) {
        variant = kHighlightVariant[static_cast<std::size_t>(variant)];
    }
    return variant;
}

bool CTopicPrintout::PrintsNoteNumbers() const {
    return Job().includeNotes != 0;
}

// Must use the same test and font as PrintObject, so that the room reserved in the line matches
// what is drawn. Note 12 takes the width of "12"; a marker written into the text has word 0 and
// takes none.
int CTopicPrintout::ObjectPrintWidth(std::uint8_t byte, std::uint16_t word, Surface& surface) {
    if (byte != kNoteMarker || word == 0 || !PrintsNoteNumbers()) {
        return 0;
    }
    return MeasureIn(surface, GetPrintFont(kNoteNumberVariant, surface), std::to_string(word))
        .width;
}

bool CTopicPrintout::PrintObject(std::uint8_t byte, std::uint16_t word, Surface& surface, int x,
                                 int y) {
    // Having nothing to draw counts as success; false is kept for a missing font.
    if (byte != kNoteMarker || word == 0 || !PrintsNoteNumbers()) {
        return true;
    }
    const Font* font = GetPrintFont(kNoteNumberVariant, surface);
    if (!font) {
        return false;
    }
    const std::string number = std::to_string(word);
    const Font* previous = surface.SelectFont(font);
    const int height = surface.MeasureRun(number).height;
    // Raises the number by 0.6 of its height: at a height of 30 it is drawn 18 device units above
    // y.
    surface.DrawRun({x, y - static_cast<int>(std::lround(0.6 * height))}, number,
                    BackgroundMode::Transparent);
    surface.SelectFont(previous);
    return true;
}

// Wraps the title into titleLines_, which HeaderHeight and PrintHeader both read, so this has to
// run before either of them.
bool CTopicPrintout::BeginPrint(Surface& surface) {
    titleLines_.clear();
    const CPrintSettings* job = &Job();
    const Font* font = GetPrintFont(kTitleVariant, surface);
    if (!font) {
        return false;
    }
    const PageUnits units(surface);
    // The wrap room is one indent for the text's inset and one for the shadow. With a page 2000
    // wide, margins of 200 and an indent of 50, the width is 1500: text runs from 250 to at most
    // 1750, the frame's right edge.
    const int width = surface.DeviceCaps(DeviceCap::PageWidth) -
                      PrinterUnits(units.dpiX, job->leftMargin) -
                      PrinterUnits(units.dpiX, job->rightMargin) - units.Across(kTitleWrapRoom);
    const Font* previous = surface.SelectFont(font);
    titleLines_ = WrapToWidth(
        job->title, width, [&](unsigned char c) { return surface.MeasureChar(c).width; },
        [](unsigned char c) { return c == ' '; }, kMaxTitleLine);
    surface.SelectFont(previous);
    return true;
}

void CTopicPrintout::EndPrint() {
    titleLines_.clear();
}

// Counts one line more than the title has, matching the half line above and below the text in
// PrintHeader. At one pixel per screen unit, two lines of height 20 give 100: the box ends at 72
// and its shadow at 88, which leaves 12 before the text.
int CTopicPrintout::HeaderHeight(Surface& surface) {
    const int h = MeasureIn(surface, GetPrintFont(kTitleVariant, surface), "WAK").height;
    return (static_cast<int>(titleLines_.size()) + 1) * h + PageUnits(surface).Down(kHeaderGap);
}

// "(9)" stands in for any page number, since only the height matters. PrintFooter calls this too,
// so the reserved space and the drawn position stay in step.
int CTopicPrintout::FooterHeight(Surface& surface) {
    return MeasureIn(surface, GetPrintFont(kTextVariant, surface), "(9)").height +
           PageUnits(surface).Down(kFooterGap);
}

bool CTopicPrintout::PrintHeader(Surface& surface) {
    const CPrintSettings* job = &Job();
    const Font* font = GetPrintFont(kTitleVariant, surface);
    if (!font) {
        return false;
    }
    const PageUnits units(surface);
    const int indent = units.Across(kTitleIndent);
    const int shadow = units.Down(kTitleIndent);
    const int top = PrinterUnits(units.dpiY, job->topMargin);
    const int left = PrinterUnits(units.dpiX, job->leftMargin);
    // The frame stops one indent short of the right margin, so that the shadow ends at the margin
    // instead of crossing it.
    const int right = surface.DeviceCaps(DeviceCap::PageWidth) -
                      PrinterUnits(units.dpiX, job->rightMargin) - indent;
    const Font* previous = surface.SelectFont(font);
    const int h = surface.MeasureRun(job->title).height;
    const int lines = static_cast<int>(titleLines_.size());
    const int bottom = (lines + 1) * h + top + units.Down(kTitleBottomPad);
    const int previousPen = surface.SetPenWidth(units.Across(kTitlePen));
    surface.FrameRect({left, top, right, bottom}, RGB(0, 0, 0));
    surface.SetPenWidth(previousPen);
    // The two strips form an L shifted right and down from the frame; the second one also covers
    // the corner where they meet.
    surface.FillRect({left + indent, bottom, right, bottom + shadow}, kShadow);
    surface.FillRect({right, top + shadow, right + indent, bottom + shadow}, kShadow);
    const Colour previousText = surface.SetTextColour(RGB(0, 0, 0));
    for (int i = 1; i <= lines; ++i) {
        // With h 20, top 100 and a text offset of 8, the first line starts at 118 and is drawn at
        // 138, the second at 158; the box for two lines ends at 172.
        const int lineTop = h / 2 + (i - 1) * h + top + units.Down(kTitleTextTop);
        surface.DrawRun({left + indent, lineTop + h}, titleLines_[static_cast<std::size_t>(i - 1)],
                        BackgroundMode::Transparent);
    }
    surface.SetTextColour(previousText);
    surface.SelectFont(previous);
    return true;
}

bool CTopicPrintout::PrintFooter(Surface& surface, int page) {
    const CPrintSettings* job = &Job();
    const Font* font = GetPrintFont(kTextVariant, surface);
    if (!font) {
        return false;
    }
    const int dpiX = surface.DeviceCaps(DeviceCap::PixelsPerInchX);
    const int dpiY = surface.DeviceCaps(DeviceCap::PixelsPerInchY);
    const int left = PrinterUnits(dpiX, job->leftMargin);
    // A margin's width, not the position of an edge, which is why the centring below subtracts it
    // from the page width.
    const int right = PrinterUnits(dpiX, job->rightMargin);
    const int pageWidth = surface.DeviceCaps(DeviceCap::PageWidth);
    const int pageHeight = surface.DeviceCaps(DeviceCap::PageHeight);
    const int bottomMargin = PrinterUnits(dpiY, job->bottomMargin) + FooterHeight(surface);
    const std::string text = "(" + std::to_string(page) + ")";
    const Font* previous = surface.SelectFont(font);
    const Size size = surface.MeasureRun(text);
    // Centres between the margins rather than on the sheet: page width 1000, margins 100 and 200
    // and a number 40 wide give 100 + 350 - 20 = 430.
    const int x = left + (pageWidth - left - right) / 2 - size.width / 2;
    // The footer gap inside bottomMargin cancels the one added here. For page height 1000, margin
    // 100, text height 20 and gap 10, top is 1000 + 10 - 130 + 10 = 890, and the number is drawn
    // at 910.
    const int top =
        pageHeight + size.height / 2 - bottomMargin + PageUnits(surface).Down(kFooterGap);
    surface.DrawRun({x, top + size.height}, text, BackgroundMode::Transparent);
    surface.SelectFont(previous);
    return true;
}

void CTopicPrintout::MarkLines(std::vector<LineRecord>& lines) {
    topic_.MarkLinesForPrint(lines);
}

std::vector<std::string> CTopicPrintout::NoteLines(int number, int width,
                                                   const std::array<int, 256>& widths) {
    std::string text = topic_.NoteText(number);
    // Has to come before the number is added, or a note without text would print as a bare "(7)".
    if (text.empty()) {
        return {};
    }
    text = "(" + std::to_string(number) + ")" + text;
    // Line breaks become spaces, so a note flows as one paragraph and is broken only by the
    // wrapping below.
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return WrapToWidth(
        text, width, [&](unsigned char c) { return widths[c]; },
        [&](unsigned char c) { return topic_.IsBreakChar(c); });
}

// The notes' text font as the notes' pages measure it: every character's width and the height
// of a line.
CTopicPrintout::NoteMeasures CTopicPrintout::MeasureNotes(Surface& surface, const Font* font) {
    // Measured once for the whole set of notes, so wrapping looks widths up in a table instead of
    // asking the surface for every character.
    NoteMeasures measures;
    const Font* previous = surface.SelectFont(font);
    for (int c = 1; c < 256; ++c) {
        measures.widths[static_cast<std::size_t>(c)] =
            surface.MeasureChar(static_cast<std::uint8_t>(c)).width;
    }
    measures.lineHeight = surface.MeasureRun("(9)").height;
    surface.SelectFont(previous);
    return measures;
}

// The notes, each "(n)" and its text in lines cut to the width between the margins, with an
// empty line between notes, on pages framed like the text's: a line that would pass the bottom
// margin starts a page (unless it is the page's first).
bool CTopicPrintout::PaginateAfterText() {
    // Cleared before the early returns, so a job without notes has no pages left from an earlier
    // call; having none is not a failure.
    notePages_.clear();
    if (Job().includeNotes == 0 || topic_.NoteCount() == 0) {
        return true;
    }
    Surface& surface = PageSurface();
    const Font* font = GetPrintFont(kTextVariant, surface);
    if (!font) {
        return false;
    }
    const Margins& margins = PageMargins();
    const int width = surface.DeviceCaps(DeviceCap::PageWidth) - margins.left - margins.right;
    const int bottom = surface.DeviceCaps(DeviceCap::PageHeight) - margins.bottom;
    const NoteMeasures measures = MeasureNotes(surface, font);
    const int h = measures.lineHeight;
    notePages_.emplace_back();
    int y = margins.top;
    // Tries every possible number instead of stopping at NoteCount, so gaps in the numbering do
    // not cut off later notes.
    for (int number = 1; number <= kMaxNotes; ++number) {
        const std::vector<std::string> lines = NoteLines(number, width, measures.widths);
        for (const std::string& line : lines) {
            // With top 100, bottom 200 and h 30, lines start at 100, 130 and 160; a fourth would
            // end at 220 and opens a new page. The second test keeps a line taller than the page
            // from leaving an empty page before it.
            if (y + h > bottom && y > margins.top) {
                notePages_.emplace_back();
                y = margins.top;
            }
            notePages_.back().push_back({line, y + h});
            y += h;
        }
        // The empty line is only an advance of y. If it passes the bottom, the next note starts at
        // the top of a new page without it, and a number with no note adds no space.
        y += lines.empty() ? 0 : h;
    }
    return true;
}

// The index counts notePages_ from 0 and must lie within what PaginateAfterText built, as it is
// not checked here.
bool CTopicPrintout::PrintPageAfterText(Surface& surface, int index) {
    const Font* font = GetPrintFont(kTextVariant, surface);
    if (!font) {
        return false;
    }
    const int left = PageMargins().left;
    for (const NoteLine& line : notePages_[static_cast<std::size_t>(index)]) {
        // Asked before each line, so a cancel takes effect in mid-page, at a point where no font
        // is left selected.
        if (Job().printer->AbortRequested()) {
            return false;
        }
        const Font* previous = surface.SelectFont(font);
        surface.DrawRun({left, line.baseline}, line.text, BackgroundMode::Transparent);
        surface.SelectFont(previous);
    }
    return true;
}

} // namespace qvr
