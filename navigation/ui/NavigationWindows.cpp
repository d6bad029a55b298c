#include "navigation/ui/NavigationWindows.h"

#include "navigation/ui/NavigationFrames.h"
#include "navigation/ui/ReadingCommands.h"
#include "personal/ui/ListDialogForms.h"
#include "search/SearchHits.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/ProgramRun.h"

#include <QMdiArea>

namespace qvr {

CNavigationWindows::CNavigationWindows(ProgramRun& run)
    : QObject(run.Frame()->MdiArea()), run_(run), frame_(*run.Frame()),
      services_(run.Content(), run.Personal(), run.Settings(), run.Files(), run.System(),
                run.Controls(), run.Boxes(), run.Texts()) {
    setObjectName("navigationWindows");
    CMainFrame* frame = &frame_;
    services_.picturesOn = [&run] { return run.App().PictureFlag(); };
    services_.mainClientSize = [frame]() -> std::optional<Size> {
        const QSize size = frame->MdiArea()->viewport()->size();
        return Size{size.width(), size.height()};
    };
    services_.postOpenTopic = [frame](std::unique_ptr<CTopicRequest> request, int section) {
        frame->PostOpenTopic(std::move(request), section);
    };
    services_.postCommand = [frame](CommandId id) {
        QMetaObject::invokeMethod(
            frame, [frame, id] { (void)frame->RouteCommand(id); }, Qt::QueuedConnection);
    };
    // Queued on the frame, so a change seen while the frame goes away updates nothing, and a
    // burst of changes updates once.
    auto pending = std::make_shared<bool>(false);
    services_.commandsChanged = [frame, pending] {
        if (*pending) {
            return;
        }
        *pending = true;
        QMetaObject::invokeMethod(
            frame,
            [frame, pending] {
                *pending = false;
                frame->UpdateCommandStates();
            },
            Qt::QueuedConnection);
    };
    services_.tellMainWindow = [frame](MessageId message) {
        (void)frame->HandleMessage(message, 0, 0);
    };
    services_.bookCheck = &run.BookCheck();
    services_.printTopic = [&run](CTopicTextView& view, const std::string& title) {
        run.PrintTopic(view, title);
    };
    run.ProgramTexts().SetMainWindowSink([frame](MessageId message, WParam w, LParam l) {
        (void)frame->HandleMessage(message, w, l);
    });

    CDesktop& desktop = run.Desktop();
    QMdiArea& area = *frame_.MdiArea();
    desktop.Makers().Set(kDocTopicList, [this, &desktop, &area](const WindowMakeArgs&) {
        return std::make_unique<CTopicListFrame>(desktop, area, services_, placer_);
    });
    for (const DocType type : {kDocTopic, kDocTopicHello, kDocTopicExtra}) {
        desktop.Makers().Set(type, [this, &desktop, &area](const WindowMakeArgs& args) {
            return std::make_unique<CFullTopicFrame>(desktop, area, services_, args);
        });
    }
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
    CDesktop& desktop = run_.Desktop();
    for (const DocType type : {kDocTopicList, kDocTopic, kDocTopicHello, kDocTopicExtra}) {
        desktop.Makers().Remove(type);
    }
    run_.ProgramTexts().SetMainWindowSink({});
}

CNavigationWindows* CNavigationWindows::Of(ProgramRun& run) {
    if (!run.Frame()) {
        return nullptr;
    }
    return run.Frame()->MdiArea()->findChild<CNavigationWindows*>("navigationWindows",
                                                                  Qt::FindDirectChildrenOnly);
}

CTopicListFrame* CNavigationWindows::OpenList(std::unique_ptr<CTopicListFrame> frame) {
    CTopicListFrame* made = frame.get();
    if (!run_.Desktop().OpenWindow(std::move(frame), 0, CDesktop::OpenFailure::LowMemoryOrFile)) {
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
        std::make_unique<CTopicListFrame>(run_.Desktop(), *frame_.MdiArea(), services_, placer_));
}

CTopicListFrame* CNavigationWindows::OpenResultList(const CSearchHits& hits, std::string query,
                                                    bool wholeWord) {
    const auto tree = OpenChapterTree(services_, BookChapterTreePath(services_));
    if (!tree) {
        run_.Desktop().ShowLowMemoryOrFileWindow();
        return nullptr;
    }
    TopicListSpec spec =
        SearchResultList(static_cast<std::uint32_t>(std::max(0, tree->RecordCount())), hits,
                         std::move(query), wholeWord);
    return OpenList(std::make_unique<CTopicListFrame>(run_.Desktop(), *frame_.MdiArea(), services_,
                                                      placer_, std::move(spec)));
}

void CNavigationWindows::GoTo(const GotoTarget& target) {
    auto request = std::make_unique<CTopicRequest>();
    request->topicKey = static_cast<std::int32_t>(target.topicKey);
    request->title = TopicTitleOf(target.title);
    frame_.PostOpenTopic(std::move(request), target.section);
}

namespace {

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
    RunListDialog(run_.Desktop(), frame_, dialog, [&] {
        bool changed = false;
        const auto target = dialog.Finish(changed);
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
    RunListDialog(run_.Desktop(), frame_, dialog, [&] {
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
    RunListDialog(run_.Desktop(), frame_, dialog, [&] {
        const auto target = dialog.Finish();
        if (target) {
            GoTo(*target);
        }
        return target.has_value();
    });
}

void InstallNavigationWindows(ProgramRun& run) {
    if (run.Frame() && !CNavigationWindows::Of(run)) {
        new CNavigationWindows(run); // a child of the frame's MDI area
    }
    InstallReadingCommands(run);
}

} // namespace qvr
