#include "shell/ui/MainFrame.h"

#include "pictures/ui/Artwork.h"
#include "pictures/ui/PictureBackground.h"
#include "platform/HelpService.h"
#include "platform/qt/QtConversions.h"
#include "platform/qt/QtWaitCursor.h"
#include "shell/CommandTable.h"
#include "shell/QvrApp.h"
#include "shell/ScreenPlacement.h"
#include "shell/SettingsCatalogue.h"
#include "shell/StringTable.h"
#include "shell/ui/MdiArrange.h"
#include "shell/ui/ToolBarEx.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

namespace qvr {
namespace {

namespace options = settings::options;

constexpr const char* kCommandProperty = "qvrCommand";

// A null action, or one without the property such as an entry of the open-window list, gives 0,
// which ShowPrompt takes as the idle text.
CommandId CommandOf(const QAction* action) {
    return action ? static_cast<CommandId>(action->property(kCommandProperty).toInt()) : 0;
}

} // namespace

CMainFrame::CMainFrame(CQvrApp& app, CDesktop& desktop, CCommandHandlers& application,
                       HelpService& help)
    : app_(app), desktop_(desktop), help_(help), router_(this, this, &application) {
    setWindowTitle(qt::ToQString(strings::kProgramTitle));
    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName(QStringLiteral("mdiClient"));
    mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea_);
    background_ = new pictures::CPictureBackground(*mdiArea_, [&app] { return app.PictureFlag(); });
    setWindowIcon(
        pictures::Artwork::Shared().Icon(pictures::ArtKind::Icon, pictures::art::kProgramIcon));
    resize(800, 600);
    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    ReadBarFlags();
    desktop_.SetFrameFacts(this);
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, [this] { UpdateCommandStates(); });
    // Alt+Minus opens the active window's own menu (Restore, Move, Size, Minimize, Maximize,
    // Close), so that its place and size can be changed without a mouse.
    auto* windowMenuKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Minus), this);
    connect(windowMenuKey, &QShortcut::activated, this, [this] {
        if (QMdiSubWindow* active = mdiArea_->activeSubWindow()) {
            active->showSystemMenu();
        }
    });
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            &CMainFrame::ApplicationStateChanged);
    qApp->installEventFilter(this);
    programActive_ = QGuiApplication::applicationState() == Qt::ApplicationActive;
    UpdateCommandStates();
}

CMainFrame::~CMainFrame() {
    // The MDI area outlives this class's members while QWidget tears it down; its last
    // activation signals must not reach them.
    disconnect(mdiArea_, nullptr, this, nullptr);
    // The painter filters the area's viewport: it goes before the area is torn down, whose
    // last events would otherwise reach it through a half-destroyed area.
    delete background_;
    toolBar_->SetPromptSink({}); // the toolbar outlives this class's part of the frame
    CBubble::Instance().SetPromptSink({});
    // QObject would drop these connections itself, but only after this class's members are gone; a
    // late signal or event must not find them destroyed. The desktop's pointer to the frame is
    // cleared for the same reason.
    disconnect(qApp, nullptr, this, nullptr);
    qApp->removeEventFilter(this);
    desktop_.SetFrameFacts(nullptr);
}

void CMainFrame::CreateActions() {
    for (const CommandRow& row : CommandRows()) {
        if (row.id == cmd::ID_APP_STARTUP) {
            continue;
        }
        auto* action = new QAction(this);
        action->setProperty(kCommandProperty, static_cast<int>(row.id));
        action->setText(row.text.empty() ? qt::ToQString(BubblePart(LoadString(row.id)))
                                         : qt::ToQString(row.text));
        QList<QKeySequence> keys;
        for (std::string_view key : row.keys) {
            if (!key.empty()) {
                keys.push_back(
                    QKeySequence::fromString(qt::ToQString(key), QKeySequence::PortableText));
            }
        }
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        action->setCheckable(row.id == cmd::kToolbar || row.id == cmd::kStatusBar);
        connect(action, &QAction::triggered, this, &CMainFrame::ActionTriggered);
        addAction(action); // the keys work whether or not the command has a menu item
        actions_[row.id] = action;
    }
}

void CMainFrame::CreateMenus() {
    for (const MenuTitle& title : MenuTitles()) {
        QMenu* menu = menuBar()->addMenu(qt::ToQString(title.title));
        bool first = true;
        for (const CommandRow& row : CommandRows()) {
            if (row.menu != title.menu) {
                continue;
            }
            if (row.menuBreak == MenuBreak::SeparatorBefore && !first) {
                menu->addSeparator();
            }
            menu->addAction(actions_.at(row.id));
            first = false;
        }
        connect(menu, &QMenu::aboutToShow, this, [this] { UpdateCommandStates(); });
        // Menu items show their prompts at once; the bubble belongs to the toolbar only.
        // A toolbar button shares its menu item's action, whose hover the menu hears too; the
        // button's prompt waits for its bubble.
        connect(menu, &QMenu::hovered, this, [this, menu](QAction* a) {
            if (menu->isVisible()) {
                ShowPrompt(CommandOf(a));
            }
        });
        connect(menu, &QMenu::aboutToHide, this, [this] { ShowPrompt(0); });
        if (title.menu == Menu::Window) {
            windowMenu_ = menu;
            connect(menu, &QMenu::aboutToShow, this, &CMainFrame::FillWindowMenu);
        }
    }
}

void CMainFrame::FillWindowMenu() {
    // The open windows follow the table's items, the active one checked.
    for (QAction* action : windowMenu_->actions()) {
        if (action->property("qvrWindowEntry").toBool()) {
            windowMenu_->removeAction(action);
            action->deleteLater();
        }
    }
    const QList<QMdiSubWindow*> windows = mdiArea_->subWindowList();
    if (windows.isEmpty()) {
        return;
    }
    QAction* separator = windowMenu_->addSeparator();
    separator->setProperty("qvrWindowEntry", true);
    int number = 1;
    for (QMdiSubWindow* window : windows) {
        const QString label = number <= 9
                                  ? QStringLiteral("&%1 %2").arg(number).arg(window->windowTitle())
                                  : QStringLiteral("%1 %2").arg(number).arg(window->windowTitle());
        QAction* entry = windowMenu_->addAction(label);
        entry->setProperty("qvrWindowEntry", true);
        // Only the active window's entry is a check item: the others would show empty boxes.
        const bool active = window == mdiArea_->activeSubWindow();
        entry->setCheckable(active);
        entry->setChecked(active);
        QPointer<QMdiSubWindow> target(window);
        connect(entry, &QAction::triggered, this, [this, target] {
            if (target) {
                if (target->isMinimized()) {
                    target->showNormal();
                }
                mdiArea_->setActiveSubWindow(target);
            }
        });
        ++number;
    }
}

void CMainFrame::CreateToolBar() {
    toolBar_ = new CToolBarEx(QStringLiteral("Toolbar"), this);
    toolBar_->setObjectName(QStringLiteral("toolbar"));
    toolBar_->setIconSize(QSize(kToolbarImageWidth, kToolbarImageHeight));
    // Passed on to the frame, a right click would open Qt's own menu for hiding toolbars, which
    // changes the bar without ToggleBar and so without saving the flag.
    toolBar_->setContextMenuPolicy(Qt::PreventContextMenu);
    toolBar_->SetPromptSink([this](CommandId id) { ShowPrompt(id); });
    int image = 0; // the strip's images go to the buttons in order
    for (const CommandId id : MainToolbarLayout()) {
        // A 0 in the layout is a gap and uses up no image: with the layout A, 0, B the buttons get
        // images 0 and 1. Adding a button in the middle therefore shifts the images of those after
        // it.
        if (id == 0) {
            toolBar_->addSeparator();
            continue;
        }
        QAction* action = actions_.at(id);
        action->setIcon(pictures::Artwork::Shared().FrameIcon(
            pictures::ArtKind::Bitmap, pictures::art::kMainToolbar, image++));
        QToolButton* button = toolBar_->AddCommandButton(action, id);
        button->setFixedSize(kToolbarButtonWidth, kToolbarButtonHeight);
    }
    addToolBar(Qt::TopToolBarArea, toolBar_);
}

void CMainFrame::CreateStatusBar() {
    message_ = new QLabel(this);
    // Plain text keeps Qt from reading a prompt with angle brackets as markup.
    message_->setTextFormat(Qt::PlainText);
    message_->setObjectName(QStringLiteral("messagePane"));
    statusBar()->addWidget(message_, 1);
    // The order is that of the lock reader's three results, caps, num, scroll, and must match the
    // names in RefreshLockPanes.
    const char* const names[] = {"CAP", "NUM", "SCRL"};
    for (int i = 0; i < 3; ++i) {
        locks_[i] = new QLabel(this);
        locks_[i]->setTextFormat(Qt::PlainText);
        locks_[i]->setObjectName(QString::fromLatin1(names[i]));
        // The width is fixed from the pane's own word plus 8 pixels, so the panes do not shift as
        // the text comes and goes.
        locks_[i]->setMinimumWidth(locks_[i]->fontMetrics().horizontalAdvance(names[i]) + 8);
        locks_[i]->setAlignment(Qt::AlignCenter);
        locks_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        statusBar()->addPermanentWidget(locks_[i]);
    }
    statusBar()->setObjectName(QStringLiteral("statusBar"));
    ShowPrompt(0);
}

// Only a stored 1 shows a bar; any other number, 2 for example, hides it just as 0 does.
void CMainFrame::ReadBarFlags() {
    ProfileFile& settings = app_.Settings();
    toolBarShown_ =
        settings.ReadInt(options::kSection, options::kToolBar, options::kToolBarDefault) == 1;
    statusBarShown_ =
        settings.ReadInt(options::kSection, options::kStatusBar, options::kStatusBarDefault) == 1;
    toolBar_->setVisible(toolBarShown_);
    statusBar()->setVisible(statusBarShown_);
}

void CMainFrame::ToggleBar(CommandId id) {
    const bool tool = id == cmd::kToolbar;
    QWidget* bar = tool ? static_cast<QWidget*>(toolBar_) : statusBar();
    // isVisibleTo asks whether the bar would show if the frame did. Plain isVisible would be false
    // for both bars while the frame is hidden.
    const bool shown = !bar->isVisibleTo(this);
    bar->setVisible(shown);
    // The bar follows the user at once; the flag only when the write succeeded.
    if (app_.Settings().WriteInt(options::kSection, tool ? options::kToolBar : options::kStatusBar,
                                 shown ? 1 : 0)) {
        (tool ? toolBarShown_ : statusBarShown_) = shown;
    }
}

// Gives null for an id without an action, unlike the at() lookups used while building.
QAction* CMainFrame::Action(CommandId id) const {
    const auto found = actions_.find(id);
    return found == actions_.end() ? nullptr : found->second;
}

void CMainFrame::ActionTriggered() {
    if (const auto* action = qobject_cast<const QAction*>(sender())) {
        (void)RouteCommand(CommandOf(action));
    }
}

// The refresh follows even when nobody handled the command. The answer says whether some target
// did.
bool CMainFrame::RouteCommand(CommandId id) {
    const bool handled = router_.Route(id);
    UpdateCommandStates();
    return handled;
}

// Asks the router about each action in turn. setChecked does not emit triggered, so setting the
// mark here cannot run the command again.
void CMainFrame::UpdateCommandStates() {
    for (const auto& [id, action] : actions_) {
        const CommandState state = router_.Update(id);
        action->setEnabled(state.enabled);
        if (action->isCheckable()) {
            action->setChecked(state.checked);
        }
    }
}

// Id 0 means that nothing is pointed at and brings back the idle text. For other ids only the
// prompt part of the string is shown; the bubble part belongs to the toolbar.
void CMainFrame::ShowPrompt(CommandId id) {
    const std::string_view text =
        id == 0 ? LoadString(kIdlePromptString) : PromptPart(LoadString(id));
    message_->setText(qt::ToQString(text));
}

void CMainFrame::ShowStatusText(std::string_view text) {
    if (text.empty()) {
        ShowPrompt(0);
    } else {
        message_->setText(qt::ToQString(text));
    }
}

// The panes are filled at once, as the next key or activation may be long in coming. An empty
// reader is allowed and clears them.
void CMainFrame::SetLockReader(LockReader reader) {
    lockReader_ = std::move(reader);
    RefreshLockPanes();
}

void CMainFrame::RefreshLockPanes() {
    bool on[3] = {false, false, false};
    if (!lockReader_ || !lockReader_(on[0], on[1], on[2])) {
        for (QLabel* pane : locks_) {
            pane->clear(); // the platform does not tell: the panes stay empty
        }
        return;
    }
    const char* const names[] = {"CAP", "NUM", "SCRL"};
    for (int i = 0; i < 3; ++i) {
        locks_[i]->setText(on[i] ? QString::fromLatin1(names[i]) : QString());
    }
}

// A second call for the same id replaces the first. Until an id is registered here, the frame
// declines both its update and its command.
void CMainFrame::SetListCommand(CommandId id, ListCommand command) {
    lists_[id] = std::move(command);
    UpdateCommandStates();
}

// Takes ownership of the request and returns before the topic opens; a null request is ignored.
// Each post queues one call and each call takes the front entry, so topics open in the order they
// were posted.
void CMainFrame::PostOpenTopic(std::unique_ptr<CTopicRequest> request, int section) {
    if (!request) {
        return;
    }
    // The request waits in the member, not in the queued call: if the frame goes first, Qt drops
    // the call and the queue frees the request.
    pending_.emplace_back(std::move(request), section);
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (pending_.empty()) {
                return;
            }
            // The entry is taken out before it is handled, so a topic that posts another while
            // opening finds the queue in order. Ownership then crosses the message as a raw
            // pointer in lParam.
            auto [queued, queuedSection] = std::move(pending_.front());
            pending_.pop_front();
            (void)HandleMessage(WM_QVR_OPENTOPIC, static_cast<WParam>(queuedSection),
                                reinterpret_cast<LParam>(queued.release()));
        },
        Qt::QueuedConnection);
}

LResult CMainFrame::HandleMessage(MessageId message, WParam wParam, LParam lParam) {
    switch (message) {
    case WM_QVR_OPENTOPIC: {
        // Takes back the ownership that the sender released. Whoever sends this message must pass
        // a heap request that nobody else deletes; it is claimed first so that it is freed on each
        // way out.
        std::unique_ptr<CTopicRequest> request(reinterpret_cast<CTopicRequest*>(lParam));
        // The wait cursor lasts until this case returns, so it also covers the refresh of the
        // command states.
        const qt::WaitCursor wait;
        desktop_.OpenTopic(std::move(request), wParam);
        UpdateCommandStates();
        return 0;
    }
    case WM_QVR_BOOKMARKSCHANGED:
        desktop_.BroadcastBookmarksChanged();
        return 0;
    case WM_QVR_NOTESCHANGED:
        desktop_.BroadcastNotesChanged();
        return 0;
    case WM_QVR_SETTINGSCHANGED:
        desktop_.BroadcastSettingsChanged();
        return 0;
    default:
        return 0;
    }
}

void CMainFrame::ActiveChildTargets(std::vector<CommandTarget*>& out) const {
    if (ChildWindowCore* core = ActiveCore()) {
        core->CommandTargets(out);
    }
}

// The cast gives null both when no window is active and when the active one is a plain text window
// without a core, so callers must test the result.
ChildWindowCore* CMainFrame::ActiveCore() const {
    return dynamic_cast<ChildWindowCore*>(mdiArea_->activeSubWindow());
}

bool CMainFrame::ActiveChildMaximised() const {
    const QMdiSubWindow* active = mdiArea_->activeSubWindow();
    return active != nullptr && active->isMaximized();
}

// True means that the frame answered for the command, false that it is not the frame's. The help
// commands leave the state as it came in.
bool CMainFrame::OnUpdateCommand(CommandId id, CommandState& state) {
    // The two can differ: windows may be open with none of them active. Cascade and Tile then stay
    // possible while Close and the pane commands are not.
    const bool anyChild = !mdiArea_->subWindowList().isEmpty();
    const bool activeChild = mdiArea_->activeSubWindow() != nullptr;
    switch (id) {
    case cmd::kClose:
    case cmd::kCloseAll:
    case cmd::kNextPane:
    case cmd::kPreviousPane:
        state.enabled = activeChild;
        return true;
    case cmd::kNextWindow:
    case cmd::kCascade:
    case cmd::kTileHorizontal:
    case cmd::kTileVertical:
    case cmd::kArrangeIcons:
        state.enabled = anyChild;
        return true;
    case cmd::kToolbar:
        state.checked = toolBar_->isVisibleTo(this);
        return true;
    case cmd::kStatusBar:
        state.checked = statusBar()->isVisibleTo(this);
        return true;
    case cmd::kHelpContents:
    case cmd::kHelpSearch:
    case cmd::kHelpOnHelp:
    case cmd::kProductSupport:
    case cmd::kHelp:
    case cmd::kContextHelp:
        return true;
    case cmd::kListOfBookmarks:
    case cmd::kListOfNotes:
    case cmd::kTopicHistory: {
        const auto found = lists_.find(id);
        if (found == lists_.end()) {
            return false;
        }
        // A list registered without a hasEntries function counts as empty and is disabled.
        state.enabled = found->second.hasEntries && found->second.hasEntries();
        return true;
    }
    default:
        return false;
    }
}

bool CMainFrame::OnCommand(CommandId id) {
    switch (id) {
    case cmd::kClose:
        if (QMdiSubWindow* active = mdiArea_->activeSubWindow()) {
            active->close();
        }
        return true;
    case cmd::kCloseAll:
        desktop_.CloseAll();
        // Windows outside the registry (the fresh-start text windows) close too.
        for (QMdiSubWindow* window : mdiArea_->subWindowList()) {
            if (dynamic_cast<ChildWindowCore*>(window) == nullptr) {
                window->close();
            }
        }
        return true;
    case cmd::kNextWindow:
        mdiArea_->activateNextSubWindow();
        return true;
    case cmd::kCascade:
    case cmd::kTileHorizontal:
    case cmd::kTileVertical:
    case cmd::kArrangeIcons:
        ArrangeWindows(*mdiArea_, id);
        return true;
    case cmd::kToolbar:
    case cmd::kStatusBar:
        ToggleBar(id);
        return true;
    case cmd::kHelpContents:
        help_.ShowContents();
        return true;
    case cmd::kHelpSearch:
        help_.ShowKeywordSearch("");
        return true;
    case cmd::kHelpOnHelp:
        help_.ShowHelpOnHelp();
        return true;
    case cmd::kProductSupport:
        help_.ShowContext(kProductSupportContext);
        return true;
    case cmd::kHelp:
        help_.ShowActiveContext();
        return true;
    case cmd::kContextHelp:
        help_.EnterContextMode();
        return true;
    case cmd::kNextPane:
    case cmd::kPreviousPane:
        SwitchPane(id == cmd::kNextPane);
        return true;
    case cmd::kListOfBookmarks:
    case cmd::kListOfNotes:
    case cmd::kTopicHistory: {
        const auto found = lists_.find(id);
        if (found == lists_.end()) {
            return false;
        }
        if (found->second.show) {
            found->second.show();
        }
        return true;
    }
    default:
        return false;
    }
}

void CMainFrame::SwitchPane(bool forward) {
    QMdiSubWindow* active = mdiArea_->activeSubWindow();
    QWidget* content = active != nullptr ? active->widget() : nullptr;
    if (content == nullptr) {
        return;
    }
    const QList<QWidget*> panes = PanesOf(*content);
    if (panes.isEmpty()) {
        return;
    }
    // The pane that holds the focus: a control made of several widgets (a list and its rows)
    // is one pane, so that F6 always leaves it.
    qsizetype at = -1;
    for (QWidget* w = QApplication::focusWidget(); w != nullptr && at < 0; w = w->parentWidget()) {
        at = panes.indexOf(w);
    }
    const qsizetype count = panes.size();
    const qsizetype next = at < 0 ? 0 : (at + (forward ? 1 : count - 1)) % count;
    panes[next]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

QList<QWidget*> CMainFrame::PanesOf(QWidget& content) {
    // The focusable widgets of the window in its tab order, each counted once with what it
    // holds: one inside another pane belongs to that pane.
    auto focusable = [](const QWidget* w) {
        return w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
    };
    auto insidePane = [&](const QWidget* w) {
        for (const QWidget* up = w->parentWidget(); up != nullptr && up != &content;
             up = up->parentWidget()) {
            if (focusable(up)) {
                return true;
            }
        }
        return false;
    };
    QList<QWidget*> panes;
    if (focusable(&content)) {
        panes.push_back(&content);
    }
    QWidget* w = &content;
    for (int guard = 0; guard < 10000; ++guard) {
        w = w->nextInFocusChain();
        if (w == nullptr || w == &content) {
            break;
        }
        if (content.isAncestorOf(w) && focusable(w) && !insidePane(w) && !panes.contains(w)) {
            panes.push_back(w);
        }
    }
    return panes;
}

void CMainFrame::ApplicationStateChanged(Qt::ApplicationState state) {
    programActive_ = state == Qt::ApplicationActive;
    if (!programActive_) {
        // Another program took the input, as a cancel-mode event would say: the bubble goes.
        CBubble::Instance().Logic().EndTracking();
    }
    if (programActive_) {
        if (ChildWindowCore* core = ActiveCore()) {
            // The child is told through its message queue, so it reacts after this signal has been
            // dealt with.
            core->Host().PostToSelf(WM_QVR_CHILDACTIVATED, 0, 0);
        }
        // The lock keys may have been pressed while another program had the keyboard, and no key
        // event came here for that.
        RefreshLockPanes();
    }
}

// Qt wraps the content in a plain sub-window that takes ownership of it and deletes itself on
// closing. It has no core, so the desktop does not know it, and the close-all command has to find
// it separately.
QMdiSubWindow* CMainFrame::AddTextWindow(QWidget* content, const QString& title) {
    QMdiSubWindow* child = mdiArea_->addSubWindow(content);
    child->setAttribute(Qt::WA_DeleteOnClose);
    child->setWindowTitle(title);
    child->resize(360, 420);
    child->show();
    return child;
}

void CMainFrame::RunClosing() {
    // Every key the closing writes reaches the settings file in one replace: a large file is
    // read and written once, and a kill meanwhile leaves the old file or the new one.
    ProfileFile& settings = app_.Settings();
    const bool batched = settings.BeginBatch();
    if (app_.BeginClosing()) {
        OnCommand(cmd::kCloseAll);
    }
    SavePlacement();
    if (batched) {
        (void)settings.CommitBatch();
    }
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (closed_) {
        event->accept();
        return;
    }
    if (closeGuard_ && !closeGuard_()) {
        // Asked to close while the start-up is still restoring the desktop: closing now would
        // save a desktop of nothing over the one being restored. It closes when that is done.
        closePending_ = true;
        event->ignore();
        return;
    }
    closePending_ = false;
    RunClosing();
    event->accept();
    closed_ = true;
    // Nothing outlives the main window: the help window has no parent and would otherwise keep
    // the program running with no main window, where a second start only finds this copy. The
    // loop ends once this window is hidden (quit closes every window first: this one again,
    // which then only agrees).
    help_.Close();
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

bool CMainFrame::event(QEvent* event) {
    // QMainWindow would show the tip as a temporary status bar message, which hides the message
    // pane while it lasts.
    if (event->type() == QEvent::StatusTip) {
        return true; // prompts come from the command table only
    }
    return QMainWindow::event(event);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    // A shortcut is matched right after this event; a command that became possible since the
    // last update (a selection made with the keyboard enables Ctrl+H) must be enabled by then.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool function = key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F35;
        // Ctrl+H or F5 brings a refresh, a plain h does not, so ordinary typing does not query the
        // router for each command. The key itself is not consumed.
        if (function || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            UpdateCommandStates();
        }
    }
    if (event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The states are read afresh from the reader instead of being flipped here, so a missed
        // key cannot leave the panes wrong for good.
        if (key == Qt::Key_CapsLock || key == Qt::Key_NumLock || key == Qt::Key_ScrollLock) {
            RefreshLockPanes();
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // The event also comes when activation is lost, hence the second test. Moving between the
    // program's own windows leaves the application state alone, so ApplicationStateChanged would
    // not refresh the panes then.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        RefreshLockPanes();
    }
}

} // namespace qvr
