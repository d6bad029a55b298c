/*
 * Holds the MDI child windows for topic lists and single topics. The constructors only store what
 * is to be shown; Restore builds the inner widget, either new or from a saved desktop entry, and
 * Save writes an entry that Restore can read back. Until Restore has made that widget its pointer
 * is null, which is why the forwarding methods test it first. Commands, settings changes and
 * bookmark changes then go on to the widget, which does the actual work.
 */
#include "navigation/ui/NavigationFrames.h"

#include "navigation/RecordSources.h"
#include "navigation/ui/NavigationServices.h"
#include "navigation/ui/TreeView.h"
#include "platform/qt/QtConversions.h"
#include "shell/WindowPlacement.h"
#include "shell/ui/HelpBook.h"
#include "textengine/ui/TextPane.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QResizeEvent>
#include <vector>

namespace qvr {
namespace {

// The Hello and Extra document types fix the section whatever was requested; for other types the
// requested number decides.
TopicSection SectionOfDocType(DocType type, int requested) {
    if (type == kDocTopicHello) {
        return TopicSection::Hello;
    }
    if (type == kDocTopicExtra) {
        return TopicSection::Extra;
    }
    return type == kDocTopic && requested == kSectionInfo ? TopicSection::Info
                                                          : static_cast<TopicSection>(requested);
}

} // namespace

// --- CTopicListFrame --------------------------------------------------------------------------

CTopicListFrame::CTopicListFrame(CDesktop& desktop, QMdiArea& area, NavigationServices& services,
                                 CListFramePlacer& placer, std::optional<TopicListSpec> result)
    : CMDIChildWndEx(desktop, area, kDocTopicList, kTopicListThresholds), services_(services),
      placer_(placer), result_(std::move(result)) {
    // The icon is chosen by whether a search result was passed in, the same test that later picks
    // the list's contents in Restore.
    SetIconId(static_cast<std::int16_t>(result_ ? kResultListIcon : kListIcon));
    SetHelpContext(this, kListHelpContext);
}

// With n of 0 the list is built from the book's chapter tree, with n above 0 from the saved copy
// if there is one. A false result means that the base refused, the tree did not open, the filter
// did not fit or the panes could not be built.
bool CTopicListFrame::Restore(int n) {
    if (!ChildWindowCore::Restore(n)) {
        return false;
    }
    std::string path = BookChapterTreePath(services_);
    if (n > 0) {
        // A saved list reads its own copy of the entries; a damaged entry falls back on the
        // book's tree.
        const std::string saved = TakeListDocument(services_.settings, n);
        if (!saved.empty() && services_.files.FileSize(saved)) {
            path = saved;
        }
    }
    const auto tree = OpenChapterTree(services_, path);
    if (!tree) {
        return false;
    }
    const auto count = static_cast<std::uint32_t>(std::max(0, tree->RecordCount()));
    TopicListSpec spec = result_ ? *result_ : OrdinaryList(count);
    // The filter must have one entry per record of the tree. A result made for 300 records is
    // refused when the opened tree has 299, as its entries would no longer line up with the
    // records.
    if (spec.filter.size() != count) {
        return false;
    }
    panes_ = new CTopicListPanes(services_, std::move(spec));
    // The panes are put into the window even if building fails, since setWidget makes the window
    // their owner and so sees to their deletion. The failure is kept in built_, which
    // CreatedCorrectly also reads.
    built_ = panes_->Build(tree);
    setWidget(panes_);
    setObjectName(panes_->Spec().searchResult ? "searchResultList" : "topicList");
    SetInitialTitle(panes_->Spec().title);
    return built_;
}

bool CTopicListFrame::CreateChildWindow(std::string_view title, const ChildPlacement& placement) {
    if (!CMDIChildWndEx::CreateChildWindow(title, placement)) {
        return false;
    }
    if (placement.UsesDefaultPlace()) {
        // The base placed the window like any new one; a list takes its own size from there,
        // and never more than fits.
        const std::optional<Size> client = services_.frame->ClientArea();
        // The placer starts from the geometry the base has just set, so the base call has to come
        // first. A placement that names its own place skips this and keeps its size.
        const Rect sized = placer_.Place(qt::FromQRect(geometry()), client);
        const Point origin{sized.left, sized.top};
        const Size size = FitFrom(origin, Size{sized.Width(), sized.Height()}, AreaSize());
        setGeometry(origin.x, origin.y, size.width, size.height);
    }
    return true;
}

bool CTopicListFrame::Save(int n) {
    // Search results are never saved. They are turned away before the base's Save runs, so no base
    // entry is written for them either.
    if (!panes_ || panes_->Spec().searchResult || !ChildWindowCore::Save(n)) {
        return false;
    }
    return SaveListDocument(services_.settings, services_.files, n,
                            services_.content.UserDataPath(""), *panes_->ListPane()->Model(), false,
                            true);
}

void CTopicListFrame::Discard(int n) {
    DiscardListDocument(services_.settings, services_.files, n, services_.content.UserDataPath(""));
}

bool CTopicListFrame::CreatedCorrectly() const {
    return built_ && panes_ != nullptr && panes_->ListPane()->Model() != nullptr;
}

void CTopicListFrame::BookmarksChanged() {
    if (panes_) {
        panes_->PersonalListsChanged();
    }
}

void CTopicListFrame::NotesChanged() {
    // Changed notes need the same refresh of the personal lists as changed bookmarks.
    BookmarksChanged();
}

void CTopicListFrame::SettingsChanged() {
    if (panes_) {
        panes_->SettingsChanged();
    }
}

void CTopicListFrame::AfterModal() {
    if (panes_) {
        panes_->AfterModal();
    }
}

bool CTopicListFrame::OnCommand(CommandId id) {
    return panes_ != nullptr && panes_->OnCommand(id);
}

bool CTopicListFrame::OnUpdateCommand(CommandId id, CommandState& state) {
    // An empty optional means the panes do not know the command: state stays untouched and false
    // is returned. A known but disabled command returns true with enabled set to false.
    const std::optional<bool> enabled = panes_ ? panes_->CommandEnabled(id) : std::nullopt;
    if (!enabled) {
        return false;
    }
    state.enabled = *enabled;
    return true;
}

LResult CTopicListFrame::HandleMessage(MessageId message, WParam wParam, LParam lParam) {
    if (message == WM_QVR_FOCUSFIND || message == WM_QVR_FOCUSLIST) {
        // Focus moves only when this window is the active child; otherwise the message is still
        // used up, without effect.
        if (panes_ && IsActiveChild()) {
            message == WM_QVR_FOCUSFIND ? panes_->FocusFind() : panes_->FocusList();
        }
        return 0;
    }
    if (message == WM_QVR_GETMODEL) {
        // The frame answers for its list pane, but never when asked with a non-zero wParam.
        const CTopicListModel* model = panes_ ? panes_->ListPane()->Model() : nullptr;
        // The model's address travels as the message result. The list pane's window keeps the
        // model, so the receiver must not delete it.
        return wParam != 0 || model == nullptr ? 0 : reinterpret_cast<LResult>(model);
    }
    if (message == WM_QVR_RELAYOUTLIST) {
        if (CTopicListWnd* list = panes_ ? panes_->ListPane()->List() : nullptr) {
            list->Refresh();
        }
        return 0;
    }
    return CMDIChildWndEx::HandleMessage(message, wParam, lParam);
}

void CTopicListFrame::resizeEvent(QResizeEvent* event) {
    CMDIChildWndEx::resizeEvent(event);
    if (!isMinimized() && !isMaximized()) {
        // The list is not refreshed here but through a message to the window itself, which
        // HandleMessage turns into Refresh. Minimised and maximised windows skip it.
        PostToSelf(WM_QVR_RELAYOUTLIST, 0, 0);
    }
}

// --- CFullTopicFrame --------------------------------------------------------------------------

CFullTopicFrame::CFullTopicFrame(CDesktop& desktop, QMdiArea& area, NavigationServices& services,
                                 const WindowMakeArgs& args)
    : CMDIChildWndEx(desktop, area, args.docType, kTopicWindowThresholds), services_(services),
      section_(SectionOfDocType(args.docType, args.section)) {
    if (args.request) {
        request_ = *args.request;
    }
    // The document type is set again from the section, because the type passed to the base may not
    // match the section that was worked out from both arguments.
    SetDocType(TopicDocType(static_cast<int>(section_)));
    SetIconId(static_cast<std::int16_t>(TopicIcon(section_)));
    setMinimumSize(kMinTopicFrame.width, kMinTopicFrame.height);
    setObjectName("topicWindow");
    SetHelpContext(this, kTopicHelpContext);
}

// A new window uses the request given to the constructor; a desktop entry replaces it with one
// rebuilt from the saved fields. Either way a request with topic key 0 counts as no topic, and the
// window is not built.
bool CFullTopicFrame::Restore(int n) {
    if (!ChildWindowCore::Restore(n)) {
        return false;
    }
    if (n > 0) {
        const RecordFileTitles titles(services_.content.TitlesFile());
        const auto document = TakeTopicDocument(services_.settings, n, section_, titles);
        if (!document) {
            return false;
        }
        CTopicRequest request;
        request.topicKey = static_cast<std::int32_t>(document->topicKey);
        request.title = document->title;
        request.searchText = document->searchText;
        request.sectionList = document->sectionList;
        request.wholeWord = document->wholeWord;
        request_ = request;
    }
    if (!request_ || request_->topicKey == 0) {
        return false;
    }
    // The view gets this frame as its TopicViewOwner, through which it can close the window or
    // print. The title and the history entry below are read from the view, so it has to exist
    // first.
    view_ = new CTopicViewWnd(services_, *request_, section_, *this);
    setWidget(view_);
    SetInitialTitle(view_->Title());
    // There may be no history. Where there is one, reopened windows are added to it just like new
    // ones.
    if (CTopicHistory* history = services_.personal.History()) {
        history->Add(view_->ShownRecord(), view_->Title());
    }
    return true;
}

bool CFullTopicFrame::Save(int n) {
    if (!view_ || !ChildWindowCore::Save(n)) {
        return false;
    }
    // The request is taken from the view and not from request_, which is only the one the window
    // started with and is not updated by TakeSearch.
    const CTopicRequest& request = view_->Request();
    return SaveTopicDocument(services_.settings, n,
                             {view_->TopicKey(), view_->Title(), request.searchText,
                              request.sectionList, request.wholeWord});
}

CFullTopicFrame::~CFullTopicFrame() {
    // The view goes with the window's widgets, after this part of the window.
    if (view_) {
        // The view was given this frame as its owner in Restore and outlives that part of it, so
        // it has to be told before the reference goes stale.
        view_->OwnerGone();
    }
}

void CFullTopicFrame::CloseWindow() {
    // Closing is queued until control is back in the event loop, so that a view calling this can
    // finish its own work before the window starts to close.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void CFullTopicFrame::PrintTopic(TopicPrintCommand command) {
    // Without a view there is no text to print and the command is dropped.
    if (CTopicTextView* view = PrintableView()) {
        services_.frame->PrintTopic(*view, Title(), command);
    }
}

CTopicTextView* CFullTopicFrame::PrintableView() const {
    return view_ ? &view_->TextPane()->TopicView() : nullptr;
}

const std::string& CFullTopicFrame::Title() const {
    // A static string lets the method return a reference that stays valid even when there is no
    // view.
    static const std::string none;
    return view_ ? view_->Title() : none;
}

void CFullTopicFrame::BookmarksChanged() {
    if (view_) {
        view_->BookmarksChanged();
    }
}

void CFullTopicFrame::SettingsChanged() {
    if (view_) {
        view_->SettingsChanged();
    }
}

void CFullTopicFrame::TakeSearch(const CTopicRequest& request) {
    if (view_) {
        view_->TakeSearch(request);
    }
}

void CFullTopicFrame::AfterModal() {
    if (view_) {
        view_->AfterModal();
    }
}

bool CFullTopicFrame::OnCommand(CommandId id) {
    return view_ != nullptr && view_->OnCommand(id);
}

bool CFullTopicFrame::OnUpdateCommand(CommandId id, CommandState& state) {
    // As in the list window, an empty optional leaves the command to others, while false marks it
    // as known but disabled.
    const std::optional<bool> enabled = view_ ? view_->CommandEnabled(id) : std::nullopt;
    if (!enabled) {
        return false;
    }
    state.enabled = *enabled;
    return true;
}

} // namespace qvr
