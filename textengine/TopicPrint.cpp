// Printing a topic: the text framed by a title box and page numbers, its note markers as small
// raised numbers, and the notes after it as a second document whose pages continue the numbers.

#include "textengine/PrintFontSet.h"
#include "textengine/PrintSettings.h"
#include "textengine/PrintWrap.h"
#include "textengine/TextLayoutPass.h"
#include "textengine/TopicTextView.h"

#include <algorithm>
#include <cmath>

namespace qvr {

namespace {

constexpr int kTitleVariant = 9;
constexpr int kTextVariant = 0;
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
constexpr std::string_view kDocumentName = "Drug Information";
constexpr std::string_view kPrintFailed = "Unable to print because of either User Cancel,\rLow-"
                                          "Memory, Low-Resources or File I/O error(s).";

// Hits print in italics, highlights underlined: the variant with that style added.
constexpr std::array<int, 16> kHitVariant = {3,  5,  6,  3,  7,  5,  6,  7,
                                             11, 13, 14, 11, 15, 13, 14, 15};
constexpr std::array<int, 16> kHighlightVariant = {2,  4,  2,  6,  4,  7,  6,  7,
                                                   10, 12, 10, 14, 12, 15, 14, 15};

int DeviceUnits(int dotsPerInch, double inches) {
    return static_cast<int>(std::lround(dotsPerInch * inches));
}

// Screen units across and down a printer's page.
struct PageUnits {
    explicit PageUnits(Surface& surface)
        : dpiX(surface.DeviceCaps(DeviceCap::PixelsPerInchX)),
          dpiY(surface.DeviceCaps(DeviceCap::PixelsPerInchY)) {}
    int Across(int units) const { return std::max(1, ScreenUnitsAt(units, dpiX)); }
    int Down(int units) const { return std::max(1, ScreenUnitsAt(units, dpiY)); }
    int dpiX;
    int dpiY;
};

Size MeasureIn(Surface& surface, const Font* font, std::string_view text) {
    const Font* previous = surface.SelectFont(font);
    const Size size = surface.MeasureRun(text);
    surface.SelectFont(previous);
    return size;
}

} // namespace

const Font* CTopicTextView::GetPrintFont(int variant, Surface& surface) {
    return printFonts_ ? printFonts_->FontFor(variant) : Environment().MainWindowFont(surface);
}

int CTopicTextView::PrintVariant(std::uint8_t byte, int variant, int, int backgroundFlags) const {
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

bool CTopicTextView::PrintsNoteNumbers() const {
    return PrintJob() && PrintJob()->includeNotes != 0;
}

int CTopicTextView::ObjectPrintWidth(std::uint8_t byte, std::uint16_t word, Surface& surface) {
    if (byte != kNoteMarker || word == 0 || !PrintsNoteNumbers()) {
        return 0;
    }
    return MeasureIn(surface, GetPrintFont(kNoteNumberVariant, surface), std::to_string(word))
        .width;
}

bool CTopicTextView::PrintObject(std::uint8_t byte, std::uint16_t word, Surface& surface, int x,
                                 int y) {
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
    surface.DrawRun({x, y - static_cast<int>(std::lround(0.6 * height))}, number,
                    BackgroundMode::Transparent);
    surface.SelectFont(previous);
    return true;
}

bool CTopicTextView::BeginPrint(Surface& surface) {
    titleLines_.clear();
    const CPrintSettings* job = PrintJob();
    if (!job) {
        return true;
    }
    const Font* font = GetPrintFont(kTitleVariant, surface);
    if (!font) {
        return false;
    }
    const PageUnits units(surface);
    const int width = surface.DeviceCaps(DeviceCap::PageWidth) -
                      DeviceUnits(units.dpiX, job->leftMargin) -
                      DeviceUnits(units.dpiX, job->rightMargin) - units.Across(kTitleWrapRoom);
    const Font* previous = surface.SelectFont(font);
    titleLines_ = WrapToWidth(
        job->title, width, [&](unsigned char c) { return surface.MeasureChar(c).width; },
        [](unsigned char c) { return c == ' '; }, kMaxTitleLine);
    surface.SelectFont(previous);
    return true;
}

void CTopicTextView::EndPrint() {
    titleLines_.clear();
}

int CTopicTextView::HeaderHeight(Surface& surface) {
    const int h = MeasureIn(surface, GetPrintFont(kTitleVariant, surface), "WAK").height;
    return (static_cast<int>(titleLines_.size()) + 1) * h + PageUnits(surface).Down(kHeaderGap);
}

int CTopicTextView::FooterHeight(Surface& surface) {
    return MeasureIn(surface, GetPrintFont(kTextVariant, surface), "(9)").height +
           PageUnits(surface).Down(kFooterGap);
}

bool CTopicTextView::PrintHeader(Surface& surface) {
    const CPrintSettings* job = PrintJob();
    const Font* font = GetPrintFont(kTitleVariant, surface);
    if (!job || !font) {
        return false;
    }
    const PageUnits units(surface);
    const int indent = units.Across(kTitleIndent);
    const int shadow = units.Down(kTitleIndent);
    const int top = DeviceUnits(units.dpiY, job->topMargin);
    const int left = DeviceUnits(units.dpiX, job->leftMargin);
    const int right = surface.DeviceCaps(DeviceCap::PageWidth) -
                      DeviceUnits(units.dpiX, job->rightMargin) - indent;
    const Font* previous = surface.SelectFont(font);
    const int h = surface.MeasureRun(job->title).height;
    const int lines = static_cast<int>(titleLines_.size());
    const int bottom = (lines + 1) * h + top + units.Down(kTitleBottomPad);
    const int previousPen = surface.SetPenWidth(units.Across(kTitlePen));
    surface.FrameRect({left, top, right, bottom}, RGB(0, 0, 0));
    surface.SetPenWidth(previousPen);
    surface.FillRect({left + indent, bottom, right, bottom + shadow}, kShadow);
    surface.FillRect({right, top + shadow, right + indent, bottom + shadow}, kShadow);
    const Colour previousText = surface.SetTextColour(RGB(0, 0, 0));
    for (int i = 1; i <= lines; ++i) {
        const int lineTop = h / 2 + (i - 1) * h + top + units.Down(kTitleTextTop);
        surface.DrawRun({left + indent, lineTop + h}, titleLines_[static_cast<std::size_t>(i - 1)],
                        BackgroundMode::Transparent);
    }
    surface.SetTextColour(previousText);
    surface.SelectFont(previous);
    return true;
}

bool CTopicTextView::PrintFooter(Surface& surface, int page) {
    const CPrintSettings* job = PrintJob();
    const Font* font = GetPrintFont(kTextVariant, surface);
    if (!job || !font) {
        return false;
    }
    const int dpiX = surface.DeviceCaps(DeviceCap::PixelsPerInchX);
    const int dpiY = surface.DeviceCaps(DeviceCap::PixelsPerInchY);
    const int left = DeviceUnits(dpiX, job->leftMargin);
    const int right = DeviceUnits(dpiX, job->rightMargin);
    const int pageWidth = surface.DeviceCaps(DeviceCap::PageWidth);
    const int pageHeight = surface.DeviceCaps(DeviceCap::PageHeight);
    const int bottomMargin = DeviceUnits(dpiY, job->bottomMargin) + FooterHeight(surface);
    const std::string text = "(" + std::to_string(page) + ")";
    const Font* previous = surface.SelectFont(font);
    const Size size = surface.MeasureRun(text);
    const int x = left + (pageWidth - left - right) / 2 - size.width / 2;
    const int top =
        pageHeight + size.height / 2 - bottomMargin + PageUnits(surface).Down(kFooterGap);
    surface.DrawRun({x, top + size.height}, text, BackgroundMode::Transparent);
    surface.SelectFont(previous);
    return true;
}

void CTopicTextView::Print(CPrintSettings& job) {
    if (!job.printer || jobRunning_) {
        return;
    }
    jobRunning_ = true;
    printFonts_ = std::make_unique<CPrintFontSet>(job.displayFont, job.printer->PageSurface());
    SetPrintJob(&job);
    if (job.progress) {
        job.progress->Open();
    }
    SetFirstPrintPage(0);
    CTextView::Print(job);
    const int pages = PrintedPages();
    if (job.includeNotes != 0 && job.stop == 0 && !PrintNotes(job, pages)) {
        job.stop = 1;
    }
    if (job.progress) {
        job.progress->Close();
    }
    if (job.stop != 0) {
        Environment().Messages().Show(kPrintFailed, "Print Error", MessageIcon::Error,
                                      MessageButtons::Ok, true);
    }
    SetPrintJob(nullptr);
    printFonts_.reset();
    jobRunning_ = false;
}

// The notes, each "(n)" and its text with its line breaks as blanks, in lines cut to the width
// between the margins, on pages framed like the text's.
bool CTopicTextView::PrintNotes(CPrintSettings& job, int pagesBefore) {
    if (NoteCount() == 0) {
        return true;
    }
    PrintDocument& printer = *job.printer;
    Surface& surface = printer.PageSurface();
    if (!BeginPrint(surface)) {
        return false;
    }
    const Font* font = GetPrintFont(kTextVariant, surface);
    if (!font) {
        EndPrint();
        return false;
    }
    const int dpiX = surface.DeviceCaps(DeviceCap::PixelsPerInchX);
    const int dpiY = surface.DeviceCaps(DeviceCap::PixelsPerInchY);
    const int left = DeviceUnits(dpiX, job.leftMargin);
    const int width =
        surface.DeviceCaps(DeviceCap::PageWidth) - left - DeviceUnits(dpiX, job.rightMargin);
    const int top = DeviceUnits(dpiY, job.topMargin) + HeaderHeight(surface);
    const int bottom = surface.DeviceCaps(DeviceCap::PageHeight) -
                       DeviceUnits(dpiY, job.bottomMargin) - FooterHeight(surface);
    const Font* previous = surface.SelectFont(font);
    std::array<int, 256> widths{};
    for (int c = 1; c < 256; ++c) {
        widths[static_cast<std::size_t>(c)] =
            surface.MeasureChar(static_cast<std::uint8_t>(c)).width;
    }
    const int h = surface.MeasureRun("(9)").height;
    surface.SelectFont(previous);

    int page = pagesBefore;
    int y = top;
    bool ok = printer.StartDocument(kDocumentName);
    bool pageOpen = false;
    auto openPage = [&] {
        if (job.progress) {
            job.progress->ShowPage(page + 1);
        }
        pageOpen = printer.StartPage();
        y = top;
        return pageOpen && !printer.AbortRequested() && PrintHeader(surface);
    };
    auto closePage = [&] {
        ++page;
        const bool footer = !printer.AbortRequested() && PrintFooter(surface, page);
        pageOpen = false;
        return printer.EndPage() && footer;
    };
    ok = ok && openPage();
    for (int number = 1; ok && number <= kMaxNotes; ++number) {
        StoredNote note = Records().ReadNote(number);
        if (note.status != RecordStatus::Loaded || note.text.empty()) {
            continue;
        }
        std::string text = "(" + std::to_string(number) + ")" + note.text;
        std::replace_if(
            text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
        const std::vector<std::string> lines = WrapToWidth(
            text, width, [&](unsigned char c) { return widths[c]; },
            [&](unsigned char c) { return IsBreakChar(c); });
        for (const std::string& line : lines) {
            if (y + h > bottom && y > top) {
                ok = closePage() && openPage();
            }
            ok = ok && !printer.AbortRequested();
            if (!ok) {
                break;
            }
            surface.SelectFont(font);
            surface.DrawRun({left, y + h}, line, BackgroundMode::Transparent);
            surface.SelectFont(previous);
            y += h;
        }
        y += h; // an empty line between notes
    }
    if (pageOpen) {
        ok = closePage() && ok;
    }
    ok = printer.EndDocument() && ok;
    EndPrint();
    return ok;
}

} // namespace qvr
