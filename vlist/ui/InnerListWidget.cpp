/*
 * Holds the visible rows as text and value pairs, paints them, and turns mouse and keyboard input
 * into calls on the frame. Rows change through InsertRow, DeleteRow, Clear and Select, which ask
 * for as little repainting as they can, and paintEvent later draws from rows_ and selected_.
 * RowRect and RowAt translate between row numbers and pixels, so painting, repaint requests and
 * clicks agree on one geometry. The frame hears of a selection change only when the mouse made it;
 * a call to Select from outside stays silent.
 */
#include "vlist/ui/InnerListWidget.h"

#include "platform/VListMessages.h"
#include "platform/qt/QtConversions.h"
#include "vlist/ui/VListWidget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace qvr::qt {

namespace {
// Milliseconds between ticks while a drag is held outside the rows.
constexpr int kDragInterval = 60;

// Zero means the key has no code here, and keyPressEvent then goes straight to the character path.
WParam KeyCode(int qtKey) {
    switch (qtKey) {
    case Qt::Key_PageUp:
        return vlmsg::kKeyPageUp;
    case Qt::Key_PageDown:
        return vlmsg::kKeyPageDown;
    case Qt::Key_End:
        return vlmsg::kKeyEnd;
    case Qt::Key_Home:
        return vlmsg::kKeyHome;
    case Qt::Key_Up:
        return vlmsg::kKeyUp;
    case Qt::Key_Down:
        return vlmsg::kKeyDown;
    case Qt::Key_Tab:
        return vlmsg::kKeyTab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return vlmsg::kKeyReturn;
    default:
        return 0;
    }
}
} // namespace

// The horizontal bar starts hidden until SetHorizontalBar shows it. Moving it shifts each row
// sideways, hence the full update on valueChanged.
InnerListWidget::InnerListWidget(VListWidget& frame, bool ownerDraw)
    : QWidget(&frame), frame_(frame), ownerDraw_(ownerDraw),
      horizontal_(new QScrollBar(Qt::Horizontal, this)) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    horizontal_->hide();
    connect(horizontal_, &QScrollBar::valueChanged, this, [this] { update(); });
    dragTimer_.setInterval(kDragInterval);
    connect(&dragTimer_, &QTimer::timeout, this, [this] { DragTick(); });
    text_ = palette().color(QPalette::Text);
    background_ = palette().color(QPalette::Base);
}

// The position is clamped, so any at beyond the end appends. The selection stays on its item: with
// row 2 selected, an insert at 1 makes it row 3. With no selection, -1 is below any valid at and
// stays -1.
void InnerListWidget::InsertRow(int at, std::string_view text, std::int32_t value) {
    at = std::clamp(at, 0, RowCount());
    rows_.insert(rows_.begin() + at, Row{std::string(text), value});
    if (selected_ >= at) {
        ++selected_;
    }
    // Only the new row is painted; the others are moved by ScrollPixels or repainted when drawing
    // comes back on after a page.
    update(RowRect(at));
}

// Deleting the selected row leaves nothing selected; deleting one above it moves the index down by
// one, so that it still names the same item.
void InnerListWidget::DeleteRow(int row) {
    if (row < 0 || row >= RowCount()) {
        return;
    }
    rows_.erase(rows_.begin() + row);
    if (selected_ == row) {
        selected_ = -1;
    } else if (selected_ > row) {
        --selected_;
    }
    update(RowRect(row));
}

void InnerListWidget::Clear() {
    rows_.clear();
    selected_ = -1;
    update();
}

// A row out of range gives -1, which a caller cannot tell from a stored value of -1.
std::int32_t InnerListWidget::RowValue(int row) const {
    return row >= 0 && row < RowCount() ? rows_[static_cast<std::size_t>(row)].value : -1;
}

void InnerListWidget::SetRowValue(int row, std::int32_t value) {
    if (row >= 0 && row < RowCount()) {
        rows_[static_cast<std::size_t>(row)].value = value;
    }
}

std::string InnerListWidget::RowText(int row) const {
    return row >= 0 && row < RowCount() ? rows_[static_cast<std::size_t>(row)].text : std::string();
}

// Any row out of range clears the selection. Both the old and the new row need a repaint, so the
// old rectangle is requested before selected_ changes.
void InnerListWidget::Select(int row) {
    const int next = row >= 0 && row < RowCount() ? row : -1;
    if (next != selected_) {
        if (selected_ >= 0) {
            update(RowRect(selected_));
        }
        selected_ = next;
        if (selected_ >= 0) {
            update(RowRect(selected_));
        }
    }
}

void InnerListWidget::ScrollPixels(int dy) {
    // The rows already moved in the model; moving the pixels leaves only the new row to paint.
    if (updatesEnabled()) {
        // The rectangle stops at ClientHeight so that the strip under the horizontal bar is not
        // dragged along.
        scroll(0, dy, QRect(0, 0, width(), ClientHeight()));
    }
}

// Paint requests made while updates are off are lost, so switching them on has to repaint
// everything.
void InnerListWidget::SetRedraw(bool on) {
    setUpdatesEnabled(on);
    if (on) {
        update();
    }
}

void InnerListWidget::SetRowHeight(int height) {
    rowHeight_ = std::max(1, height);
    update();
}

void InnerListWidget::Resize(int width, int height) {
    resize(width, height);
}

int InnerListWidget::ClientHeight() const {
    return height() - (horizontal_->isVisible() ? horizontal_->sizeHint().height() : 0);
}

void InnerListWidget::SetHorizontalBar(ScrollBarState state) {
    horizontal_->setVisible(state != ScrollBarState::Hidden);
    horizontal_->setEnabled(state == ScrollBarState::Enabled);
    PlaceHorizontalBar();
}

int InnerListWidget::SetHorizontalExtent(int extent) {
    extent_ = std::max(0, extent);
    PlaceHorizontalBar();
    update();
    return 0;
}

void InnerListWidget::SetTabStops(int count, const int* stops) {
    tabStops_.clear();
    if (stops != nullptr) {
        tabStops_.assign(stops, stops + std::max(0, count));
    }
}

void InnerListWidget::SetColours(QColor text, QColor background) {
    text_ = text;
    background_ = background;
    update();
}

// The range is the part of the extent that does not fit: an extent of 500 in a width of 300 gives
// 0 to 200. When everything fits the range is 0 to 0, which also brings the offset back to 0.
void InnerListWidget::PlaceHorizontalBar() {
    const int barHeight = horizontal_->sizeHint().height();
    horizontal_->setGeometry(0, height() - barHeight, width(), barHeight);
    horizontal_->setRange(0, std::max(0, extent_ - width()));
    horizontal_->setPageStep(std::max(1, width()));
}

// The left edge is negative once scrolled. With an offset of 120, an extent of 500, a width of 300
// and rows 16 high, row 3 is at x -120, y 48, 500 wide.
QRect InnerListWidget::RowRect(int row) const {
    return QRect(-horizontal_->value(), row * rowHeight_, std::max(width(), extent_), rowHeight_);
}

// Returns -1 above the first row and below the last one, so a click on empty space hits nothing:
// with rows 16 high, y 50 is row 3, or -1 if only three rows exist.
int InnerListWidget::RowAt(int y) const {
    if (y < 0 || rowHeight_ <= 0) {
        return -1;
    }
    const int row = y / rowHeight_;
    return row < RowCount() ? row : -1;
}

void InnerListWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The widget is marked as painting all its pixels itself, so the background must be filled
    // even where no row lies.
    painter.fillRect(rect(), background_);
    const QPalette& colours = palette();
    for (int row = 0; row < RowCount(); ++row) {
        const QRect box = RowRect(row);
        if (box.top() >= ClientHeight()) {
            break;
        }
        const bool selected = row == selected_;
        if (ownerDraw_) {
            frame_.DrawOwnerRow(painter, row, box, selected, selected && hasFocus());
            continue;
        }
        if (selected) {
            painter.fillRect(box, colours.color(QPalette::Highlight));
        }
        painter.setPen(selected ? colours.color(QPalette::HighlightedText) : text_);
        DrawRowText(painter, box, ToQString(rows_[static_cast<std::size_t>(row)].text));
    }
}

// Tab characters move the text to the next tab stop (pixels from the row's left edge), or to
// the next multiple of eight average characters past the last stop.
void InnerListWidget::DrawRowText(QPainter& painter, const QRect& box, const QString& text) {
    const QFontMetrics metrics = painter.fontMetrics();
    const int origin = box.left() + 2;
    const int every = std::max(1, 8 * metrics.averageCharWidth());
    int x = origin;
    const QStringList parts = text.split(QLatin1Char('\t'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        painter.drawText(QRect(x, box.top(), box.right() - x, box.height()),
                         Qt::AlignVCenter | Qt::AlignLeft, parts[i]);
        x += metrics.horizontalAdvance(parts[i]);
        if (i + 1 < parts.size()) {
            const int used = x - origin;
            // Takes the first stop in list order that lies beyond the text so far, counted from
            // origin. Without one, and with an average character 6 wide, every is 48: 50 used
            // pixels go on to 96, and exactly 48 also go to 96, so a tab always advances.
            const auto stop = std::find_if(tabStops_.begin(), tabStops_.end(),
                                           [used](int s) { return s > used; });
            x = origin + (stop != tabStops_.end() ? *stop : (used / every + 1) * every);
        }
    }
}

// A y outside the list counts as its nearest edge: with a client height of 100 and rows 16 high, y
// 130 becomes 99 and row 6, then the last row if there are fewer. An empty list gives -1 and
// nothing happens. The notice goes out only on a real change, unlike in mousePressEvent, where a
// click on the selected row reports again.
void InnerListWidget::SelectUnderMouse(int y) {
    const int row = std::clamp(y, 0, std::max(0, ClientHeight() - 1)) / std::max(1, rowHeight_);
    const int target = std::min(row, RowCount() - 1);
    if (target >= 0 && target != selected_) {
        Select(target);
        frame_.InnerNotice(vlmsg::kNoticeSelChange);
    }
}

void InnerListWidget::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const int row = RowAt(static_cast<int>(event->position().y()));
    if (row >= 0) {
        Select(row);
        frame_.InnerNotice(vlmsg::kNoticeSelChange);
    }
    dragging_ = true;
}

void InnerListWidget::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) {
        return;
    }
    dragY_ = static_cast<int>(event->position().y());
    const bool outside = dragY_ < 0 || dragY_ >= ClientHeight();
    // Restarting a running timer at each mouse move would keep putting off its tick, so it is
    // started only once.
    if (outside && !dragTimer_.isActive()) {
        dragTimer_.start();
    } else if (!outside) {
        dragTimer_.stop();
    }
    SelectUnderMouse(dragY_);
}

// A mouse held still sends no moves, so the last y is used again after the frame has had its tick,
// when another row may lie there.
void InnerListWidget::DragTick() {
    frame_.InnerDragTimer();
    SelectUnderMouse(dragY_);
}

void InnerListWidget::mouseReleaseEvent(QMouseEvent*) {
    dragging_ = false;
    dragTimer_.stop();
}

// The press that came before has already selected the row, so only the notice is sent.
void InnerListWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (RowAt(static_cast<int>(event->position().y())) >= 0) {
        frame_.InnerNotice(vlmsg::kNoticeDblClk);
    }
}

// An answer of -1 from the frame means it did not want the key. The key is then offered as a
// character if it prints, and at last ignored, which makes Qt pass it to the parent, the frame's
// own keyPressEvent.
void InnerListWidget::keyPressEvent(QKeyEvent* event) {
    const WParam key = KeyCode(event->key());
    if (key != 0 && frame_.InnerKey(key) != -1) {
        return;
    }
    const QString text = event->text();
    if (!text.isEmpty() && text.at(0).isPrint()) {
        const auto character = static_cast<WParam>(text.at(0).unicode());
        if (frame_.InnerChar(character) != -1) {
            return;
        }
    }
    event->ignore();
}

void InnerListWidget::focusInEvent(QFocusEvent* event) {
    frame_.InnerFocusIn();
    QWidget::focusInEvent(event);
}

void InnerListWidget::resizeEvent(QResizeEvent*) {
    PlaceHorizontalBar();
}

// Tab is a key the owner may want (to move to its find box), not the dialog's focus chain.
bool InnerListWidget::focusNextPrevChild(bool) {
    return false;
}

} // namespace qvr::qt
