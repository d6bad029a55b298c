/*
 * Connects the topic list and topic windows to the desktop and the personal lists to the frame's
 * commands. The constructor registers a maker for each document type and the destructor takes them
 * out again. Lists opened from here pass through OpenList, which hands the frame to the desktop
 * and sets the focus. The three dialogs share RunListDialog, and a topic chosen in one is posted
 * to the frame through GoTo.
 */
#include "navigation/ui/NavigationWindows.h"

#include "navigation/ui/NavigationFrames.h"
#include "navigation/ui/ReadingCommands.h"
#include "personal/ui/ListDialogForms.h"
#include "search/SearchHits.h"
#include "shell/ui/MainFrame.h"

#include <QMdiArea>

namespace qvr {

CNavigationWindows::CNavigationWindows(CMainFrame& frame, CDesktop& desktop,
                                       const NavigationServices& services)
    : QObject(frame.MdiArea()), desktop_(desktop), frame_(frame), services_(services) {
    // Of() finds this object by this name among the direct children of the MDI area, so the name
    // and the parent given above must both stay in step with it.
    setObjectName("navigationWindows");
    QMdiArea& area = *frame_.MdiArea();
    // The makers capture this and use services_ and placer_ when a window is made, so they must
    // not stay in the table after this object is gone.
    desktop.Makers().Set(kDocTopicList, [this, &desktop, &area](const WindowMakeArgs&) {
        return std::make_unique<CTopicListFrame>(desktop, area, services_, placer_);
    });
    for (const DocType type : {kDocTopic, kDocTopicHello, kDocTopicExtra}) {
        desktop.Makers().Set(type, [this, &desktop, &area](const WindowMakeArgs& args) {
            return std::make_unique<CFullTopicFrame>(desktop, area, services_, args);
        });
    }
    // The first function decides whether the command is enabled, the second runs it. The list is
    // fetched anew each time, and a missing list counts as an empty one.
    frame_.SetListCommand(cmd::kListOfBookmarks, {[this] {
                                                      const CBookmarkList* list =
                                                          services_.personal.Bookmarks();
                                                      return list != nullptr && list->Count() > 0;
                                                  },
                                                  [this] { ShowBookmarkList(); }});
    frame_.SetListCommand(cmd::kListOfNotes, {[this] {
                                                  const CNoteTopicList* list =
                                                      services_.personal.Notes();
                                                  return list != nullptr && list->Count() > 0;
                                              },
                                              [this] { ShowNoteList(); }});
    frame_.SetListCommand(cmd::kTopicHistory, {[this] {
                                                   const CTopicHistory* list =
                                                       services_.personal.History();
                                                   return list != nullptr && list->Count() > 0;
                                               },
                                               [this] { ShowHistory(); }});
}

CNavigationWindows::~CNavigationWindows() {
    for (const DocType type : {kDocTopicList, kDocTopic, kDocTopicHello, kDocTopicExtra}) {
        desktop_.Makers().Remove(type);
    }
}

CNavigationWindows* CNavigationWindows::Of(CMainFrame* frame) {
    if (!frame) {
        return nullptr;
    }
    return frame->MdiArea()->findChild<CNavigationWindows*>("navigationWindows",
                                                            Qt::FindDirectChildrenOnly);
}

CTopicListFrame* CNavigationWindows::OpenList(std::unique_ptr<CTopicListFrame> frame) {
    // Taken before the move, since frame is empty afterwards. The pointer is used only once
    // OpenWindow has succeeded.
    CTopicListFrame* made = frame.get();
    if (!desktop_.OpenWindow(std::move(frame), 0, CDesktop::OpenFailure::LowMemoryOrFile)) {
        return nullptr;
    }
    // The Search command's list starts in its list, a new list of topics in its Find box.
    if (made->Panes()->FindBox()) {
        made->Panes()->FocusFind();
    } else {
        made->Panes()->FocusList();
    }
    frame_.UpdateCommandStates();
    return made;
}

CTopicListFrame* CNavigationWindows::OpenTopicList() {
    return OpenList(
        std::make_unique<CTopicListFrame>(desktop_, *frame_.MdiArea(), services_, placer_));
}

CTopicListFrame* CNavigationWindows::OpenResultList(const CSearchHits& hits, std::string query,
                                                    bool wholeWord) {
    // The tree is held until the function returns, so a further OpenChapterTree call for the book
    // on services_ in that time gets this set instead of reading the file again.
    const auto tree = OpenChapterTree(services_, BookChapterTreePath(services_));
    if (!tree) {
        desktop_.ShowLowMemoryOrFileWindow();
        return nullptr;
    }
    // A negative record count is raised to 0 before the cast; -1 would otherwise become 4294967295
    // records.
    TopicListSpec spec =
        SearchResultList(static_cast<std::uint32_t>(std::max(0, tree->RecordCount())), hits,
                         std::move(query), wholeWord);
    return OpenList(std::make_unique<CTopicListFrame>(desktop_, *frame_.MdiArea(), services_,
                                                      placer_, std::move(spec)));
}

void CNavigationWindows::GoTo(const GotoTarget& target) {
    auto request = std::make_unique<CTopicRequest>();
    request->topicKey = static_cast<std::int32_t>(target.topicKey);
    request->title = TopicTitleOf(target.title);
    frame_.PostOpenTopic(std::move(request), target.section);
}

namespace {

// Runs a list dialog between the desktop's modal calls. finish runs after the dialog has closed
// and returns true when it has posted a topic to open; AfterModal is then left out, and called
// only when nothing was chosen.
template <class Dialog, class Run>
void RunListDialog(CDesktop& desktop, CMainFrame& frame, Dialog& dialog, Run finish) {
    desktop.BeforeModal();
    dialog.CentreOnFrame(frame.frameGeometry());
    dialog.exec();
    if (!finish()) {
        desktop.AfterModal();
    }
}

} // namespace

void CNavigationWindows::ShowBookmarkList() {
    CBookmarkList* list = services_.personal.Bookmarks();
    if (!list) {
        return;
    }
    CBookmarkDlg dialog(*list, &frame_);
    RunListDialog(desktop_, frame_, dialog, [&] {
        bool changed = false;
        const auto target = dialog.Finish(changed);
        // Reported whether or not a topic was chosen, and before GoTo, so a user who only edits
        // the list and closes it still has the change announced.
        if (changed) {
            (void)frame_.HandleMessage(WM_QVR_BOOKMARKSCHANGED, 0, 0);
        }
        if (target) {
            GoTo(*target);
        }
        return target.has_value();
    });
}

void CNavigationWindows::ShowNoteList() {
    CNoteTopicList* list = services_.personal.Notes();
    if (!list) {
        return;
    }
    CNoteListDlg dialog(*list, &frame_);
    RunListDialog(desktop_, frame_, dialog, [&] {
        const auto target = dialog.Finish();
        if (target) {
            GoTo(*target);
        }
        return target.has_value();
    });
}

void CNavigationWindows::ShowHistory() {
    CTopicHistory* history = services_.personal.History();
    if (!history) {
        return;
    }
    CHistoryDlg dialog(*history, &frame_);
    RunListDialog(desktop_, frame_, dialog, [&] {
        const auto target = dialog.Finish();
        if (target) {
            GoTo(*target);
        }
        return target.has_value();
    });
}

} // namespace qvr
