#pragma once
// One print job's description, made by the Print command and read by the text view that prints:
// the printer, the margins, whether the notes follow the text, the title, and the stop flag the
// view sets when the job fails or the user cancels.

#include "platform/PrintDocument.h"
#include "platform/Surface.h"

#include <cstdint>
#include <string>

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
};

} // namespace qvr
