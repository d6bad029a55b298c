#include "navigation/ui/NavigationServices.h"

#include "content/ChapterTree.h"

namespace qvr {

std::string BookChapterTreePath(const NavigationServices& services) {
    return services.content.ProgramDataPath(kChapterTreeFileName);
}

std::shared_ptr<const CRecordFileSet> OpenChapterTree(NavigationServices& services,
                                                      const std::string& path) {
    const bool book = path == BookChapterTreePath(services);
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

void ReportBookmarkNotStored(MessageBoxes& boxes) {
    boxes.Show(kBookmarkNotStored, "Bookmark", MessageIcon::Warning, MessageButtons::Ok, true);
}

} // namespace qvr
