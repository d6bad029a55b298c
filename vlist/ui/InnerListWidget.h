/*
 * One object is both the QWidget that receives Qt's events and the InnerList that the control
 * fills, so both sides work on the same rows and selection. Row numbers count from the first row
 * held, not from the start of the whole list. Text and value sit together in each row, so they
 * move as one when rows are inserted or deleted. The frame is kept by reference and owns this
 * widget, which therefore must not outlive it.
 */
#pragma once
// The inner list of the Qt control: a plain widget that paints the rows it holds (never more than
// fit), reports the user's clicks, keys and drags to its frame, and scrolls its pixels on a line
// scroll.

#include "vlist/InnerList.h"

#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>
#include <string>
#include <vector>

namespace qvr::qt {

class VListWidget;

class InnerListWidget final : public QWidget, public InnerList {
    Q_OBJECT
public:
    InnerListWidget(VListWidget& frame, bool ownerDraw);

    int RowCount() const override { return static_cast<int>(rows_.size()); }
    void InsertRow(int at, std::string_view text, std::int32_t value) override;
    void DeleteRow(int row) override;
    void Clear() override;
    std::int32_t RowValue(int row) const override;
    void SetRowValue(int row, std::int32_t value) override;
    std::string RowText(int row) const override;
    void Select(int row) override;
    int Selected() const override { return selected_; }
    void ScrollPixels(int dy) override;
    void SetRedraw(bool on) override;
    int RowHeight() const override { return rowHeight_; }
    void SetRowHeight(int height) override;
    void Resize(int width, int height) override;
    int ClientWidth() const override { return width(); }
    int ClientHeight() const override;
    void SetHorizontalBar(ScrollBarState state) override;
    int HorizontalExtent() const override { return extent_; }
    int SetHorizontalExtent(int extent) override;
    // The scroll bar's own value is the offset; no second copy is kept that could drift from it.
    int HorizontalOffset() const override { return horizontal_->value(); }
    void SetTabStops(int count, const int* stops) override;
    void SetEnabled(bool enabled) override { setEnabled(enabled); }
    void TakeFocus() override { setFocus(Qt::OtherFocusReason); }

    void SetColours(QColor text, QColor background);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Qt calls this for Tab and Shift+Tab before keyPressEvent; returning false lets the key go on
    // to keyPressEvent.
    bool focusNextPrevChild(bool next) override;

private:
    struct Row {
        std::string text;
        std::int32_t value = 0;
    };

    int RowAt(int y) const;
    void SelectUnderMouse(int y);
    void DragTick();
    void PlaceHorizontalBar();
    QRect RowRect(int row) const;
    void DrawRowText(QPainter& painter, const QRect& box, const QString& text);

    VListWidget& frame_; // owns this widget
    bool ownerDraw_;
    std::vector<Row> rows_;
    // An index into rows_, -1 for none. InnerList requires it to follow its row: with row 3
    // selected, an insertion at 1 makes it 4, and deleting row 3 makes it -1.
    int selected_ = -1;
    int rowHeight_ = 16;
    int extent_ = 0;
    std::vector<int> tabStops_;
    QScrollBar* horizontal_; // child, owned by Qt
    QTimer dragTimer_;
    int dragY_ = 0;
    bool dragging_ = false;
    QColor text_;
    QColor background_;
};

} // namespace qvr::qt
