#pragma once
// CTopicPrintout: a topic as printed pages. The text is framed by a title box at the top and
// the page number at the bottom; search hits print in italics and highlights underlined; with
// the notes included, note markers print as small raised numbers and the notes follow as pages
// of their own whose numbers continue the text's. The print fonts are the display font's made
// at the printer's resolution, and die with the printout.

#include "textengine/PrintFontSet.h"
#include "textengine/TextPrintout.h"
#include "textengine/TopicMarkup.h"

#include <array>
#include <string>
#include <vector>

namespace qvr {

class CTopicTextView;

class CTopicPrintout final : public CTextPrintout {
public:
    // view, environment and job are borrowed for the printout's life; job.printer must be set.
    CTopicPrintout(CTopicTextView& view, ViewEnvironment& environment, CPrintSettings& job);
    ~CTopicPrintout() override;

    // The title's lines in the box, once paginated.
    const std::vector<std::string>& TitleLines() const { return titleLines_; }

    ParsedObject ParseObject(std::string_view escape, int lineNumber, int column) override;
    const Font* GetPrintFont(int variant, Surface& surface) override;
    int ObjectPrintWidth(std::uint8_t byte, std::uint16_t word, Surface& surface) override;

protected:
    bool BeginPrint(Surface& surface) override;
    void EndPrint() override;
    int HeaderHeight(Surface& surface) override;
    int FooterHeight(Surface& surface) override;
    bool PrintHeader(Surface& surface) override;
    bool PrintFooter(Surface& surface, int page) override;
    int PrintVariant(std::uint8_t byte, int variant, int textColourFlags,
                     int backgroundFlags) const override;
    bool PrintObject(std::uint8_t byte, std::uint16_t word, Surface& surface, int x,
                     int y) override;
    void MarkLines(std::vector<LineRecord>& lines) override;
    bool PaginateAfterText() override;
    int PagesAfterText() const override { return static_cast<int>(notePages_.size()); }
    bool PrintPageAfterText(Surface& surface, int index) override;

private:
    // A line of the notes with its baseline on its page.
    struct NoteLine {
        std::string text;
        int baseline = 0;
    };
    struct NoteMeasures {
        std::array<int, 256> widths{};
        int lineHeight = 0;
    };
    static NoteMeasures MeasureNotes(Surface& surface, const Font* font);
    bool PrintsNoteNumbers() const;
    // The note's text as it prints: "(n)" and the text with its line breaks as blanks.
    std::vector<std::string> NoteLines(int number, int width, const std::array<int, 256>& widths);

    CTopicTextView& topic_;
    TopicMarkup markup_; // the printout's own: its section marks are the printed lines'
    CPrintFontSet fonts_;
    std::vector<std::string> titleLines_;
    std::vector<std::vector<NoteLine>> notePages_;
};

} // namespace qvr
