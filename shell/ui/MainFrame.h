#pragma once
// CMainFrame: the program's main window. An MDI frame with the menu bar, the accelerators and
// the toolbar made from the command table, the status bar with its prompt and lock-key panes,
// and the frame's own commands and messages. Commands are routed by CCommandRouter: the active
// child's panes and the child, then this frame, then the application's handler table.

#include "platform/QvrMessages.h"
#include "shell/CommandHandlers.h"
#include "shell/CommandRouting.h"
#include "shell/Desktop.h"

#include <QMainWindow>
#include <deque>
#include <functional>
#include <map>
#include <memory>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QString;

namespace qvr {

class CQvrApp;
class CToolBarEx;
class HelpService;
struct MainWindowPlacement;

class CMainFrame final : public QMainWindow,
                         public CommandTarget,
                         public MessageTarget,
                         public FrameFacts,
                         public ActiveChildSource {
    Q_OBJECT
public:
    // All outlive the frame. application is the application's handler table.
    CMainFrame(CQvrApp& app, CDesktop& desktop, CCommandHandlers& application, HelpService& help);
    ~CMainFrame() override;

    QMdiArea* MdiArea() const { return mdiArea_; }
    CCommandRouter& Router() { return router_; }
    CToolBarEx* ToolBar() const { return toolBar_; }
    QLabel* MessagePane() const { return message_; }
    // The lock-key panes: CAP, NUM, SCRL.
    QLabel* LockPane(int index) const { return locks_[index]; }
    QAction* Action(CommandId id) const;
    QMenu* WindowMenu() const { return windowMenu_; }

    // Shows the frame where the settings put it.
    void ShowPlaced(const MainWindowPlacement& placement);
    // Writes the frame's edges and state to the settings file.
    void SavePlacement();

    // Puts content (which the child window then owns) into a new MDI child titled title; the
    // fresh-start windows of a build without topic list windows.
    QMdiSubWindow* AddTextWindow(QWidget* content, const QString& title);

    // Runs a command as if chosen from the menu.
    bool RouteCommand(CommandId id);
    // Asks the chain for every command's state and shows it on the menus and the toolbar.
    void UpdateCommandStates();

    // Queues a request to open a topic; the frame owns it from here, also when the program
    // exits before the event loop delivers it.
    void PostOpenTopic(std::unique_ptr<CTopicRequest> request, int section);
    std::size_t PendingRequests() const { return pending_.size(); }

    // The status bar's message pane: the prompt of id (its first line), 0 for the idle prompt.
    void ShowPrompt(CommandId id);
    // The message pane shows text; empty shows the idle prompt.
    void ShowStatusText(std::string_view text);
    // The lock-key panes from a reader that answers caps, num, scroll; a null reader leaves
    // them empty.
    using LockReader = std::function<bool(bool& caps, bool& num, bool& scroll)>;
    void SetLockReader(LockReader reader);
    void RefreshLockPanes();

    // What the list commands (cmd::kListOfBookmarks, kListOfNotes, kTopicHistory) do and
    // whether their list has entries; set by the lists' dialogs. Without one the commands are
    // greyed.
    struct ListCommand {
        std::function<bool()> hasEntries;
        std::function<void()> show;
    };
    void SetListCommand(CommandId id, ListCommand command);

    // CommandTarget: the frame's own commands.
    bool OnCommand(CommandId id) override;
    bool OnUpdateCommand(CommandId id, CommandState& state) override;
    // MessageTarget: WM_QVR_OPENTOPIC (lParam a CTopicRequest* that passes to the frame),
    // WM_QVR_BOOKMARKSCHANGED, WM_QVR_NOTESCHANGED, WM_QVR_SETTINGSCHANGED.
    LResult HandleMessage(MessageId message, WParam wParam, LParam lParam) override;
    // FrameFacts
    bool ActiveChildMaximised() const override;
    bool ProgramActive() const override { return programActive_; }
    bool HasMainWindow() const override { return true; }
    // ActiveChildSource: the active MDI child's panes and the child.
    void ActiveChildTargets(std::vector<CommandTarget*>& out) const override;

    // Runs the closing of the close box once: the desktop saved, the placement saved.
    void RunClosing();
    // While mayCloseNow answers false, a close request is remembered instead of run.
    void SetCloseGuard(std::function<bool()> mayCloseNow) { closeGuard_ = std::move(mayCloseNow); }
    bool ClosePending() const { return closePending_; }
    bool MayCloseNow() const { return !closeGuard_ || closeGuard_(); }
    // The close box's closing has run and the window closed: the program is ending.
    bool Closed() const { return closed_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateActions();
    // A menu item, key or toolbar button of the command table: its command is routed.
    void ActionTriggered();
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    void ReadBarFlags();
    void ToggleBar(CommandId id);
    void FillWindowMenu();
    void SwitchPane(bool forward);
    // The panes F6 steps through in a window's content.
    static QList<QWidget*> PanesOf(QWidget& content);
    void ApplicationStateChanged(Qt::ApplicationState state);
    void CorrectPendingSize();
    ChildWindowCore* ActiveCore() const;

    CQvrApp& app_;      // not owned
    CDesktop& desktop_; // not owned
    HelpService& help_; // not owned
    bool closed_ = false;
    CCommandRouter router_; // frame -> application
    QMdiArea* mdiArea_ = nullptr;
    QObject* background_ = nullptr; // the workspace picture's painter, a child of the area
    CToolBarEx* toolBar_ = nullptr;
    QLabel* message_ = nullptr;
    QLabel* locks_[3] = {};
    QMenu* windowMenu_ = nullptr;
    std::map<CommandId, QAction*> actions_; // owned by the frame as Qt children
    std::map<CommandId, ListCommand> lists_;
    std::deque<std::pair<std::unique_ptr<CTopicRequest>, int>> pending_;
    LockReader lockReader_;
    std::function<bool()> closeGuard_;
    bool closePending_ = false; // a close came while the guard said no
    bool toolBarShown_ = true;
    bool statusBarShown_ = true;
    bool programActive_ = false;
    QMargins frameMargins_; // the window manager's frame, once known
    QRect pendingOuter_;    // a saved outer rectangle still waiting for the frame margins
};

} // namespace qvr
