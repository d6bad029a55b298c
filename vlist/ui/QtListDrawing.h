#pragma once
// ListDrawing over a QPainter, for the rows the owner draws and the control's sunken frame.

#include "platform/ControlLibrary.h"
#include "platform/qt/QtConversions.h"
#include "vlist/ListDrawing.h"

#include <QPainter>

namespace qvr::qt {

class QtListDrawing final : public ListDrawing {
public:
    // Neither the painter nor the icons are owned; icons may be none.
    QtListDrawing(QPainter& painter, ControlIcons* icons) : painter_(painter), icons_(icons) {}

    void FillRect(const Rect& rect, Colour colour) override {
        painter_.fillRect(ToQRect(rect), ToQColor(colour));
    }
    void DrawText(int x, int y, std::string_view text, Colour colour) override {
        painter_.setPen(ToQColor(colour));
        painter_.drawText(QPoint(x, y + painter_.fontMetrics().ascent()), ToQString(text));
    }
    void DrawLine(int x1, int y1, int x2, int y2, Colour colour) override {
        painter_.fillRect(QRect(QPoint(x1, y1), QPoint(std::max(x1, x2 - 1), std::max(y1, y2 - 1))),
                          ToQColor(colour));
    }
    void DrawIcon(int x, int y, int index) override {
        if (icons_ != nullptr) {
            icons_->DrawIcon(&painter_, x, y, index);
        }
    }
    void DrawFocusRect(const Rect& rect) override {
        QPen pen(Qt::DotLine);
        painter_.save();
        painter_.setPen(pen);
        painter_.setBrush(Qt::NoBrush);
        painter_.drawRect(ToQRect(rect).adjusted(0, 0, -1, -1));
        painter_.restore();
    }

private:
    QPainter& painter_;
    ControlIcons* icons_;
};

} // namespace qvr::qt
