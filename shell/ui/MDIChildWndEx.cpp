#include "shell/ui/MDIChildWndEx.h"

#include "pictures/ui/Artwork.h"
#include "platform/qt/QtConversions.h"
#include "shell/WindowPlacement.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QStyle>

namespace qvr {

CMDIChildWndEx::CMDIChildWndEx(CDesktop& desktop, QMdiArea& area, DocType docType,
                               ChildThresholds thresholds)
    : ChildWindowCore(desktop, *this, docType, thresholds), area_(area) {
    setAttribute(Qt::WA_DeleteOnClose);
    // The frame's accelerators own the keys (Ctrl+F4 is the Close command, routed like any
    // other); the window menu's own shortcuts would make them ambiguous.
    if (QMenu* menu = systemMenu()) {
        for (QAction* action : menu->actions()) {
            action->setShortcut(QKeySequence());
        }
    }
    connect(this, &QMdiSubWindow::aboutToActivate, this, [this] { BecameActive(); });
    connect(this, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates before, Qt::WindowStates now) {
                if ((before & Qt::WindowMinimized) && !(now & Qt::WindowMinimized)) {
                    BecameActive(); // restored from an icon
                }
                if ((before & Qt::WindowMaximized) &&
                    !(now & (Qt::WindowMaximized | Qt::WindowMinimized))) {
                    // The normal place comes back after this signal; it is checked once set.
                    QMetaObject::invokeMethod(
                        this, [this] { KeepWindowInside(); }, Qt::QueuedConnection);
                }
            });
}

CMDIChildWndEx::~CMDIChildWndEx() {
    WindowDestroyed();
}

QSize CMDIChildWndEx::DefaultSize() const {
    const QSize area = area_.viewport()->size();
    return QSize(std::max(area.width() * 2 / 3, 240), std::max(area.height() * 2 / 3, 180));
}

Size CMDIChildWndEx::AreaSize() const {
    return qt::FromQSize(area_.viewport()->size());
}

int CMDIChildWndEx::TitleBarHeight() const {
    return style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
}

std::optional<Point> CMDIChildWndEx::LastOpenedOrigin() const {
    const QList<QMdiSubWindow*> windows = area_.subWindowList(QMdiArea::CreationOrder);
    for (auto at = windows.rbegin(); at != windows.rend(); ++at) {
        if (*at != this) {
            const QRect normal = (*at)->isMaximized() || (*at)->isMinimized()
                                     ? (*at)->normalGeometry()
                                     : (*at)->geometry();
            return Point{normal.x(), normal.y()};
        }
    }
    return std::nullopt;
}

bool CMDIChildWndEx::CreateChildWindow(std::string_view title, const ChildPlacement& placement) {
    setWindowTitle(qt::ToQString(title));
    // The kind's own icon; the program's icon for a kind without one.
    setWindowIcon(pictures::Artwork::Shared().Icon(
        pictures::ArtKind::Icon, IconId() != 0 ? IconId() : pictures::art::kProgramIcon));
    if (area_.addSubWindow(this) == nullptr) {
        return false;
    }
    if (placement.UsesDefaultPlace()) {
        // The area's own placement puts a window wherever it overlaps least, even half outside.
        const Size wanted = qt::FromQSize(DefaultSize());
        const Point origin = NextWindowOrigin(LastOpenedOrigin(), wanted, AreaSize());
        const Size size = FitFrom(origin, wanted, AreaSize());
        setGeometry(origin.x, origin.y, size.width, size.height);
    } else {
        MoveChildWindow(placement);
    }
    return true;
}

void CMDIChildWndEx::MoveChildWindow(const ChildPlacement& placement) {
    const Rect saved{placement.x, placement.y, placement.x + placement.width,
                     placement.y + placement.height};
    setGeometry(qt::ToQRect(KeepTitleBarReachable(saved, AreaSize(), TitleBarHeight())));
}

void CMDIChildWndEx::KeepWindowInside() {
    if (isMaximized() || isMinimized()) {
        return;
    }
    const Rect inside = KeepInside(qt::FromQRect(geometry()), AreaSize());
    if (inside != qt::FromQRect(geometry())) {
        setGeometry(qt::ToQRect(inside));
    }
}

void CMDIChildWndEx::ShowChildWindow(ShowCommand command) {
    switch (command) {
    case kShowMinimised:
        showMinimized();
        break;
    case kShowMaximised:
        showMaximized();
        break;
    default:
        show();
        break;
    }
    area_.setActiveSubWindow(this); // a new window is the active one
}

Rect CMDIChildWndEx::ChildRectInArea() const {
    // The sub-window's geometry is its frame's, relative to the area's viewport: the one kind of
    // rectangle both saved and restored.
    const QRect frame = (isMinimized() || isMaximized()) ? normalGeometry() : geometry();
    return qt::FromQRect(frame.isValid() ? frame : geometry());
}

WindowState CMDIChildWndEx::ChildState() const {
    return isMinimized()   ? WindowState::Minimised
           : isMaximized() ? WindowState::Maximised
                           : WindowState::Normal;
}

std::string CMDIChildWndEx::ChildTitle() const {
    return windowTitle().toLatin1().toStdString(); // the book's titles are single-byte text
}

bool CMDIChildWndEx::IsActiveChild() const {
    return area_.activeSubWindow() == this;
}

void CMDIChildWndEx::ActivateChild() {
    area_.setActiveSubWindow(this);
}

void CMDIChildWndEx::RestoreChild() {
    showNormal();
    area_.setActiveSubWindow(this);
}

void CMDIChildWndEx::PostToSelf(MessageId message, WParam wParam, LParam lParam) {
    // Queued with this window as the context: the call is dropped if the window goes first.
    QMetaObject::invokeMethod(
        this, [this, message, wParam, lParam] { (void)HandleMessage(message, wParam, lParam); },
        Qt::QueuedConnection);
}

void CMDIChildWndEx::DestroyChildWindow() {
    close();
}

void CMDIChildWndEx::closeEvent(QCloseEvent* event) {
    WindowDestroying();
    QMdiSubWindow::closeEvent(event);
    if (event->isAccepted()) {
        // Deletion comes later from the event loop; a closed window is out of every walk now.
        WindowDestroyed();
    }
}

} // namespace qvr
