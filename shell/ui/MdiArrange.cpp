#include "shell/ui/MdiArrange.h"

#include "platform/qt/QtConversions.h"
#include "shell/WindowPlacement.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>

namespace qvr {
namespace {

// The area as it is once nothing sticks out of it: without the scroll bars the windows
// outside it may be showing now.
Size WholeArea(const QMdiArea& area) {
    return qt::FromQSize(area.contentsRect().size());
}

void ArrangeIcons(const QList<QMdiSubWindow*>& icons, Size area) {
    int x = 0;
    for (QMdiSubWindow* icon : icons) {
        const QSize size = icon->size();
        icon->move(x, area.height - size.height());
        x += size.width();
    }
}

void Place(QMdiSubWindow* window, const Rect& rect) {
    if (window->isMaximized()) {
        window->showNormal();
    }
    window->setGeometry(qt::ToQRect(rect));
}

} // namespace

void ArrangeWindows(QMdiArea& area, CommandId id) {
    // The oldest first and the active window last, so that it ends on top.
    QList<QMdiSubWindow*> open;
    QList<QMdiSubWindow*> icons;
    QMdiSubWindow* active = area.activeSubWindow();
    for (QMdiSubWindow* window : area.subWindowList(QMdiArea::CreationOrder)) {
        if (window->isHidden()) {
            continue;
        }
        (window->isMinimized() ? icons : open).push_back(window);
    }
    if (open.removeOne(active)) {
        open.push_back(active);
    }
    Size whole = WholeArea(area);
    if (id == cmd::kArrangeIcons) {
        ArrangeIcons(icons, whole);
        return;
    }
    if (open.isEmpty()) {
        return;
    }
    // Icons keep the bottom row free.
    if (!icons.isEmpty()) {
        whole.height = std::max(0, whole.height - icons[0]->height());
    }
    const auto count = static_cast<int>(open.size());
    std::vector<Rect> rects;
    if (id == cmd::kCascade) {
        const int title = area.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, open[0]);
        rects = CascadeRects(count, whole, title);
    } else {
        rects = TileRects(count, whole,
                          id == cmd::kTileHorizontal ? TileOrientation::Horizontal
                                                     : TileOrientation::Vertical);
    }
    for (int i = 0; i < count; ++i) {
        Place(open[i], rects[static_cast<std::size_t>(i)]);
        open[i]->raise();
    }
    if (active != nullptr && !active->isMinimized()) {
        area.setActiveSubWindow(active);
    }
}

} // namespace qvr
