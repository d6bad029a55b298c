/*
 * Joins a list pane and a preview pane in a splitter, with a find toolbar above them unless the
 * list is a search result. The constructor makes the widgets, and Build then fills the list, which
 * the row commands need. A new current row goes from the tree to the preview, and the frame is
 * told that the state of commands may have changed. Commands enter through OnCommand, which asks
 * CommandEnabled first, and a row is opened by posting a request to the frame.
 */
#include "navigation/ui/TopicListPanes.h"

#include "navigation/RecordSources.h"
#include "navigation/ui/NavigationServices.h"
#include "navigation/ui/PreviewVw.h"
#include "navigation/ui/TreeView.h"
#include "pictures/ui/Artwork.h"
#include "pictures/ui/QvrSplitterWnd.h"
#include "platform/QvrMessages.h"
#include "platform/qt/CodePageText.h"
#include "platform/qt/QtConversions.h"
#include "shell/ui/ToolBarEx.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace qvr {

CTopicListPanes::CTopicListPanes(NavigationServices& services, TopicListSpec spec, QWidget* parent)
    : QWidget(parent), services_(services), spec_(std::move(spec)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // A search result list leaves toolBar_, findBox_ and findButton_ null, so code shared by both
    // kinds of list has to allow for that.
    if (!spec_.searchResult) {
        MakeToolBar();
        layout->addWidget(toolBar_);
    }
    splitter_ = new pictures::CQvrSplitterWnd(Qt::Horizontal, this);
    splitter_->setChildrenCollapsible(false);
    layout->addWidget(splitter_, 1);

    CTreeView::Events treeEvents;
    // preview_ is read when the callback runs, and it is made after the tree; the tree must not
    // report a row before then.
    treeEvents.rowChanged = [this](std::int32_t row) {
        preview_->ShowRow(row);
        services_.frame->CommandsChanged();
    };
    treeEvents.focusFind = [this] { FocusFind(); };
    // Going through OnCommand applies the same enabled test as the menu, so a row without topic
    // information does not open this way.
    treeEvents.openRow = [this] { OnCommand(cmd::kTopicInformation); };
    tree_ = new CTreeView(services_, std::move(treeEvents), splitter_);
    tree_->setObjectName("listPane");

    // The preview asks the list pane beside it directly.
    preview_ = new CPreviewVw(services_, *tree_, splitter_);
    preview_->setObjectName("previewPane");
    if (spec_.searchResult) {
        // The search is set before Build shows the first row, so that row is already shown with
        // it.
        preview_->SetResultSearch(spec_.query, spec_.wholeWord);
    }
    splitter_->addWidget(tree_);
    splitter_->addWidget(preview_);
    splitter_->setStretchFactor(0, 1);
    splitter_->setStretchFactor(1, 1);
}

CTopicListPanes::~CTopicListPanes() {
    // The panes are deleted later, by QWidget's destructor, so the filter comes off while this
    // object is still whole.
    if (QWidget* list = tree_ ? tree_->ListWidget() : nullptr) {
        list->removeEventFilter(this);
    }
}

void CTopicListPanes::MakeToolBar() {
    auto* bar = new CToolBarEx(tr("Find in List"), this);
    toolBar_ = bar;
    toolBar_->setObjectName("findToolBar");
    toolBar_->setMovable(false);
    // Alt+I is the main window's command that focuses the Find box; a buddy's own shortcut
    // would make the key ambiguous, so the label only shows the underline.
    auto* label = new QLabel(QStringLiteral("F<u>i</u>nd in List:"), toolBar_);
    label->setTextFormat(Qt::RichText);
    label->setObjectName("findLabel");
    findBox_ = new QLineEdit(toolBar_);
    findBox_->setAccessibleName(QStringLiteral("Find in List"));
    findBox_->setObjectName("findBox");
    findBox_->setMaxLength(static_cast<int>(kFindBoxLimit));
    findBox_->setMinimumWidth(180);
    toolBar_->addWidget(label);
    toolBar_->addWidget(findBox_);
    bar->TrackControl(findBox_, cmd::kFindBox);
    // The frame pointer is copied as it is now, so the frame must outlive the toolbar.
    bar->SetPromptSink([frame = services_.frame](CommandId id) { frame->ShowStatusPrompt(id); });
    auto* findNext = new QAction(tr("Find next"), toolBar_);
    findNext->setIcon(pictures::Artwork::Shared().Icon(pictures::ArtKind::Bitmap,
                                                       pictures::art::kTopicListToolbar));
    findButton_ = bar->AddCommandButton(findNext, cmd::kFindNext);
    findButton_->setObjectName("findNext");
    // A click on the button leaves the focus where it was, so the reader can go on typing in the
    // box.
    findButton_->setFocusPolicy(Qt::NoFocus);
    connect(findNext, &QAction::triggered, this, [this] { FindNext(); });
    connect(findBox_, &QLineEdit::returnPressed, this, [this] { FindNext(); });
    connect(findBox_, &QLineEdit::textChanged, this, [this] { TypedInFindBox(); });
    findBox_->installEventFilter(this);
}

bool CTopicListPanes::Build(std::shared_ptr<const CRecordFileSet> entries) {
    // On failure no filter or watcher has been installed yet, and the caller can simply drop the
    // window.
    if (!tree_->Build(std::move(entries), spec_)) {
        return false;
    }
    auto* watcher = new CommandStateWatcher(services_, this);
    if (QWidget* list = tree_->ListWidget()) {
        list->installEventFilter(this);
        watcher->Watch(list);
    }
    watcher->Watch(findBox_);
    // The starting row is shown explicitly, so the preview does not depend on a row change being
    // reported during the build.
    preview_->ShowRow(tree_->CurrentRow());
    return true;
}

QString CTopicListPanes::Title() const {
    return qt::ToQString(spec_.title);
}

bool CTopicListPanes::eventFilter(QObject* watched, QEvent* event) {
    // Remembers which of the two filtered widgets last had the focus, for AfterModal. Focus going
    // to the preview does not change it.
    if (event->type() == QEvent::FocusIn) {
        focusOnList_ = watched != findBox_;
    }
    if (watched == findBox_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier) {
            FocusList();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

std::optional<bool> CTopicListPanes::CommandEnabled(int id) const {
    using namespace cmd;
    const bool findHasFocus = findBox_ != nullptr && findBox_->hasFocus();
    switch (id) {
    case kTopicInformation:
    case kHelloDoctor:
    case kExtraExtra:
    case kBookmark: {
        // Before Build has made a model there is no row to judge, so these commands are greyed
        // rather than disowned.
        if (!tree_->Model()) {
            return false;
        }
        const ListCommandState state = CommandStateOf(*tree_->Model(), tree_->CurrentRow(),
                                                      services_.personal.Bookmarks() != nullptr);
        return id == kTopicInformation ? state.topicInformation
               : id == kHelloDoctor    ? state.hello
               : id == kExtraExtra     ? state.extra
                                       : state.bookmark;
    }
    case kFindNext:
    case kListRefresh:
    case kListKeyAltI:
        return true;
    case kCopy:
    case kCut:
        // findHasFocus is false when there is no Find box, so the box is not touched then.
        // OnCommand relies on this: an enabled Copy, Cut, Paste or Undo means findBox_ exists.
        return findHasFocus && findBox_->hasSelectedText();
    case kPaste:
        return findHasFocus && !QApplication::clipboard()->text().isEmpty();
    case kUndo:
        return findHasFocus && findBox_->isUndoAvailable();
    default:
        return std::nullopt;
    }
}

bool CTopicListPanes::OnCommand(int id) {
    using namespace cmd;
    const std::optional<bool> enabled = CommandEnabled(id);
    // False lets the caller offer the command elsewhere, while a greyed command returns true and
    // goes no further.
    if (!enabled) {
        return false;
    }
    if (!*enabled) {
        return true; // greyed: nothing happens
    }
    switch (id) {
    // All three open the current row alike; the section comes from the row through RequestForRow,
    // not from the command.
    case kTopicInformation:
    case kHelloDoctor:
    case kExtraExtra:
        OpenCurrentRow();
        break;
    case kBookmark:
        ToggleBookmark();
        break;
    case kFindNext:
        FindNext();
        break;
    case kListRefresh:
        tree_->Finder().Forget();
        break;
    case kListKeyAltI:
        FocusFind();
        break;
    case kCopy:
        findBox_->copy();
        break;
    case kCut:
        findBox_->cut();
        break;
    case kPaste:
        findBox_->paste();
        break;
    case kUndo:
        findBox_->undo();
        break;
    default:
        break;
    }
    return true;
}

void CTopicListPanes::FindNext() {
    if (!findBox_) {
        return;
    }
    const auto result = tree_->FindInList(AnsiFromQString(findBox_->text()));
    // The focus returns to the box so the reader can change the text; other outcomes leave it
    // where it is.
    if (result.outcome == CListFinder::Outcome::NotFound ||
        result.outcome == CListFinder::Outcome::Declined) {
        FocusFind();
    }
}

void CTopicListPanes::TypedInFindBox() {
    const auto result = tree_->TypeInList(AnsiFromQString(findBox_->text()));
    const bool inside = result.outcome == CListFinder::Outcome::Found &&
                        result.match == CListFinder::Match::InsideTitle;
    // The empty text clears an earlier hint once the match is no longer inside a title.
    services_.frame->ShowStatusText(inside ? kFoundInsideTitle : std::string_view());
}

void CTopicListPanes::OpenCurrentRow() {
    if (!tree_->Model()) {
        return;
    }
    const RecordFileTitles titles(services_.content.TitlesFile());
    RowRequest opening =
        RequestForRow(*tree_->Model(), tree_->CurrentRow(), titles,
                      spec_.searchResult ? spec_.query : std::string(), spec_.wholeWord);
    // Key 0 marks a row with no topic to open, and nothing is posted for it.
    if (opening.request.topicKey != 0) {
        services_.frame->PostOpenTopic(std::make_unique<CTopicRequest>(std::move(opening.request)),
                                       static_cast<int>(opening.section));
    }
}

void CTopicListPanes::ToggleBookmark() {
    CBookmarkList* bookmarks = services_.personal.Bookmarks();
    if (!bookmarks || !tree_->Model()) {
        return;
    }
    const std::uint32_t key = tree_->Model()->RowKey(tree_->CurrentRow());
    // The bookmark keeps the whole key, but the title is looked up by its low 16 bits: key
    // 0x00020005 gives title 5. After a failed store the reader is told, and the preview and the
    // main window are still refreshed.
    if (!bookmarks->Toggle(key, services_.content.Title(key & 0xFFFFu))) {
        ReportBookmarkNotStored(services_.boxes);
    }
    preview_->ShowRow(tree_->CurrentRow());
    (void)services_.frame->SendToMainWindow(WM_QVR_BOOKMARKSCHANGED, 0, 0);
}

void CTopicListPanes::FocusFind() {
    if (!findBox_) {
        return;
    }
    findBox_->setFocus(Qt::OtherFocusReason);
    // Set directly, since a window that is not active gets no FocusIn event yet.
    focusOnList_ = false;
}

void CTopicListPanes::FocusList() {
    tree_->FocusList();
    focusOnList_ = true;
}

void CTopicListPanes::AfterModal() {
    // Without a Find box the list takes the focus whatever was remembered.
    if (focusOnList_ || !findBox_) {
        FocusList();
    } else {
        FocusFind();
    }
}

void CTopicListPanes::PersonalListsChanged() {
    preview_->ShowRow(tree_->CurrentRow());
}

void CTopicListPanes::SettingsChanged() {
    preview_->SettingsChanged();
}

} // namespace qvr
