/*
 * Checks for changed book files when asked and whenever the event loop is about to wait, then
 * queues one message that ends in closing the frame.
 */
#include "shell/ui/BookChangeWatch.h"

#include "platform/posix/BookFaultGuard.h"
#include "shell/StringTable.h"
#include "shell/ui/TermSignal.h"

#include <QAbstractEventDispatcher>
#include <QTimer>

namespace qvr {

CBookChangeWatch::CBookChangeWatch(const CContentSet& content, MessageBoxes& boxes, QWidget& frame)
    : content_(content), boxes_(boxes), frame_(&frame) {
    if (auto* dispatcher = QAbstractEventDispatcher::instance()) {
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                &CBookChangeWatch::AfterBookRead);
    }
}

void CBookChangeWatch::AfterBookRead() {
    if (!noticed_ && BookFaultSeen()) {
        Notice();
    }
}

void CBookChangeWatch::CheckFilesUnchanged() {
    if (!noticed_ && (BookFaultSeen() || content_.FilesChanged())) {
        Notice();
    }
}

void CBookChangeWatch::Notice() {
    // Set before the message is queued, so further checks made until it appears do not queue a
    // second one.
    noticed_ = true;
    // Told from the event loop: the reader that noticed may be a window being made.
    QTimer::singleShot(0, this, &CBookChangeWatch::TellAndClose);
}

void CBookChangeWatch::TellAndClose() {
    boxes_.Show(strings::kBookFilesChanged, strings::kProgramTitle, MessageIcon::Warning,
                MessageButtons::Ok, true);
    // The frame may have been destroyed while the message was open; the QPointer is then null.
    if (frame_) {
        CloseFromOuterLoop(*frame_);
    }
}

} // namespace qvr
