#pragma once
// CMDIChildWndEx: the Qt base of every topic and list window. It is a sub-window of the main
// frame's MDI area and the window-system host of its own core (ChildWindowCore), so the
// derived windows override the core's operations (Restore, Save, Discard, CreatedCorrectly,
// BookmarksChanged, NotesChanged, CloseKind, BeforeModal, AfterModal, HandleMessage) and set
// their content with setWidget().
//
// Life: made (usually through a maker of CDesktop's table) -> Create(n) adds it to the MDI area
// and registers it -> closing it (close box, Ctrl+F4, Close All) saves or discards its desktop
// entry -> it deletes itself and leaves the registry.

#include "shell/ChildWindow.h"

#include <QMdiSubWindow>
#include <optional>

class QMdiArea;

namespace qvr {

class CMDIChildWndEx : public QMdiSubWindow, public ChildWindowCore, protected ChildWindowHost {
    Q_OBJECT
public:
    // desktop and area outlive the window.
    CMDIChildWndEx(CDesktop& desktop, QMdiArea& area, DocType docType, ChildThresholds thresholds);
    ~CMDIChildWndEx() override;

    QMdiArea& Area() const { return area_; }

    // Default size of a window opened at the default place: two thirds of the area.
    QSize DefaultSize() const;
    // The area windows are placed in, and where the window opened last (of any kind) begins.
    Size AreaSize() const;
    std::optional<Point> LastOpenedOrigin() const;

protected:
    // ChildWindowHost
    bool CreateChildWindow(std::string_view title, const ChildPlacement& placement) override;
    void MoveChildWindow(const ChildPlacement& placement) override;
    void ShowChildWindow(ShowCommand show) override;
    Rect ChildRectInArea() const override;
    WindowState ChildState() const override;
    std::string ChildTitle() const override;
    bool IsActiveChild() const override;
    void ActivateChild() override;
    void RestoreChild() override;
    void PostToSelf(MessageId message, WParam wParam, LParam lParam) override;
    void DestroyChildWindow() override;

    void closeEvent(QCloseEvent* event) override;

private:
    int TitleBarHeight() const;
    // Back from maximised: the whole window inside the area.
    void KeepWindowInside();

    QMdiArea& area_; // not owned
};

} // namespace qvr
