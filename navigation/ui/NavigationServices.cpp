/*
 * Keeps one chapter tree shared among the lists that read the book's, and has the frame look at
 * its commands again after keys, clicks and focus changes in watched widgets.
 */
#include "navigation/ui/NavigationServices.h"

#include "content/ChapterTree.h"

#include <QEvent>

namespace qvr {

std::string BookChapterTreePath(const NavigationServices& services) {
    return services.content.ProgramDataPath(kChapterTreeFileName);
}

std::shared_ptr<const CRecordFileSet> OpenChapterTree(NavigationServices& services,
                                                      const std::string& path) {
    const bool book = path == BookChapterTreePath(services);
    // bookTree is a weak pointer, so the set lives only as long as a caller holds it; after that
    // the next call reads the file again. Another path gets its own set each time.
    if (auto known = services.bookTree.lock(); known && book) {
        return known;
    }
    std::shared_ptr<CRecordFileSet> set = CRecordFileSet::Create(services.files, services.system);
    if (!set || !set->AddFile(path, kChapterTreeEntrySize)) {
        return nullptr;
    }
    if (book) {
        services.bookTree = set;
    }
    return set;
}

void CommandStateWatcher::Watch(QWidget* widget) {
    if (widget) {
        widget->installEventFilter(this);
    }
}

bool CommandStateWatcher::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        services_.frame->CommandsChanged();
        break;
    default:
        break;
    }
    // The base call returns false, so the watched widget still receives the event.
    return QObject::eventFilter(watched, event);
}

void ReportBookmarkNotStored(MessageBoxes& boxes) {
    boxes.Show(kBookmarkNotStored, "Bookmark", MessageIcon::Warning, MessageButtons::Ok, true);
}

} // namespace qvr
