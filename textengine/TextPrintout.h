#pragma once
// CTextPrintout: a view's text as printed pages, for one print job or one preview. It lays the
// text out at the printer's width in lines of its own, cuts them into pages, and puts out the
// pages the job asks for (all, or a selection, in as many copies as asked). The view lends its
// text and markup and keeps its own lines: its window paints, scrolls and resizes as usual while
// pages print.
//
// A derived printout gives what a kind of view prints around and after its text: the steps
// below, whose defaults print the bare text (CTopicPrintout: the title box, page numbers, styles
// for hits and highlights, note numbers and the notes' pages).

#include "platform/Surface.h"
#include "textengine/LayoutSource.h"
#include "textengine/LineRecord.h"
#include "textengine/TextView.h"
#include "textengine/WidthCache.h"

#include <cmath>
#include <string_view>
#include <vector>

namespace qvr {

struct CPrintSettings;

// The name of every document a printout starts.
inline constexpr std::string_view kPrintDocumentName = "Drug Information";

// A length in inches on a device of dotsPerInch, in its units.
inline int PrinterUnits(int dotsPerInch, double inches) {
    return static_cast<int>(std::lround(dotsPerInch * inches));
}

class CTextPrintout : public LayoutSource {
public:
    // view, environment and job are borrowed for the printout's life; job.printer must be set.
    CTextPrintout(CTextView& view, ViewEnvironment& environment, CPrintSettings& job);
    ~CTextPrintout() override;
    CTextPrintout(const CTextPrintout&) = delete;
    CTextPrintout& operator=(const CTextPrintout&) = delete;

    // Lays the text out for the printer's pages and cuts them; false when it cannot be laid out
    // (no printer fonts, too little memory, no room between the margins).
    bool Paginate();
    // After Paginate: the pages of the text, and of the text with the pages that follow it.
    int TextPageCount() const { return static_cast<int>(pages_.size()); }
    int PageCount() const { return TextPageCount() + PagesAfterText(); }
    // Puts out the job's pages, paginating first: the text's pages as one document and those
    // after it as a second. False when a page, a line or the printer failed or the user
    // cancelled; the remaining pages are not put out.
    bool Print();

    // The printed lines (for tests); empty before Paginate.
    const std::vector<LineRecord>& Lines() const { return lines_; }

    // What the layout pass reads: the view's markup with the printout's fonts.
    bool IsBreakChar(std::uint8_t byte) const override { return view_.IsBreakChar(byte); }
    std::uint16_t EncodeFont(int variant) const override { return view_.EncodeFont(variant); }
    std::uint16_t EncodeBackground(int value) const override;
    std::uint16_t EncodeTextColour(int value) const override;
    int DecodeFont(std::uint16_t word) const override { return view_.DecodeFont(word); }
    int DecodeBackground(std::uint16_t word) const override;
    int DecodeTextColour(std::uint16_t word) const override;
    ParsedObject ParseObject(std::string_view escape, int lineNumber, int column) override;
    const Font* GetFont(int variant, Surface& surface) override;
    // The font variant prints in: by default the main window's.
    const Font* GetPrintFont(int variant, Surface& surface) override;
    int ObjectPrintWidth(std::uint8_t byte, std::uint16_t word, Surface& surface) override;

protected:
    CTextView& View() const { return view_; }
    ViewEnvironment& Environment() const { return environment_; }
    CPrintSettings& Job() const { return job_; }
    Surface& PageSurface() const;
    // The page's margins in device units, the header's and the footer's room included; set by
    // Paginate.
    const Margins& PageMargins() const { return margins_; }
    // Tells the cancel window which page prints now, checks for a cancel and starts the page
    // with its header; false when any of these failed (a page that was started is then ended).
    bool OpenPage(int page);
    // The page's footer, then the page's end; false when either failed.
    bool ClosePage(int page);

    // Before the layout: what the header needs (a title's lines); false on failure.
    virtual bool BeginPrint(Surface& surface);
    virtual void EndPrint() {}
    virtual int HeaderHeight(Surface& surface);
    virtual int FooterHeight(Surface& surface);
    virtual bool PrintHeader(Surface& surface);
    virtual bool PrintFooter(Surface& surface, int page);
    // The font variant a character prints in, given its variant and flags.
    virtual int PrintVariant(std::uint8_t byte, int variant, int textColourFlags,
                             int backgroundFlags) const;
    // Draws an object at x with y the line's baseline; true when drawn or nothing to draw.
    virtual bool PrintObject(std::uint8_t byte, std::uint16_t word, Surface& surface, int x, int y);
    // Marks the laid-out lines as the view marks its own (highlights, hits, note markers).
    virtual void MarkLines(std::vector<LineRecord>& lines);
    // The pages after the text's: cut once the text's are, then each put out in its turn
    // between OpenPage and ClosePage, numbered on from the text's.
    virtual bool PaginateAfterText() { return true; }
    virtual int PagesAfterText() const { return 0; }
    virtual bool PrintPageAfterText(Surface& surface, int index);

private:
    struct Page {
        int firstLine = 0;
        int endLine = 0; // one past the last
    };
    bool LayOut(int width, Surface& surface);
    void CutPages(int pageHeight);
    // The document of pages [first, first + count) numbered from numberBefore + 1, those the
    // job selects, each copies times.
    template <typename PrintOne>
    bool PutOutDocument(int count, int numberBefore, int copies, PrintOne printOne);
    // The page numbered number between its header and its footer, its body drawn by printBody;
    // false when any part failed (the page is ended all the same).
    template <typename PrintBody> bool PutOutPage(int number, PrintBody printBody);
    bool PrintTextPage(int index);
    bool PrintLineAt(Surface& surface, const LineRecord& line, int baseline);

    CTextView& view_;               // lends its text and markup
    ViewEnvironment& environment_;  // the view's
    CPrintSettings& job_;           // the job being printed or previewed
    std::vector<LineRecord> lines_; // the text laid out for the printer
    std::vector<LineRecord> spare_;
    CWidthCache widths_; // of the printer's fonts, which die with the printout
    Margins margins_;
    std::vector<Page> pages_;
    bool paginated_ = false;
    bool begun_ = false; // BeginPrint ran and EndPrint is owed
};

} // namespace qvr
