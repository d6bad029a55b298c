#include "navigation/ui/NavigationWindows.h"

#include "navigation/ui/NavigationFrames.h"
#include "navigation/ui/NavigationServices.h"
#include "navigation/ui/TreeView.h"
#include "personal/ui/ListDialogForms.h"
#include "platform/qt/QtConversions.h"
#include "search/SearchHits.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <memory>

namespace qvr {

CNavigationWindows::CNavigationWindows(NavigationServices& services, QMdiArea& area,
                                       QWidget* mainWindow)
    : QObject(&area), services_(services), area_(area), mainWindow_(mainWindow) {}

CNavigationWindows::~CNavigationWindows() = default;

void CNavigationWindows::Failed(std::string_view text, std::string_view caption) {
    services_.boxes.Show(text, caption, MessageIcon::Error, MessageButtons::Ok, true);
}

CTopicListFrame* CNavigationWindows::OpenTopicList() {
    const auto tree = OpenChapterTree(services_, BookChapterTreePath(services_));
    if (!tree) {
        Failed(kListOpenFailed, kListOpenFailedCaption);
        return nullptr;
    }
    return OpenList(OrdinaryList(static_cast<std::uint32_t>(std::max(0, tree->RecordCount()))));
}

CTopicListFrame* CNavigationWindows::OpenResultList(const CSearchHits& hits, std::string query,
                                                    bool wholeWord) {
    const auto tree = OpenChapterTree(services_, BookChapterTreePath(services_));
    if (!tree) {
        Failed(kListOpenFailed, kListOpenFailedCaption);
        return nullptr;
    }
    return OpenList(SearchResultList(static_cast<std::uint32_t>(std::max(0, tree->RecordCount())),
                                     hits, std::move(query), wholeWord));
}

CTopicListFrame* CNavigationWindows::OpenList(const TopicListSpec& spec) {
    CTopicListPanes::Events events;
    events.openTopic = [this](const CTopicRequest& request) { OpenTopic(request); };
    events.bookmarksChanged = [this] { BookmarksChanged(); };
    auto* panes = new CTopicListPanes(services_, spec, std::move(events));
    if (!panes->Build(OpenChapterTree(services_, BookChapterTreePath(services_)))) {
        delete panes;
        Failed(kListOpenFailed, kListOpenFailedCaption);
        return nullptr;
    }
    auto* frame = new CTopicListFrame(panes);
    area_.addSubWindow(frame);
    const QSize area = area_.viewport()->size();
    frame->resize(area.width() * 2 / 3, area.height() * 2 / 3);
    const QRect at = frame->geometry();
    const Rect placed =
        placer_.Place(Rect{at.left(), at.top(), at.left() + at.width(), at.top() + at.height()},
                      services_.mainClientSize ? services_.mainClientSize() : std::nullopt);
    frame->setGeometry(qt::ToQRect(placed));
    frame->show();
    area_.setActiveSubWindow(frame);
    if (spec.searchResult) {
        panes->FocusList();
    } else {
        panes->FocusFind();
    }
    return frame;
}

QMdiSubWindow* CNavigationWindows::FindByCaption(const std::string& caption) const {
    const QString title = qt::ToQString(caption);
    for (QMdiSubWindow* window : area_.subWindowList(QMdiArea::StackingOrder)) {
        if (window->windowTitle() == title) {
            return window;
        }
    }
    return nullptr;
}

CFullTopicFrame* CNavigationWindows::OpenTopic(const CTopicRequest& request) {
    if (request.topicKey == 0) {
        return nullptr;
    }
    const std::string caption = CaptionFor(request.title, request.section);
    if (QMdiSubWindow* open = FindByCaption(caption)) {
        if (open->isMinimized()) {
            open->showNormal();
        }
        area_.setActiveSubWindow(open);
        return qobject_cast<CFullTopicFrame*>(open);
    }
    CTopicViewWnd::Events events;
    events.openTopic = [this](const CTopicRequest& next) {
        // Queued, as a posted request is: the window that asked may close itself first.
        QMetaObject::invokeMethod(
            this, [this, next] { OpenTopic(next); }, Qt::QueuedConnection);
    };
    events.bookmarksChanged = [this] { BookmarksChanged(); };
    auto frameOf = std::make_shared<QPointer<CFullTopicFrame>>();
    events.closeWindow = [frameOf] {
        if (*frameOf) {
            QMetaObject::invokeMethod(frameOf->data(), &QWidget::close, Qt::QueuedConnection);
        }
    };
    events.minimised = [frameOf] { return *frameOf && (*frameOf)->isMinimized(); };
    auto* view = new CTopicViewWnd(services_, request, std::move(events));
    auto* frame = new CFullTopicFrame(view);
    *frameOf = frame;
    area_.addSubWindow(frame);
    frame->resize(std::max(kMinTopicFrame.width, area_.viewport()->width() * 2 / 3),
                  std::max(kMinTopicFrame.height, area_.viewport()->height() * 2 / 3));
    frame->show();
    area_.setActiveSubWindow(frame);
    if (CTopicHistory* history = services_.personal.History()) {
        history->Add(view->ShownRecord(), view->Title());
    }
    return frame;
}

void CNavigationWindows::GoTo(const GotoTarget& target) {
    CTopicRequest request;
    request.topicKey = target.topicKey;
    request.section = static_cast<TopicSection>(target.section);
    request.title = TopicTitleOf(target.title);
    OpenTopic(request);
}

void CNavigationWindows::ShowBookmarkList() {
    CBookmarkList* list = services_.personal.Bookmarks();
    if (!list) {
        return;
    }
    CBookmarkDlg dialog(*list, mainWindow_);
    if (mainWindow_) {
        dialog.CentreOnFrame(mainWindow_->frameGeometry());
    }
    dialog.exec();
    bool changed = false;
    const auto target = dialog.Finish(changed);
    if (changed) {
        BookmarksChanged();
    }
    if (target) {
        GoTo(*target);
    } else {
        AfterModal();
    }
}

void CNavigationWindows::ShowNoteList() {
    CNoteTopicList* list = services_.personal.Notes();
    if (!list) {
        return;
    }
    CNoteListDlg dialog(*list, mainWindow_);
    if (mainWindow_) {
        dialog.CentreOnFrame(mainWindow_->frameGeometry());
    }
    dialog.exec();
    if (const auto target = dialog.Finish()) {
        GoTo(*target);
    } else {
        AfterModal();
    }
}

void CNavigationWindows::ShowHistory() {
    CTopicHistory* history = services_.personal.History();
    if (!history) {
        return;
    }
    CHistoryDlg dialog(*history, mainWindow_);
    if (mainWindow_) {
        dialog.CentreOnFrame(mainWindow_->frameGeometry());
    }
    dialog.exec();
    if (const auto target = dialog.Finish()) {
        GoTo(*target);
    } else {
        AfterModal();
    }
}

void CNavigationWindows::AfterModal() {
    QMdiSubWindow* active = area_.activeSubWindow();
    if (auto* list = qobject_cast<CTopicListFrame*>(active)) {
        list->Panes()->AfterModal();
    } else if (auto* topic = qobject_cast<CFullTopicFrame*>(active)) {
        topic->View()->AfterModal();
    }
}

std::optional<bool> CNavigationWindows::Enabled(int id) const {
    switch (id) {
    case navcmd::kOpenTopicList:
        return true;
    case navcmd::kListOfBookmarks:
        return services_.personal.Bookmarks() && services_.personal.Bookmarks()->Count() > 0;
    case navcmd::kListOfNotes:
        return services_.personal.Notes() && services_.personal.Notes()->Count() > 0;
    case navcmd::kTopicHistory:
        return services_.personal.History() && services_.personal.History()->Count() > 0;
    default:
        break;
    }
    QMdiSubWindow* active = area_.activeSubWindow();
    if (auto* list = qobject_cast<CTopicListFrame*>(active)) {
        return list->Panes()->CommandEnabled(id);
    }
    if (auto* topic = qobject_cast<CFullTopicFrame*>(active)) {
        return topic->View()->CommandEnabled(id);
    }
    return std::nullopt;
}

bool CNavigationWindows::Route(int id) {
    const std::optional<bool> enabled = Enabled(id);
    if (!enabled) {
        return false;
    }
    if (!*enabled) {
        return true;
    }
    switch (id) {
    case navcmd::kOpenTopicList:
        OpenTopicList();
        return true;
    case navcmd::kListOfBookmarks:
        ShowBookmarkList();
        return true;
    case navcmd::kListOfNotes:
        ShowNoteList();
        return true;
    case navcmd::kTopicHistory:
        ShowHistory();
        return true;
    default:
        break;
    }
    QMdiSubWindow* active = area_.activeSubWindow();
    if (auto* list = qobject_cast<CTopicListFrame*>(active)) {
        return list->Panes()->OnCommand(id);
    }
    if (auto* topic = qobject_cast<CFullTopicFrame*>(active)) {
        return topic->View()->OnCommand(id);
    }
    return false;
}

void CNavigationWindows::BookmarksChanged() {
    for (QMdiSubWindow* window : area_.subWindowList()) {
        if (auto* list = qobject_cast<CTopicListFrame*>(window)) {
            list->Panes()->PersonalListsChanged();
        } else if (auto* topic = qobject_cast<CFullTopicFrame*>(window)) {
            topic->View()->BookmarksChanged();
        }
    }
}

void CNavigationWindows::NotesChanged() {
    for (QMdiSubWindow* window : area_.subWindowList()) {
        if (auto* list = qobject_cast<CTopicListFrame*>(window)) {
            list->Panes()->PersonalListsChanged();
        }
    }
}

void CNavigationWindows::SettingsChanged() {
    for (QMdiSubWindow* window : area_.subWindowList()) {
        if (auto* list = qobject_cast<CTopicListFrame*>(window)) {
            list->Panes()->SettingsChanged();
        } else if (auto* topic = qobject_cast<CFullTopicFrame*>(window)) {
            topic->View()->SettingsChanged();
        }
    }
}

} // namespace qvr
