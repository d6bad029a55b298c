// Printing a view's text: the print layout at the printer's width, then page after page, each
// filled from its own lines, framed by the header and footer a derived view gives.

#include "textengine/PrintSettings.h"
#include "textengine/TextLayoutPass.h"
#include "textengine/TextView.h"

#include <algorithm>
#include <cmath>

namespace qvr {

namespace {

constexpr std::string_view kDocumentName = "Drug Information";

int DeviceUnits(int dotsPerInch, double inches) {
    return static_cast<int>(std::lround(dotsPerInch * inches));
}

} // namespace

bool CTextView::PrintHeader(Surface&) {
    return true;
}
int CTextView::HeaderHeight(Surface&) {
    return 0;
}
bool CTextView::PrintFooter(Surface&, int) {
    return true;
}
int CTextView::FooterHeight(Surface&) {
    return 0;
}
int CTextView::PrintVariant(std::uint8_t, int variant, int, int) const {
    return variant;
}
bool CTextView::LinePrintable(int) const {
    return true;
}
bool CTextView::PrintObject(std::uint8_t, std::uint16_t, Surface&, int, int) {
    return true;
}
bool CTextView::BeginPrint(Surface&) {
    return true;
}
void CTextView::EndPrint() {}

void CTextView::Print(CPrintSettings& job) {
    if (!job.printer) {
        job.stop = 1;
        return;
    }
    Surface& surface = job.printer->PageSurface();
    screenMargins_ = margins_;
    pendingClientWidth_ = -1;
    const int screenTop = topLine_;
    const bool wasPrinting = printing_;
    printing_ = true;
    printedPages_ = 0;
    topLine_ = 0;
    if (!BeginPrint(surface)) {
        job.stop = 1;
        topLine_ = screenTop;
        printing_ = wasPrinting;
        return;
    }
    const int dpiX = surface.DeviceCaps(DeviceCap::PixelsPerInchX);
    const int dpiY = surface.DeviceCaps(DeviceCap::PixelsPerInchY);
    const int pageWidth = surface.DeviceCaps(DeviceCap::PageWidth);
    const int pageHeight = surface.DeviceCaps(DeviceCap::PageHeight);
    margins_.top = DeviceUnits(dpiY, job.topMargin) + HeaderHeight(surface);
    margins_.bottom = DeviceUnits(dpiY, job.bottomMargin) + FooterHeight(surface);
    margins_.left = DeviceUnits(dpiX, job.leftMargin);
    margins_.right = DeviceUnits(dpiX, job.rightMargin);
    const int width = pageWidth - margins_.left - margins_.right;
    // A view that was never laid out for a window cannot be laid out again afterwards: keep its
    // lines to put back.
    std::vector<LineRecord> keptLines;
    if (layoutWidth_ < kMinLayoutWidth) {
        keptLines = lines_;
    }
    const Font* previousFont = surface.SelectFont(nullptr);
    surface.SelectFont(previousFont);
    if (!PrintLayout(width, pageHeight, surface) || !PrintPages(job, surface)) {
        job.stop = 1;
    }
    surface.SelectFont(previousFont);
    EndPrint();
    margins_ = screenMargins_;
    topLine_ = screenTop;
    printing_ = wasPrinting;
    if (pendingClientWidth_ >= 0) {
        const int candidate = pendingClientWidth_ - margins_.left - margins_.right;
        if (candidate - layoutWidth_ != 16) {
            layoutWidth_ = candidate - 16;
        }
        pendingClientWidth_ = -1;
    }
    // The printer's fonts die with the job; a font made later may take one's address.
    widths_.Clear();
    if (!Layout(-1, nullptr) && layoutWidth_ < kMinLayoutWidth) {
        lines_ = std::move(keptLines);
    }
    topLine_ = std::min(screenTop, std::max(0, LineCount() - visibleLines_));
    window_.Invalidate(nullptr);
}

// One document of pages. Each page takes lines from its first until the next would pass the
// bottom margin, and at least one, so a page of tall lines never runs past the margin and a
// line taller than the page cannot stall the job.
bool CTextView::PrintPages(CPrintSettings& job, Surface& surface) {
    PrintDocument& printer = *job.printer;
    if (!printer.StartDocument(kDocumentName)) {
        return false;
    }
    surface.SelectFont(GetPrintFont(0, surface));
    const int pageHeight = surface.DeviceCaps(DeviceCap::PageHeight);
    const int bottom = pageHeight - margins_.bottom;
    int line = 0;
    int page = firstPrintPage_;
    auto fail = [&] {
        printer.EndPage();
        printer.EndDocument();
        printedPages_ = page - firstPrintPage_;
        return false;
    };
    while (line < LineCount()) {
        if (job.progress) {
            job.progress->ShowPage(page + 1);
        }
        if (!printer.StartPage()) {
            printer.EndDocument();
            return false;
        }
        surface.SelectFont(GetPrintFont(0, surface));
        if (printer.AbortRequested() || !PrintHeader(surface)) {
            return fail();
        }
        topLine_ = line;
        int y = margins_.top;
        bool first = true;
        for (; line < LineCount(); ++line) {
            if (!LinePrintable(line)) {
                continue;
            }
            const int height = LineHeight(line);
            if (!first && y + height > bottom) {
                break;
            }
            if (printer.AbortRequested() || !PrintLineAt(surface, line, y + height)) {
                return fail();
            }
            y += height;
            first = false;
        }
        ++page;
        if (printer.AbortRequested() || !PrintFooter(surface, page)) {
            return fail();
        }
        if (!printer.EndPage()) {
            printer.EndDocument();
            printedPages_ = page - firstPrintPage_;
            return false;
        }
    }
    printedPages_ = page - firstPrintPage_;
    return printer.EndDocument();
}

// Line n with its baseline at baseline: runs of one attribute word in the print font their
// variant maps to, objects as they print; no colours, so a selection prints as plain text.
bool CTextView::PrintLineAt(Surface& surface, int n, int baseline) {
    const LineRecord* line = LineAt(n);
    if (!line) {
        return false;
    }
    const int length = line->Length();
    int x = margins_.left;
    int column = 0;
    auto fontOf = [&](int c) {
        const std::uint16_t word = line->WordAt(c);
        return GetPrintFont(PrintVariant(line->ByteAt(c), DecodeFont(word), DecodeTextColour(word),
                                         DecodeBackground(word)),
                            surface);
    };
    const int dpi = surface.DeviceCaps(DeviceCap::PixelsPerInchY);
    while (column < length) {
        const std::uint8_t byte = line->text[static_cast<std::size_t>(column)];
        const std::uint16_t word = line->words[static_cast<std::size_t>(column)];
        if (byte >= kTabCell) {
            if (byte == kTabCell) {
                x += PrintTabWidth(word, dpi);
            } else {
                if (!PrintObject(byte, word, surface, x, baseline)) {
                    return false;
                }
                x += ObjectPrintWidth(byte, word, surface);
            }
            ++column;
            continue;
        }
        const Font* font = fontOf(column);
        if (!font) {
            return false;
        }
        int width = 0;
        const std::string_view run = TakeRun(surface, font, *line, column, width);
        surface.SelectFont(font);
        surface.DrawRun({x, baseline}, run, BackgroundMode::Transparent);
        x += width;
    }
    return true;
}

} // namespace qvr
