// A topic view's print job: the cancel window around the topic's printout, and the failure
// message when the job did not finish.

#include "textengine/PrintSettings.h"
#include "textengine/TopicPrintout.h"
#include "textengine/TopicTextView.h"

#include <new>

namespace qvr {

namespace {

constexpr std::string_view kPrintFailed = "Unable to print because of either User Cancel,\rLow-"
                                          "Memory, Low-Resources or File I/O error(s).";

} // namespace

std::unique_ptr<CTextPrintout> CTopicTextView::MakePrintout(CPrintSettings& job) {
    // The CTopicPrintout constructor dereferences job.printer, so a job without one has to be
    // turned away first. Callers get the same null when memory runs out.
    if (!job.printer) {
        return nullptr;
    }
    try {
        return std::make_unique<CTopicPrintout>(*this, Environment(), job);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void CTopicTextView::Print(CPrintSettings& job) {
    if (!job.printer || Printing()) {
        return;
    }
    // Opened only after the guard above, so a call refused because a print is already running
    // leaves no second cancel window; it is closed again before the failure message appears.
    if (job.progress) {
        job.progress->Open();
    }
    CTextView::Print(job);
    if (job.progress) {
        job.progress->Close();
    }
    if (job.stop != 0) {
        Environment().Messages().Show(kPrintFailed, "Print Error", MessageIcon::Error,
                                      MessageButtons::Ok, true);
    }
}

// A note that does not load gives an empty string, which NoteLines treats like an empty note and
// leaves out of the printout.
std::string CTopicTextView::NoteText(int number) {
    StoredNote note = Records().ReadNote(number);
    return note.status == RecordStatus::Loaded ? std::move(note.text) : std::string();
}

} // namespace qvr
