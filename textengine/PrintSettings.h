#pragma once
// One print job's description, made by the Print command and read by the text view that prints:
// the printer, the margins, whether the notes follow the text, the title, and the stop flag the
// view sets when the job fails or the user cancels.

#include "platform/PrintDocument.h"
#include "platform/Surface.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qvr {

// The cancel window a job shows while it prints.
class PrintProgress {
public:
    virtual ~PrintProgress() = default;
    // Opens the window and keeps the main window and its children from taking input.
    virtual void Open() = 0;
    // "Page %i" in the window.
    virtual void ShowPage(int page) = 0;
    // Lets the main window take input again and closes the window.
    virtual void Close() = 0;
};

// The pages of a job, as numbered on paper (the notes' pages continue the text's numbers): every
// page, or those of the spans given.
struct PageSelection {
    struct Span {
        int first = 1;
        int last = 1;
    };
    std::vector<Span> spans; // none: every page

    bool Contains(int page) const {
        if (spans.empty()) {
            return true;
        }
        for (const Span& span : spans) {
            if (page >= span.first && page <= span.last) {
                return true;
            }
        }
        return false;
    }
    // The last page a span names; 0 when every page is asked for.
    int LastPage() const {
        int last = 0;
        for (const Span& span : spans) {
            last = span.last > last ? span.last : last;
        }
        return last;
    }
};

struct CPrintSettings {
    std::int16_t includeNotes = 1;
    double topMargin = 1.0; // inches
    double bottomMargin = 1.0;
    double leftMargin = 1.25;
    double rightMargin = 1.25;
    std::string title;
    PrintDocument* printer = nullptr; // borrowed for the job
    // The display font the print fonts are made from, at the printer's resolution.
    LogicalFont displayFont;
    PrintProgress* progress = nullptr; // borrowed; none shows nothing
    std::int16_t stop = 0;
    // What the Print dialog chose; the Print command prints every page once.
    PageSelection pages;
    int copies = 1;
    bool collate = true; // copies one after another, rather than each page so many times
};

} // namespace qvr
