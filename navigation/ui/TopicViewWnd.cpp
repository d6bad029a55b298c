/*
 * Shows one section of a topic: its text in a pane, picture buttons leading to the other sections
 * and, for Info, an outline list beside the text. The constructor settles which buttons and list
 * exist; Geometry describes them to LayOutTopicView, and both LayOut and paintEvent place things
 * by its answer. The outline list and the text follow each other, with syncingQuickFind_ keeping
 * one from driving the other in a circle. Other sections are not opened here but posted to the
 * frame as requests. The find bar is made on first use and takes its height from the bottom of the
 * window.
 */
#include "navigation/ui/TopicViewWnd.h"

#include "navigation/ui/NavigationServices.h"
#include "navigation/ui/TopicFindBar.h"
#include "pictures/ui/Artwork.h"
#include "platform/QvrMessages.h"
#include "platform/qt/QtConversions.h"
#include "shell/ReaderColours.h"
#include "textengine/ui/TextPane.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QToolButton>

namespace qvr {
namespace {

constexpr QSize kSectionButtonSize{60, 50};
constexpr QSize kInfoButtonSize{156, 50};

// The "Quick Find:" list. It scrolls sideways over a set extent, as a list box with a horizontal
// extent does, rather than over the width its entries measure; without one it does not scroll
// sideways at all. It follows the caret while the text has the focus, and Qt's list view would
// name each new current row to a screen reader as focused, focus or not: this list names its
// current row only while it holds the focus, and once more as the focus arrives.
class CQuickFindList final : public QListWidget {
public:
    explicit CQuickFindList(QWidget* parent) : QListWidget(parent) {
        setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    }
    // The range is worked out again at once, so a new extent takes effect without waiting for a
    // resize.
    void SetHorizontalExtent(std::optional<int> extent) {
        extent_ = extent;
        updateGeometries();
    }

protected:
    void updateGeometries() override {
        QListWidget::updateGeometries();
        const int page = viewport()->width();
        QScrollBar* bar = horizontalScrollBar();
        // The base class has just set a range from the measured entries, so this must come after
        // it on each call. An extent of 300 in a viewport 180 wide gives 0 to 120; an extent of
        // 100 gives 0 to 0, and the list stays put.
        bar->setRange(0, extent_ ? std::max(0, *extent_ - page) : 0);
        bar->setPageStep(page);
    }
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override {
        // The list view's own override only adds that unconditional focus event.
        QAbstractItemView::currentChanged(current, previous);
        if (hasFocus()) {
            NameCurrentRow();
        }
    }
    void focusInEvent(QFocusEvent* event) override {
        QListWidget::focusInEvent(event);
        // Qt names the list itself as focused once this returns; the row comes after it, so
        // that the row the reader hears last is the one shown selected.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The call is queued, so the focus may have moved on by the time it runs.
                if (hasFocus()) {
                    NameCurrentRow();
                }
            },
            Qt::QueuedConnection);
    }

private:
    void NameCurrentRow() {
        const QModelIndex current = currentIndex();
        if (!current.isValid()) {
            return;
        }
        QAccessibleEvent event(this, QAccessible::Focus);
        // The row number serves as the child index, which holds because the list has one column
        // and hides no rows.
        event.setChild(current.row());
        QAccessible::updateAccessibility(&event);
    }

    std::optional<int> extent_;
};

// A picture button a keyboard user can reach (F6) and press with Space, as any button, or Enter.
class CSectionButton final : public QToolButton {
public:
    explicit CSectionButton(QWidget* parent) : QToolButton(parent) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
            event->modifiers() == Qt::NoModifier) {
            // An animated click goes down and comes up again, so the pressed and released signals
            // change the picture as they do for the mouse.
            animateClick();
            return;
        }
        QToolButton::keyPressEvent(event);
    }
};

QImage Art(pictures::ArtKind kind, int number, qreal dpr) {
    return pictures::Artwork::Shared().Image(kind, number, dpr);
}

QRect ToQ(const Rect& r) {
    return qt::ToQRect(r);
}

} // namespace

CTopicViewWnd::CTopicViewWnd(NavigationServices& services, const CTopicRequest& request,
                             TopicSection section, TopicViewOwner& owner, QWidget* parent)
    : QWidget(parent), services_(services), request_(request), owner_(&owner),
      topicKey_(static_cast<std::uint32_t>(request.topicKey)), section_(section),
      title_(CaptionFor(request.title, section)) {
    setFocusPolicy(Qt::NoFocus);
    pane_ = new CFullTopicPane(services_.texts, this);
    pane_->setObjectName("topicTextPane");
    pane_->SetShownSection(static_cast<int>(section_));
    // Set before the text is loaded, so the pane's questions are answered from the start. A text
    // notification that comes before the outline list exists is ignored, because PaneMessage tests
    // quickFind_.
    pane_->SetOwner([this](MessageId m, WParam w, LParam l) { return PaneMessage(m, w, l); });
    const std::uint32_t record = ShownRecord();
    // This check comes before the constructor's first read of the book, and AfterBookRead at the
    // end follows the last one. A new read belongs between the two.
    services_.bookCheck->CheckFilesUnchanged();
    const auto text = services_.content.TopicText(record);
    // The pane gets the low 16 bits of the record as its number: 0x00030012 becomes 18. A record
    // without text is loaded as empty, so the window still opens.
    pane_->LoadTopic(static_cast<std::int32_t>(record & 0xFFFFu), text ? *text : std::string_view(),
                     request_.searchText, request_.sectionList, request_.wholeWord);
    pane_->SetMargins(Margins{4, 4, 0, 0});

    if (section_ == TopicSection::Info) {
        // The other sections lie in the records after the topic's own: for key 120, Hello is 121
        // and Extra is 122. A button is made only for a record that passes HasSectionButton, and
        // its presence later decides whether the menu command is enabled.
        if (HasSectionButton(services_.content.TopicText(topicKey_ + 1))) {
            hello_ = MakeButton("HELLODOC", kSectionButtonSize, "helloButton");
            hello_->setAccessibleName(QStringLiteral("Hello, Doctor?"));
            connect(hello_, &QToolButton::clicked, this,
                    [this] { OpenSection(TopicSection::Hello); });
        }
        if (HasSectionButton(services_.content.TopicText(topicKey_ + 2))) {
            extra_ = MakeButton("EXTRA", kSectionButtonSize, "extraButton");
            extra_->setAccessibleName(QStringLiteral("Extra! Extra!"));
            connect(extra_, &QToolButton::clicked, this,
                    [this] { OpenSection(TopicSection::Extra); });
        }
        if (HasQuickFind(topicKey_, section_)) {
            MakeQuickFind();
        }
    } else {
        // Outside Info the one button leads back; hello_, extra_ and quickFind_ stay null.
        info_ = MakeButton("INFO_BUTTON", kInfoButtonSize, "infoButton");
        info_->setAccessibleName(QStringLiteral("Info"));
        connect(info_, &QToolButton::clicked, this, [this] { OpenInfo(); });
    }
    setMinimumSize(kMinTopicFrame.width / 2, kMinTopicFrame.height / 2);
    auto* watcher = new CommandStateWatcher(services_, this);
    watcher->Watch(pane_->ViewWindow());
    if (quickFind_) {
        quickFind_->installEventFilter(this);
        watcher->Watch(quickFind_);
    }
    services_.bookCheck->AfterBookRead();
}

bool CTopicViewWnd::eventFilter(QObject* watched, QEvent* event) {
    // Tab belongs to the text, where it goes to the next mark; in the "Quick Find:" list,
    // reached by F6 or the mouse, Tab and Shift+Tab only go back to the text.
    if (watched == quickFind_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Qt reports Shift+Tab as Key_Backtab, so both keys are tested, and the focus reason keeps
        // the direction.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            pane_->ViewWindow()->setFocus(key->key() == Qt::Key_Tab ? Qt::TabFocusReason
                                                                    : Qt::BacktabFocusReason);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

CTopicViewWnd::~CTopicViewWnd() {
    // The find bar gives the view its own search back, so it goes before the view; the pane's
    // view saves the topic's notes and highlights through environment_ as it goes, so it goes
    // before the rest.
    delete findBar_;
    delete pane_;
}

QToolButton* CTopicViewWnd::MakeButton(const QString& name, QSize size, const char* objectName) {
    auto* button = new CSectionButton(this);
    button->setObjectName(objectName);
    button->setFixedSize(size);
    button->setIconSize(size);
    button->setAutoRaise(true);
    // Tab focus alone means that a mouse click does not take the focus from the text.
    button->setFocusPolicy(Qt::TabFocus);
    pictures::Artwork& art = pictures::Artwork::Shared();
    // Each button has two pictures told apart by suffix: HELLODOC gives HELLODOC_U and HELLODOC_D.
    const QPixmap up = art.Pixmap((name + "_U").toStdString(), devicePixelRatioF());
    const QPixmap down = art.Pixmap((name + "_D").toStdString(), devicePixelRatioF());
    // The up picture normally, the down one while pressed.
    button->setIcon(QIcon(up));
    // The lambdas hold their own copies of the pixmaps, and with the button as context the
    // connections end when it does.
    connect(button, &QToolButton::pressed, button,
            [button, down] { button->setIcon(QIcon(down)); });
    connect(button, &QToolButton::released, button, [button, up] { button->setIcon(QIcon(up)); });
    return button;
}

void CTopicViewWnd::MakeQuickFind() {
    auto* quickFind = new CQuickFindList(this);
    quickFind_ = quickFind;
    quickFind_->setObjectName("quickFind");
    quickFind_->setAccessibleName(QStringLiteral("Quick Find:"));
    quickFind_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    quickFind_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    const auto outline = services_.content.ShortText(topicKey_);
    int widest = 0;
    const QFontMetrics metrics(quickFind_->font());
    // A topic with no outline text gives an empty list, not a missing one.
    for (const std::string& entry : OutlineEntries(outline.value_or(std::string_view()))) {
        const QString text = qt::ToQString(entry);
        quickFind_->addItem(text);
        widest = std::max(widest, metrics.horizontalAdvance(text));
    }
    if (quickFind_->count() > 0) {
        // The first row is chosen before currentRowChanged is connected, so filling the list does
        // not move the text.
        quickFind_->setCurrentRow(0);
    }
    // The room for text is the list's width less its frame on both sides. An empty result means no
    // sideways scrolling, and extentSet_ passes that fact on to the layout.
    const std::optional<int> extent =
        QuickFindExtent(widest, kQuickFindWidth - 2 * quickFind_->frameWidth());
    quickFind->SetHorizontalExtent(extent);
    extentSet_ = extent.has_value();
    connect(quickFind_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!syncingQuickFind_) {
            QuickFindChosen(row);
        }
    });
    // A click, or Enter, goes into the text at the part; the arrow keys only move the text, so
    // a keyboard user can walk the list.
    const auto intoText = [this] { pane_->ViewWindow()->setFocus(Qt::OtherFocusReason); };
    connect(quickFind_, &QListWidget::itemClicked, this, intoText);
    connect(quickFind_, &QListWidget::itemActivated, this, intoText);
}

void CTopicViewWnd::QuickFindChosen(int entry) {
    // Qt reports row -1 when the list has no current row.
    if (entry < 0) {
        return;
    }
    // Entry numbers are used directly as section numbers. A negative answer means the view did not
    // go there, so the scroll bar and the shown section keep their state.
    if (pane_->TopicView().GoToSection(entry) >= 0) {
        pane_->UpdateScrollBar();
        pane_->SetShownSection(entry);
    }
}

LResult CTopicViewWnd::PaneMessage(MessageId message, WParam wParam, LParam) {
    if (message == WM_QVR_TEXTNOTIFY && quickFind_) {
        const int section = static_cast<int>(wParam);
        if (section >= 0 && section < quickFind_->count()) {
            // setCurrentRow emits currentRowChanged before it returns, so the flag covers exactly
            // that signal. Without it, scrolling the text into a new part would make the text jump
            // to that part's start. A section beyond the list is ignored: with 5 entries only 0 to
            // 4 count.
            syncingQuickFind_ = true;
            quickFind_->setCurrentRow(section);
            syncingQuickFind_ = false;
            pane_->SetShownSection(section);
        }
        return 0;
    }
    if (message == WM_QVR_ISMINIMIZED) {
        // Without an owner the window counts as not minimised.
        return owner_ != nullptr && owner_->IsMinimised() ? kMessageAnswerYes : 0;
    }
    return 0;
}

TopicViewGeometry CTopicViewWnd::Geometry() const {
    TopicViewShape shape;
    shape.section = section_;
    shape.quickFind = quickFind_ != nullptr;
    shape.hello = hello_ != nullptr;
    shape.extra = extra_ != nullptr;
    shape.labelHeight = labelHeight_;
    shape.entryCount = quickFind_ ? quickFind_->count() : 0;
    // sizeHintForRow gives -1 for an empty list, so the height is held to at least 1; 16 stands in
    // when there is no list at all.
    shape.itemHeight = quickFind_ ? std::max(1, quickFind_->sizeHintForRow(0)) : 16;
    shape.extentSet = extentSet_;
    // The topic without an outline still keeps the side column free of text.
    if (section_ == TopicSection::Info && !shape.quickFind && HasQuickFind(topicKey_, section_)) {
        shape.quickFind = true;
    }
    // The find bar takes the bottom of the window; the rest is laid out as without it.
    const int bar = findBar_ && findBar_->isVisible() ? findBar_->sizeHint().height() : 0;
    // With a bar 30 high, a window 400 high is laid out as 370; the lower limit of 0 covers a
    // window shorter than the bar.
    return LayOutTopicView(shape, Size{width(), std::max(0, height() - bar)});
}

void CTopicViewWnd::OpenFindBar() {
    if (!findBar_) {
        findBar_ = new CTopicFindBar(this);
        connect(findBar_, &CTopicFindBar::closed, this, [this] { FindBarClosed(); });
        auto* watcher = new CommandStateWatcher(services_, findBar_);
        watcher->Watch(findBar_->Edit());
    }
    // Open shows the bar, and LayOut reserves room only for a visible one, so the order matters.
    // If the bar is already open, its search goes on and only its edit is focused and selected
    // again.
    findBar_->Open(pane_->TopicView());
    LayOut();
}

void CTopicViewWnd::FindBarClosed() {
    // The bar hid itself before it sent the signal, so this gives its height back to the text.
    LayOut();
    update();
    pane_->ViewWindow()->setFocus(Qt::OtherFocusReason);
}

void CTopicViewWnd::LayOut() {
    const TopicViewGeometry g = Geometry();
    if (findBar_ && findBar_->isVisible()) {
        const int bar = findBar_->sizeHint().height();
        findBar_->setGeometry(0, std::max(0, height() - bar), width(), bar);
    }
    pane_->setGeometry(ToQ(g.textPane));
    // A child is placed only when it exists and the layout has a place for it; otherwise it stays
    // where it was.
    if (quickFind_ && g.quickFind) {
        quickFind_->setGeometry(ToQ(*g.quickFind));
    }
    if (hello_ && g.helloButton) {
        hello_->move(g.helloButton->left, g.helloButton->top);
    }
    if (extra_ && g.extraButton) {
        extra_->move(g.extraButton->left, g.extraButton->top);
    }
    if (info_ && g.infoButton) {
        info_->move(g.infoButton->left, g.infoButton->top);
    }
}

void CTopicViewWnd::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOut();
}

void CTopicViewWnd::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    LayOut();
}

void CTopicViewWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const TopicViewGeometry g = Geometry();
    // Only Hello and Extra have a background picture, and only while pictures are on; otherwise
    // the palette's base colour fills the window.
    const bool picture = section_ != TopicSection::Info && services_.frame->PicturesOn();
    if (picture) {
        const int id =
            section_ == TopicSection::Hello ? kHelloBackgroundPicture : kExtraBackgroundPicture;
        painter.drawImage(rect(), Art(pictures::ArtKind::Bitmap, id, devicePixelRatioF()));
        const ViewEnvironment& texts = services_.texts;
        if (const int dim =
                BackgroundPictureDimming(texts.DesktopColours(), texts.SystemWindowColour())) {
            // The dimming is a percentage turned into an alpha value: 40 gives 40 * 255 / 100 =
            // 102. At 0 nothing is laid over the picture.
            painter.fillRect(rect(), QColor(0, 0, 0, dim * 255 / 100));
        }
    } else {
        painter.fillRect(rect(), palette().base());
    }
    if (quickFind_) {
        const QString label = qt::ToQString(std::string(kQuickFindLabel));
        const QFontMetrics metrics(font());
        labelHeight_ = metrics.height();
        // drawText takes the baseline, so the ascent is added to the label's top: a top of 10 and
        // an ascent of 12 draw at 22.
        painter.drawText(g.label.x, g.label.y + metrics.ascent(), label);
    }
    if (g.noteMark && pane_->TopicView().NoteCount() > 0) {
        painter.drawImage(
            g.noteMark->x, g.noteMark->y,
            Art(pictures::ArtKind::Icon, pictures::art::kNoteMarker, devicePixelRatioF()));
    }
    const CBookmarkList* bookmarks = services_.personal.Bookmarks();
    // The same record is used by ToggleBookmark, so the mark shows the state which that command
    // changes.
    if (bookmarks && bookmarks->Contains(ShownRecord())) {
        painter.drawImage(
            g.bookmarkMark.x, g.bookmarkMark.y,
            Art(pictures::ArtKind::Icon, pictures::art::kBookmarkMarker, devicePixelRatioF()));
    }
    if (firstPaint_) {
        // Cleared before the call is queued, so later paints do not take the focus again. The
        // focus moves only after this paint event has returned.
        firstPaint_ = false;
        // A window shown beneath the active one (a restored desktop) leaves the focus there.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Find in Topic chosen before this first paint keeps the focus in the bar.
                const bool inBar = findBar_ && findBar_->isAncestorOf(QApplication::focusWidget());
                if (owner_ != nullptr && owner_->IsActive() && !inBar) {
                    pane_->ViewWindow()->setFocus(Qt::OtherFocusReason);
                }
            },
            Qt::QueuedConnection);
    }
}

std::optional<bool> CTopicViewWnd::CommandEnabled(int id) const {
    using namespace cmd;
    switch (id) {
    case kCopy:
    case kHighlighter:
    case kRemoveHighlight:
        return pane_->View().HasSelection();
    case kNote:
        // A window without an owner counts as not minimised here too, so notes stay available.
        return !(owner_ != nullptr && owner_->IsMinimised());
    case kBookmark:
        return services_.personal.Bookmarks() != nullptr;
    case kPrint:
    case kPrintDialog:
    case kPrintPreview:
    case kSaveAsPdf:
        // Printing is done by the owner, so without one these commands are greyed.
        return owner_ != nullptr;
    case kHelloDoctor:
        return hello_ != nullptr;
    case kExtraExtra:
        return extra_ != nullptr;
    case kFindInTopic:
        return pane_->View().LineCount() > 0;
    default:
        return std::nullopt;
    }
}

bool CTopicViewWnd::OnCommand(int id) {
    using namespace cmd;
    const std::optional<bool> enabled = CommandEnabled(id);
    // An empty answer hands the command back to the caller; a disabled one is swallowed, so it
    // cannot act elsewhere.
    if (!enabled) {
        return false;
    }
    if (!*enabled) {
        return true;
    }
    CTopicTextView& view = pane_->TopicView();
    switch (id) {
    case kCopy:
        view.CopySelection();
        break;
    case kHighlighter:
        view.HighlightSelection();
        break;
    case kRemoveHighlight:
        view.RemoveHighlight();
        break;
    case kNote:
        view.AddNote();
        // The first note brings the note mark into the window's margin, which is painted here and
        // not by the pane.
        update();
        break;
    case kBookmark:
        ToggleBookmark();
        break;
    case kPrint:
    case kPrintDialog:
    case kPrintPreview:
    case kSaveAsPdf:
        if (owner_ != nullptr) {
            // The result is used without a test, so each id grouped above must be one that
            // TopicPrintCommandFor knows.
            owner_->PrintTopic(*TopicPrintCommandFor(static_cast<CommandId>(id)));
        }
        break;
    case kHelloDoctor:
        OpenSection(TopicSection::Hello);
        break;
    case kExtraExtra:
        OpenSection(TopicSection::Extra);
        break;
    case kFindInTopic:
        OpenFindBar();
        break;
    default:
        break;
    }
    return true;
}

void CTopicViewWnd::Post(const CTopicRequest& request, TopicSection section) {
    // The frame gets its own copy, since the callers' requests are locals that are gone before a
    // posted message is handled.
    services_.frame->PostOpenTopic(std::make_unique<CTopicRequest>(request),
                                   static_cast<int>(section));
}

// The request carries the topic's own key, with the section passed beside it. No search text is
// set, so the section opens without the marks of this window's search.
void CTopicViewWnd::OpenSection(TopicSection section) {
    CTopicRequest request;
    request.topicKey = static_cast<std::int32_t>(topicKey_);
    request.title = CaptionFor(title_, section);
    Post(request, section);
}

void CTopicViewWnd::OpenInfo() {
    CTopicRequest request;
    request.topicKey = static_cast<std::int32_t>(topicKey_);
    // title_ is the caption made for this section, so the topic's plain title is taken back out of
    // it for Info.
    request.title = TopicTitleOf(title_);
    // The request is posted before the window closes, because closing may end this object; nothing
    // may follow CloseWindow here.
    Post(request, TopicSection::Info);
    if (owner_ != nullptr) {
        owner_->CloseWindow();
    }
}

void CTopicViewWnd::ToggleBookmark() {
    CBookmarkList* bookmarks = services_.personal.Bookmarks();
    if (!bookmarks) {
        return;
    }
    if (!bookmarks->Toggle(ShownRecord(), title_)) {
        // A failed store is reported, and the repaint and the message to the main window follow
        // all the same, so the marks are drawn from what the list now holds.
        ReportBookmarkNotStored(services_.boxes);
    }
    update();
    (void)services_.frame->SendToMainWindow(WM_QVR_BOOKMARKSCHANGED, 0, 0);
}

void CTopicViewWnd::SettingsChanged() {
    pane_->Relayout();
}

// Takes over only the search fields; the key and title in request are ignored, so the caller must
// pass a request for the topic already shown here. The text is loaded again because the search
// terms are given to the pane together with it.
void CTopicViewWnd::TakeSearch(const CTopicRequest& request) {
    request_.searchText = request.searchText;
    request_.sectionList = request.sectionList;
    request_.wholeWord = request.wholeWord;
    const std::uint32_t record = ShownRecord();
    const auto text = services_.content.TopicText(record);
    pane_->LoadTopic(static_cast<std::int32_t>(record & 0xFFFFu), text ? *text : std::string_view(),
                     request_.searchText, request_.sectionList, request_.wholeWord);
    // The title line is never searched: the first hit is the next mark after it.
    CTopicTextView& view = pane_->TopicView();
    // NextMark goes on from the caret, so the caret is first put at the very start. These calls
    // move the view itself, which is why the scroll bar is brought up to date afterwards.
    view.PlaceCaret(0, 0);
    view.SetTopLine(0);
    view.NextMark();
    pane_->UpdateScrollBar();
    update();
}

void CTopicViewWnd::AfterModal() {
    // The text takes the focus even if the outline list or the find bar had it before the dialog.
    pane_->ViewWindow()->setFocus(Qt::OtherFocusReason);
}

} // namespace qvr
