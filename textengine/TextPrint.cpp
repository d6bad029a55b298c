// A view's print job: the printout made for the job (TextPrintout.h) puts the pages out; the
// view's own lines stay as they are meanwhile.

#include "platform/ScopedFlag.h"
#include "textengine/PrintSettings.h"
#include "textengine/TextPrintout.h"
#include "textengine/TextView.h"

#include <new>

namespace qvr {

std::unique_ptr<CTextPrintout> CTextView::MakePrintout(CPrintSettings& job) {
    if (!job.printer) {
        return nullptr;
    }
    try {
        return std::make_unique<CTextPrintout>(*this, environment_, job);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void CTextView::Print(CPrintSettings& job) {
    if (!job.printer) {
        job.stop = 1;
        return;
    }
    if (printing_) {
        return;
    }
    const ScopedFlag running(printing_);
    const std::unique_ptr<CTextPrintout> printout = MakePrintout(job);
    if (!printout || !printout->Print()) {
        job.stop = 1;
    }
}

int CTextView::PrintPageCount(CPrintSettings& job) {
    const std::unique_ptr<CTextPrintout> printout = MakePrintout(job);
    return printout && printout->Paginate() ? printout->PageCount() : 0;
}

} // namespace qvr
