// A view's text on printed pages: the print layout at the printer's width in the printout's own
// lines, pages each filled from its own lines, and the job's selection of pages and copies put
// out as documents.

#include "textengine/TextPrintout.h"

#include "textengine/PrintSettings.h"
#include "textengine/TextLayoutPass.h"

#include <cmath>
#include <new>

namespace qvr {

namespace {

// Puts the surface's font back however a job ends.
class KeepFont {
public:
    // Selecting null hands back the current font, which is selected again at once, so making a
    // KeepFont leaves the surface as it was.
    explicit KeepFont(Surface& surface) : surface_(surface), font_(surface.SelectFont(nullptr)) {
        surface_.SelectFont(font_);
    }
    ~KeepFont() { surface_.SelectFont(font_); }
    KeepFont(const KeepFont&) = delete;
    KeepFont& operator=(const KeepFont&) = delete;

private:
    Surface& surface_;
    const Font* font_;
};

} // namespace

CTextPrintout::CTextPrintout(CTextView& view, ViewEnvironment& environment, CPrintSettings& job)
    : view_(view), environment_(environment), job_(job) {}

CTextPrintout::~CTextPrintout() {
    if (begun_) {
        EndPrint();
    }
}

Surface& CTextPrintout::PageSurface() const {
    return job_.printer->PageSurface();
}

std::uint16_t CTextPrintout::EncodeBackground(int value) const {
    return view_.EncodeBackground(value);
}
std::uint16_t CTextPrintout::EncodeTextColour(int value) const {
    return view_.EncodeTextColour(value);
}
int CTextPrintout::DecodeBackground(std::uint16_t word) const {
    return view_.DecodeBackground(word);
}
int CTextPrintout::DecodeTextColour(std::uint16_t word) const {
    return view_.DecodeTextColour(word);
}
ParsedObject CTextPrintout::ParseObject(std::string_view escape, int lineNumber, int column) {
    return view_.ParseObject(escape, lineNumber, column);
}
// Code that asks the printout for a display font gets the print font too, so an override of
// GetPrintFont serves both.
const Font* CTextPrintout::GetFont(int variant, Surface& surface) {
    return GetPrintFont(variant, surface);
}
const Font* CTextPrintout::GetPrintFont(int, Surface& surface) {
    return environment_.MainWindowFont(surface);
}
// PrintLineAt moves on by this width after PrintObject has drawn, so a printout that draws objects
// overrides the two together. The defaults draw nothing and take no room.
int CTextPrintout::ObjectPrintWidth(std::uint8_t, std::uint16_t, Surface&) {
    return 0;
}

bool CTextPrintout::BeginPrint(Surface&) {
    return true;
}
// Paginate adds the header's and the footer's heights to the margins, so whatever PrintHeader or
// PrintFooter draws needs its room reported here.
int CTextPrintout::HeaderHeight(Surface&) {
    return 0;
}
int CTextPrintout::FooterHeight(Surface&) {
    return 0;
}
bool CTextPrintout::PrintHeader(Surface&) {
    return true;
}
bool CTextPrintout::PrintFooter(Surface&, int) {
    return true;
}
int CTextPrintout::PrintVariant(std::uint8_t, int variant, int, int) const {
    return variant;
}
bool CTextPrintout::PrintObject(std::uint8_t, std::uint16_t, Surface&, int, int) {
    return true;
}
void CTextPrintout::MarkLines(std::vector<LineRecord>&) {}
bool CTextPrintout::PrintPageAfterText(Surface&, int) {
    return true;
}

// A finished pagination is kept and later calls return at once. After a failure the next call
// tries again, without a second BeginPrint if the first one succeeded.
bool CTextPrintout::Paginate() {
    if (paginated_) {
        return true;
    }
    Surface& surface = PageSurface();
    const KeepFont keep(surface);
    if (!begun_) {
        if (!BeginPrint(surface)) {
            return false;
        }
        begun_ = true;
    }
    const int dpiX = surface.DeviceCaps(DeviceCap::PixelsPerInchX);
    const int dpiY = surface.DeviceCaps(DeviceCap::PixelsPerInchY);
    // BeginPrint has to come first, as it prepares what the header is measured from. At 600 dots
    // per inch a margin of 0.5 inch is 300 units, and a header of 120 makes the top margin 420.
    margins_.top = PrinterUnits(dpiY, job_.topMargin) + HeaderHeight(surface);
    margins_.bottom = PrinterUnits(dpiY, job_.bottomMargin) + FooterHeight(surface);
    margins_.left = PrinterUnits(dpiX, job_.leftMargin);
    margins_.right = PrinterUnits(dpiX, job_.rightMargin);
    const int width = surface.DeviceCaps(DeviceCap::PageWidth) - margins_.left - margins_.right;
    if (!LayOut(width, surface)) {
        return false;
    }
    // Marking comes before the cut because pages hold line indexes and are filled by line heights;
    // a change to either afterwards would leave the pages wrong.
    MarkLines(lines_);
    CutPages(surface.DeviceCaps(DeviceCap::PageHeight));
    // The following pages come last because they are numbered on from the text's page count.
    paginated_ = PaginateAfterText();
    return paginated_;
}

bool CTextPrintout::LayOut(int width, Surface& surface) {
    const std::string_view raw = view_.TerminatedText();
    // Wide margins can leave a width that is too small or even negative, and both are refused
    // here.
    if (raw.empty() || width < CTextView::kMinLayoutWidth) {
        return false;
    }
    // Free memory is read once: the pass either has room for its lines or makes none.
    if (environment_.FreeMemory() < CTextView::kLineMemoryFloor) {
        return false;
    }
    try {
        // The printout itself is the pass's source, which joins the view's markup to the printer's
        // fonts.
        CLayoutPass pass(*this, PrintPageLayout(), surface, widths_, width);
        return pass.Run(raw, lines_, spare_) && !lines_.empty();
    } catch (const std::bad_alloc&) {
        // The pass may have stopped halfway through a line, so no partial layout is kept.
        lines_.clear();
        spare_.clear();
        return false;
    }
}

// Each page takes lines from its first until the next would pass the bottom margin, and at
// least one, so a page of tall lines never runs past the margin and a line taller than the page
// cannot stall the job.
void CTextPrintout::CutPages(int pageHeight) {
    pages_.clear();
    // With a page height of 1000 and margins of 100, bottom is 900. Lines of 300 end at 400 and
    // 700, and the third would end at 1000, so each page takes two.
    const int bottom = pageHeight - margins_.bottom;
    const int count = static_cast<int>(lines_.size());
    int line = 0;
    while (line < count) {
        Page page{line, line};
        int y = margins_.top;
        for (; line < count; ++line) {
            const int height = lines_[static_cast<std::size_t>(line)].height;
            if (line > page.firstLine && y + height > bottom) {
                break;
            }
            y += height;
        }
        // line is now the first one not placed; it ends this page and starts the next, so no line
        // is skipped or printed twice.
        page.endLine = line;
        pages_.push_back(page);
    }
}

bool CTextPrintout::Print() {
    if (!Paginate()) {
        return false;
    }
    const KeepFont keep(PageSurface());
    // Collated copies repeat the whole job; otherwise each page comes so many times in a row.
    const int sets = job_.collate ? std::max(1, job_.copies) : 1;
    // Three copies of pages 1 and 2 come out as 1 2 1 2 1 2 when collated and as 1 1 1 2 2 2
    // otherwise. A copy count below 1 prints once.
    const int each = job_.collate ? 1 : std::max(1, job_.copies);
    for (int set = 0; set < sets; ++set) {
        // Each call starts a document of its own, so every collated set is a separate one.
        if (!PutOutDocument(TextPageCount(), 0, each, [this](int i) { return PrintTextPage(i); })) {
            return false;
        }
        if (PagesAfterText() > 0 &&
            !PutOutDocument(PagesAfterText(), TextPageCount(), each,
                            [this](int i) { return PrintPageAfterText(PageSurface(), i); })) {
            return false;
        }
    }
    return true;
}

// A started page is ended exactly once: by OpenPage if it fails, here if the body fails, and
// otherwise by ClosePage.
template <typename PrintBody> bool CTextPrintout::PutOutPage(int number, PrintBody printBody) {
    if (!OpenPage(number)) {
        return false;
    }
    if (!printBody()) {
        job_.printer->EndPage();
        return false;
    }
    return ClosePage(number);
}

template <typename PrintOne>
bool CTextPrintout::PutOutDocument(int count, int numberBefore, int copies, PrintOne printOne) {
    // Looking for a selected page first avoids starting an empty document, and finding none is a
    // success. With 5 text pages and only page 7 selected, the text is passed over and the second
    // page after it prints.
    bool any = false;
    for (int i = 0; i < count && !any; ++i) {
        any = job_.pages.Contains(numberBefore + i + 1);
    }
    if (!any) {
        return true;
    }
    PrintDocument& printer = *job_.printer;
    if (!printer.StartDocument(kPrintDocumentName)) {
        printer.EndDocument();
        return false;
    }
    PageSurface().SelectFont(GetPrintFont(0, PageSurface()));
    for (int i = 0; i < count; ++i) {
        const int number = numberBefore + i + 1;
        // Pages outside the selection get no copies. number counts from 1 across the whole job,
        // while printOne takes i, which counts from 0 within this document.
        for (int copy = 0; copy < copies && job_.pages.Contains(number); ++copy) {
            if (!PutOutPage(number, [&] { return printOne(i); })) {
                printer.EndDocument();
                return false;
            }
        }
    }
    return printer.EndDocument();
}

bool CTextPrintout::OpenPage(int page) {
    PrintDocument& printer = *job_.printer;
    Surface& surface = PageSurface();
    if (job_.progress) {
        job_.progress->ShowPage(page);
    }
    if (!printer.StartPage()) {
        return false;
    }
    // The lines of the page before may have left another font selected, so each header starts from
    // variant 0 again.
    surface.SelectFont(GetPrintFont(0, surface));
    // The page is already started here, so it is ended before returning; the caller does not do
    // it.
    if (printer.AbortRequested() || !PrintHeader(surface)) {
        printer.EndPage();
        return false;
    }
    return true;
}

bool CTextPrintout::ClosePage(int page) {
    PrintDocument& printer = *job_.printer;
    // A cancel skips the footer, but the page is ended whatever the footer's result.
    const bool footer = !printer.AbortRequested() && PrintFooter(PageSurface(), page);
    const bool ended = printer.EndPage();
    return footer && ended;
}

bool CTextPrintout::PrintTextPage(int index) {
    const Page& page = pages_[static_cast<std::size_t>(index)];
    int y = margins_.top;
    for (int n = page.firstLine; n < page.endLine; ++n) {
        const LineRecord& line = lines_[static_cast<std::size_t>(n)];
        // Asking before each line lets a cancel take effect in the middle of a page. The baseline
        // is the bottom of the line's box: a line of 40 at y 100 is drawn at 140.
        if (job_.printer->AbortRequested() || !PrintLineAt(PageSurface(), line, y + line.height)) {
            return false;
        }
        y += line.height;
    }
    return true;
}

// The line with its baseline at baseline: runs of one attribute word in the print font their
// variant maps to, objects as they print; no colours, so a selection prints as plain text.
bool CTextPrintout::PrintLineAt(Surface& surface, const LineRecord& line, int baseline) {
    const int length = line.Length();
    const int dpi = surface.DeviceCaps(DeviceCap::PixelsPerInchY);
    int x = margins_.left;
    int column = 0;
    while (column < length) {
        const std::uint8_t byte = line.text[static_cast<std::size_t>(column)];
        const std::uint16_t word = line.words[static_cast<std::size_t>(column)];
        if (byte >= kTabCell) {
            if (byte == kTabCell) {
                // The word holds the tab's cells: 3 cells at 600 dots per inch take 24 * 600 / 96
                // = 150 units.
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
        // The run's first byte and attribute word choose the font for the whole run.
        const int variant =
            PrintVariant(byte, DecodeFont(word), DecodeTextColour(word), DecodeBackground(word));
        const Font* font = GetPrintFont(variant, surface);
        // Without a font the run can be neither measured nor drawn, so the line fails and the job
        // stops with it.
        if (!font) {
            return false;
        }
        int width = 0;
        const std::string_view run = TakeRun(widths_, surface, font, line, column, width);
        surface.SelectFont(font);
        surface.DrawRun({x, baseline}, run, BackgroundMode::Transparent);
        x += width;
    }
    return true;
}

} // namespace qvr
