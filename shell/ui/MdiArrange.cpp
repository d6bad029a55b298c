/*
 * Splits the area's child windows into minimised and open ones, then either lines the minimised
 * ones up along the bottom edge or divides the room above them into strips.
 */
#include "shell/ui/MdiArrange.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace qvr {

void ArrangeWindows(QMdiArea& area, CommandId id) {
    const QRect client = area.viewport()->rect();
    QList<QMdiSubWindow*> open;
    QList<QMdiSubWindow*> icons;
    for (QMdiSubWindow* window : area.subWindowList()) {
        (window->isMinimized() ? icons : open).push_back(window);
    }
    if (id == cmd::kArrangeIcons) {
        int x = 0;
        for (QMdiSubWindow* icon : icons) {
            const QSize size = icon->size();
            icon->move(x, client.height() - size.height());
            x += size.width();
        }
        return;
    }
    if (open.isEmpty()) {
        return;
    }
    // Icons keep the bottom row free.
    const int bottom = icons.isEmpty() ? client.height() : client.height() - icons[0]->height();
    const auto count = static_cast<int>(open.size());
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow* window = open[i];
        if (window->isMaximized()) {
            window->showNormal();
        }
        if (id == cmd::kTileHorizontal) {
            // Both edges of a strip come from the whole height, so rounding leaves no gap and the
            // last strip ends at bottom: with bottom 100 and three windows the tops are 0, 33 and
            // 66, the heights 33, 33 and 34.
            const int top = bottom * i / count;
            window->setGeometry(0, top, client.width(), bottom * (i + 1) / count - top);
        } else {
            const int left = client.width() * i / count;
            window->setGeometry(left, 0, client.width() * (i + 1) / count - left, bottom);
        }
    }
}

} // namespace qvr
