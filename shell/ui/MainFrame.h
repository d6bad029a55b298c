#pragma once
// The program's main window: an MDI frame whose placement lives in the settings file.

#include <QMainWindow>

class QMdiArea;
class QMdiSubWindow;
class QString;

namespace qvr {

class CQvrApp;
struct MainWindowPlacement;

class CMainFrame final : public QMainWindow {
    Q_OBJECT
public:
    // app outlives the frame.
    explicit CMainFrame(CQvrApp& app);

    QMdiArea* MdiArea() const { return mdiArea_; }

    // Shows the frame where the settings put it.
    void ShowPlaced(const MainWindowPlacement& placement);

    // Puts content (which the child window then owns) into a new MDI child titled title.
    QMdiSubWindow* AddTextWindow(QWidget* content, const QString& title);

    // Writes the frame's edges and state to the settings file.
    void SavePlacement();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CQvrApp& app_; // not owned
    QMdiArea* mdiArea_ = nullptr;
};

} // namespace qvr
