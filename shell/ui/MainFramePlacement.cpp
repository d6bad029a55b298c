#include "shell/ui/MainFrame.h"
// The main window's placement: shown where the settings put it, saved as one kind of rectangle
// (the outer edges) once the window manager's frame is known.

#include "platform/qt/QtConversions.h"
#include "shell/QvrApp.h"
#include "shell/ScreenPlacement.h"

#include <QGuiApplication>
#include <QScreen>

namespace qvr {
namespace {

std::vector<Rect> ScreenRects(Rect& primary) {
    std::vector<Rect> rects;
    for (QScreen* screen : QGuiApplication::screens()) {
        rects.push_back(qt::FromQRect(screen->geometry()));
    }
    if (QScreen* main = QGuiApplication::primaryScreen()) {
        primary = qt::FromQRect(main->availableGeometry());
    }
    return rects;
}

} // namespace

void CMainFrame::ShowPlaced(const MainWindowPlacement& placement) {
    if (placement.maximised) {
        showMaximized();
        return;
    }
    if (placement.move) {
        Rect primary{0, 0, 800, 600};
        const std::vector<Rect> screens = ScreenRects(primary);
        const Rect rect = PlaceOnScreens(placement.rect, screens, primary);
        pendingOuter_ = qt::ToQRect(rect);
        // The saved figures are the outer edges; the frame's margins are known only once the
        // window manager has framed the window, so the size is corrected when they are.
        move(rect.left, rect.top);
        resize(std::max(rect.Width(), 1), std::max(rect.Height(), 1));
    }
    if (placement.showCommand == kShowMaximised) {
        showMaximized();
    } else {
        // A minimised or hidden main window would hide the splash and the welcome window.
        show();
    }
    CorrectPendingSize();
}

void CMainFrame::CorrectPendingSize() {
    if (pendingOuter_.isNull() || isMaximized() || isMinimized()) {
        return;
    }
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    const QMargins margins(inner.left() - outer.left(), inner.top() - outer.top(),
                           outer.right() - inner.right(), outer.bottom() - inner.bottom());
    if (margins.isNull()) {
        return; // not framed yet (or never, without a window manager)
    }
    frameMargins_ = margins;
    const QRect wanted = pendingOuter_;
    pendingOuter_ = QRect();
    resize(std::max(wanted.width() - margins.left() - margins.right(), 1),
           std::max(wanted.height() - margins.top() - margins.bottom(), 1));
    move(wanted.topLeft());
}

void CMainFrame::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    CorrectPendingSize();
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    CorrectPendingSize();
    if (!isMaximized() && !isMinimized()) {
        const QRect outer = frameGeometry();
        const QRect inner = geometry();
        const QMargins margins(inner.left() - outer.left(), inner.top() - outer.top(),
                               outer.right() - inner.right(), outer.bottom() - inner.bottom());
        if (!margins.isNull()) {
            frameMargins_ = margins;
        }
    }
}

void CMainFrame::SavePlacement() {
    const WindowState state = isMinimized()   ? WindowState::Minimised
                              : isMaximized() ? WindowState::Maximised
                                              : WindowState::Normal;
    // One kind of rectangle: the outer edges. A minimised or maximised window keeps its normal
    // rectangle, which Qt gives without the frame; the margins last seen are added back.
    QRect outer = frameGeometry();
    if (state != WindowState::Normal) {
        outer = normalGeometry().marginsAdded(frameMargins_);
    } else if (!pendingOuter_.isNull()) {
        outer = pendingOuter_; // never framed: what was asked for is what comes back
    }
    app_.SaveMainWindowPlacement(qt::FromQRect(outer), state);
}

} // namespace qvr
