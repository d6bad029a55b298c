/*
 * Runs a CTextView inside a Qt widget. Qt's input handlers pass events to view_, and the view
 * answers through the ViewWindow calls, which mostly mark areas with update() or forward to pane_.
 * paintEvent then draws the text, the caret over it and, in a focused preview, the frame on top.
 * The caret is plain state here: CreateCaret must come before ShowCaret, and blink_ flips caretOn_
 * while the caret is shown. Until SetView has run view_ is null, so the handlers test it before
 * they use it.
 */
#include "textengine/ui/TextViewWidget.h"

#include "platform/qt/QtConversions.h"
#include "textengine/ui/NoteDialog.h"
#include "textengine/ui/TextPane.h"
#include "textengine/ui/TextViewAccessible.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QScrollBar>

namespace qvr {

Key ViewKeyFor(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Left:
        return Key::Left;
    case Qt::Key_Right:
        return Key::Right;
    case Qt::Key_Up:
        return Key::Up;
    case Qt::Key_Down:
        return Key::Down;
    case Qt::Key_Home:
        return Key::Home;
    case Qt::Key_End:
        return Key::End;
    case Qt::Key_PageUp:
        return Key::PageUp;
    case Qt::Key_PageDown:
        return Key::PageDown;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: // Shift+Tab arrives as its own key
        return Key::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Key::Enter;
    case Qt::Key_Shift:
        return Key::Shift;
    case Qt::Key_Delete:
        return Key::Delete;
    default:
        return Key::Other;
    }
}

CTextViewWidget::CTextViewWidget(CTextPane& pane, ViewEnvironment& environment)
    : pane_(pane), environment_(environment) {
    InstallTextViewAccessibility();
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::ArrowCursor);
    setAttribute(Qt::WA_OpaquePaintEvent); // the view erases what it repaints itself
    connect(&blink_, &QTimer::timeout, this, &CTextViewWidget::BlinkCaret);
    const int flash = QApplication::cursorFlashTime();
    // The flash time covers one phase on and one phase off, while each timer tick flips the phase,
    // so the interval is half of it: 1000 ms gives a tick every 500 ms.
    blink_.setInterval(flash > 0 ? flash / 2 : 500);
}

// Left to the members' own destruction, view_ would go after blink_ and the caret fields, which
// are declared later and so die first. Resetting it here keeps them all usable for the view's last
// calls, and reset() empties the pointer before it deletes the view.
CTextViewWidget::~CTextViewWidget() {
    // The view saves its annotations as it goes; it may still call its window while it goes.
    view_.reset();
}

void CTextViewWidget::SetView(std::unique_ptr<CTextView> view) {
    view_ = std::move(view);
}

// Made on first use without a painter, so it serves for measuring outside a paint pass. The widget
// keeps ownership and hands out the same surface each time.
Surface* CTextViewWidget::MeasuringSurface() {
    if (!measuring_) {
        measuring_ = std::make_unique<qt::QtSurface>(nullptr, *this);
    }
    return measuring_.get();
}

Size CTextViewWidget::ClientSize() const {
    return {width(), height()};
}

void CTextViewWidget::Invalidate(const Rect* rect) {
    if (rect) {
        update(qt::ToQRect(*rect));
    } else {
        update();
    }
}

void CTextViewWidget::ScrollPixels(int dy) {
    // The caret's old cell moves with the pixels; both places are drawn again.
    UpdateCaretArea();
    scroll(0, dy);
    update(CaretRect().translated(0, dy));
    if (hasFocus() && qobject_cast<const CPreviewPane*>(&pane_) != nullptr) {
        update(); // the focus frame would move with the pixels
    }
}

// A new caret starts hidden, so ShowCaret must follow. The old caret's cell is marked first, while
// its size is still known, and sizes below 1 are raised to 1 to keep the rectangle from being
// empty.
void CTextViewWidget::CreateCaret(int width, int height) {
    UpdateCaretArea();
    caretCreated_ = true;
    caretShown_ = false;
    caretSize_ = QSize(std::max(1, width), std::max(1, height));
}

void CTextViewWidget::DestroyCaret() {
    // This has to come before caretCreated_ is cleared, because UpdateCaretArea does nothing
    // without a created caret and the old one would stay on the screen.
    UpdateCaretArea();
    caretCreated_ = false;
    caretShown_ = false;
    blink_.stop();
}

void CTextViewWidget::ShowCaret() {
    // Calls do not nest: after two HideCaret calls a single ShowCaret brings the caret back.
    if (!caretCreated_ || caretShown_) {
        return;
    }
    caretShown_ = true;
    caretOn_ = true;
    blink_.start();
    UpdateCaretArea();
}

void CTextViewWidget::HideCaret() {
    if (!caretShown_) {
        return;
    }
    UpdateCaretArea();
    caretShown_ = false;
    blink_.stop();
}

void CTextViewWidget::SetCaretPosition(Point topLeft) {
    UpdateCaretArea();
    caretAt_ = qt::ToQPoint(topLeft);
    caretOn_ = true; // a moved caret shows at once
    UpdateCaretArea();
}

void CTextViewWidget::BlinkCaret() {
    caretOn_ = !caretOn_;
    UpdateCaretArea();
}

void CTextViewWidget::UpdateCaretArea() {
    if (caretCreated_) {
        update(CaretRect());
    }
}

void CTextViewWidget::CaptureMouse() {
    grabMouse();
}

void CTextViewWidget::ReleaseMouse() {
    releaseMouse();
}

bool CTextViewWidget::HasFocus() const {
    return hasFocus();
}

// Inside an MDI area the active subwindow decides, even when the application's window itself is
// not the active one. Only a view outside such an area asks about its top-level window.
bool CTextViewWidget::IsActive() const {
    for (const QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (const auto* sub = qobject_cast<const QMdiSubWindow*>(w); sub && sub->mdiArea()) {
            return sub->mdiArea()->activeSubWindow() == sub;
        }
    }
    return isActiveWindow();
}

void CTextViewWidget::ActivateAndFocus() {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w); sub && sub->mdiArea()) {
            sub->mdiArea()->setActiveSubWindow(sub);
            break;
        }
    }
    // The subwindow has been chosen by now, so activating the top-level window and taking the
    // focus last leaves the keyboard with this view.
    activateWindow();
    setFocus(Qt::MouseFocusReason);
}

LResult CTextViewWidget::SendToOwner(MessageId message, WParam wParam, LParam lParam) {
    return pane_.SendToOwner(message, wParam, lParam);
}

void CTextViewWidget::UpdateScrollBar() {
    pane_.UpdateScrollBar();
}

void CTextViewWidget::CaretLineChanged(int line) {
    pane_.CaretLineChanged(line);
    AnnounceTextChanges(*this);
}

void CTextViewWidget::RedrawOwner() {
    pane_.update();
}

// Blocks until the dialog closes. text changes only on kNoteOk; deletion leaves it as it was, and
// any other way of closing the dialog is reported as kNoteCancel.
int CTextViewWidget::RunNoteEditor(std::string& text, const NoteChoice& choose) {
    CNoteDlg dialog(environment_.Messages(), text, this);
    dialog.OnChosen(choose);
    const int result = dialog.exec();
    if (result == kNoteOk) {
        text = dialog.NoteText();
    }
    return result == kNoteOk || result == kNoteDelete ? result : kNoteCancel;
}

void CTextViewWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (view_) {
        qt::QtSurface surface(&painter, *this);
        view_->Paint(surface, qt::FromQRect(event->rect()));
    }
    // This must follow the view's painting. XOR with white is its own undo, so inverting pixels
    // that still carried the caret would wipe it out instead of drawing it.
    if (caretShown_ && caretOn_) {
        // The caret inverts what lies under it, so it shows on any colour.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.fillRect(CaretRect(), Qt::white);
    }
    if (hasFocus() && qobject_cast<const CPreviewPane*>(&pane_) != nullptr) {
        // The preview takes no clicks and its caret is easy to miss: a keyboard user sees that
        // it has the focus by the frame around it.
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setPen(QPen(palette().color(QPalette::Text), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // drawRect puts its right and bottom lines at x + width and y + height. In a widget 100
        // wide the rectangle starts at 1 and is 97 wide, so its right line falls on 98, one pixel
        // inside the edge like the left one.
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
    // New lines are painted: a topic loaded or laid out again, a note put in or taken out.
    AnnounceTextChanges(*this);
}

void CTextViewWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!view_) {
        return;
    }
    // A change of width goes to ClientWidthChanged even if the height changed too; a change of
    // height alone only needs the visible lines counted again.
    if (event->size().width() != event->oldSize().width()) {
        view_->ClientWidthChanged(width());
    } else {
        view_->RecountVisible(height());
    }
    pane_.UpdateScrollBar();
}

void CTextViewWidget::mousePressEvent(QMouseEvent* event) {
    if (view_ && event->button() == Qt::LeftButton) {
        view_->MouseDown({event->position().toPoint().x(), event->position().toPoint().y()});
    }
}

void CTextViewWidget::mouseMoveEvent(QMouseEvent* event) {
    if (view_) {
        view_->MouseMove({event->position().toPoint().x(), event->position().toPoint().y()});
    }
}

void CTextViewWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (view_ && event->button() == Qt::LeftButton) {
        view_->MouseUp({event->position().toPoint().x(), event->position().toPoint().y()});
    }
    AnnounceTextChanges(*this);
}

void CTextViewWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (view_ && event->button() == Qt::LeftButton) {
        view_->DoubleClick({event->position().toPoint().x(), event->position().toPoint().y()});
    }
}

void CTextViewWidget::keyPressEvent(QKeyEvent* event) {
    if (!view_) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (event->matches(QKeySequence::Copy) ||
        (event->key() == Qt::Key_Insert && event->modifiers() == Qt::ControlModifier)) {
        view_->CopySelection();
        AnnounceTextChanges(*this);
        return;
    }
    const Key key = ViewKeyFor(event->key());
    const bool shift =
        event->modifiers().testFlag(Qt::ShiftModifier) || event->key() == Qt::Key_Backtab;
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    // Keys without a view meaning never reach KeyDown. Those, and the keys KeyDown declines, go to
    // QWidget, which ignores the event so that Qt can offer it to the parent.
    if (key == Key::Other || !view_->KeyDown(key, shift, ctrl)) {
        QWidget::keyPressEvent(event);
    }
    AnnounceTextChanges(*this);
}

void CTextViewWidget::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (qobject_cast<const CPreviewPane*>(&pane_) != nullptr) {
        update(); // the focus frame comes
    }
    if (view_) {
        view_->FocusGained();
    }
    AnnounceTextChanges(*this);
}

void CTextViewWidget::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    if (qobject_cast<const CPreviewPane*>(&pane_) != nullptr) {
        update(); // the focus frame goes
    }
    if (view_) {
        view_->FocusLost();
    }
}

void CTextViewWidget::wheelEvent(QWheelEvent* event) {
    if (!view_) {
        return;
    }
    // Three lines a notch, each scrolled as the scroll bar's arrows do.
    wheelRest_ += event->angleDelta().y();
    // A usual notch is 120 units, so it gives three steps of 40. Finer devices add up: three
    // events of 15 make 45, which scrolls one line and leaves 5 in wheelRest_ for the next event.
    while (wheelRest_ >= 40) {
        view_->LineUp();
        wheelRest_ -= 40;
    }
    while (wheelRest_ <= -40) {
        view_->LineDown();
        wheelRest_ += 40;
    }
    pane_.UpdateScrollBar();
    event->accept();
}

bool CTextViewWidget::focusNextPrevChild(bool) {
    return false; // Tab belongs to the view: it goes to the next mark
}

} // namespace qvr
