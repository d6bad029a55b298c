#pragma once
// A printer as a print job sees it: documents made of pages drawn on the printer's surface, and
// the question, asked between lines and pages, whether the job is to stop. A platform gives one
// per job; tests use a recording fake.

#include "platform/Surface.h"

#include <string_view>

namespace qvr {

class PrintDocument {
public:
    virtual ~PrintDocument() = default;

    // The printer's drawing surface. It measures (fonts, resolution, page size) from the start;
    // what is drawn on it reaches the printer only between StartPage and EndPage.
    virtual Surface& PageSurface() = 0;

    // Each returns false when the printer refused or failed; the job then stops.
    virtual bool StartDocument(std::string_view name) = 0;
    virtual bool StartPage() = 0;
    virtual bool EndPage() = 0;
    virtual bool EndDocument() = 0;

    // Lets the program handle pending input (the cancel window works through this) and answers
    // true when the job is to stop: the user cancelled or the printer reported an error.
    virtual bool AbortRequested() = 0;
};

} // namespace qvr
