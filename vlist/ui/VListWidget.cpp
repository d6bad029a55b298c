/*
 * Hosts a VListControl inside a Qt frame widget and carries traffic both ways. Owner messages,
 * keys, focus changes and scroll bar actions go to control_, which answers through frame calls
 * such as SetScrollBar, ShortenFrame and SendToOwner. Entry points that can move the selection
 * finish by calling AnnounceListChanges, so a screen reader is told only once the control has
 * settled. The inner list and the bar share the space inside the frame, and thumb_ keeps the
 * position the control last set, whatever the bar shows meanwhile.
 */
#include "vlist/ui/VListWidget.h"

#include "platform/qt/QtConversions.h"
#include "vlist/ThreeDLook.h"
#include "vlist/ui/InnerListWidget.h"
#include "vlist/ui/LibraryState.h"
#include "vlist/ui/QtListDrawing.h"
#include "vlist/ui/VListAccessible.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace qvr::qt {

VListWidget::VListWidget(const ControlCreateParams& params)
    : QWidget(static_cast<QWidget*>(params.parentWidget)), owner_(params.owner),
      icons_(params.icons),
      inner_(new InnerListWidget(*this, (params.style & VLBS_OWNERDRAWFIXED) != 0)),
      bar_(new QScrollBar(Qt::Vertical, this)) {
    setFocusPolicy(Qt::StrongFocus);
    bar_->setRange(0, 100);
    bar_->setPageStep(10);
    bar_->hide();
    connect(bar_, &QScrollBar::actionTriggered, this, [this](int action) { OnBarAction(action); });
    connect(bar_, &QScrollBar::sliderReleased, this, [this] { OnBarReleased(); });

    // Must precede Enabled() and Colours() below. It is called with or without VLBS_3DLOOK, and
    // the destructor matches it with one ControlDestroyed.
    SharedLook().ControlCreated(PaletteColours(), ScreenCaps());
    threeD_ = (params.style & VLBS_3DLOOK) != 0 && SharedLook().Enabled();
    if (threeD_) {
        const ThreeDColours& c = SharedLook().Colours();
        inner_->SetColours(ToQColor(c.buttonText), ToQColor(c.buttonFace));
        if (parentWidget() != nullptr) {
            parentWidget()->installEventFilter(this);
        }
    }
    // The frame itself paints nothing: the inner list covers it, and with the 3D look the
    // parent's frame shows through its edge.
    setAttribute(Qt::WA_NoSystemBackground);
    // control_ does not exist yet. The widget is still hidden, and Qt holds back a hidden widget's
    // resize event until it is shown, so resizeEvent cannot run here and use the null pointer.
    setGeometry(ToQRect(params.rect));
    control_ = std::make_unique<VListControl>(*inner_, *this, params.style, params.id);
    setEnabled((params.style & WS_DISABLED) == 0);
    // Owner-drawn rows start at the font's height and are then measured, before LayOut fits rows
    // to the frame. No bar width is taken off because the bar is still hidden.
    if (params.style & VLBS_OWNERDRAWFIXED) {
        inner_->SetRowHeight(FontHeight());
        control_->MeasureRows(std::max(1, width() - 2 * Inset()),
                              std::max(1, height() - 2 * Inset()));
    }
    LayOut();
}

// control_ is destroyed after this body but before QWidget deletes the children, so the inner list
// it refers to outlives it.
VListWidget::~VListWidget() {
    if (threeD_ && parentWidget() != nullptr) {
        parentWidget()->removeEventFilter(this);
    }
    SharedLook().ControlDestroyed();
}

LResult VListWidget::Send(MessageId message, WParam wParam, LParam lParam) {
    const LResult result = control_->HandleMessage(message, wParam, lParam);
    // A start, reload or refresh may bring other items under the same count (a new filter).
    const bool newItems = message == VLB_START || message == VLB_RELOAD || message == VLB_REFRESH;
    AnnounceListChanges(*this, newItems ? ListChange::NewItems : ListChange::Moves);
    return result;
}

void VListWidget::InnerNotice(LParam code) {
    control_->OnInnerNotice(code);
    AnnounceListChanges(*this, ListChange::Moves);
}

LResult VListWidget::InnerKey(WParam key) {
    const LResult result = control_->OnKey(key);
    AnnounceListChanges(*this, ListChange::Moves);
    return result;
}

LResult VListWidget::InnerChar(WParam character) {
    const LResult result = control_->OnChar(character);
    AnnounceListChanges(*this, ListChange::Moves);
    return result;
}

void VListWidget::InnerDragTimer() {
    control_->OnDragTimer();
    AnnounceListChanges(*this, ListChange::Moves);
}

void VListWidget::InnerFocusIn() {
    control_->OnInnerFocus();
    AnnounceListChanges(*this, ListChange::Moves);
}

void VListWidget::SetGeometry(const Rect& rect) {
    setGeometry(ToQRect(rect));
}

Rect VListWidget::Geometry() const {
    return FromQRect(geometry());
}

// nativeFont must point to a QFont; null leaves the current font. The children are placed again at
// the end because the control may have changed their sizes for the new row height.
void VListWidget::SetFont(void* nativeFont) {
    if (nativeFont == nullptr) {
        return;
    }
    const QFont& font = *static_cast<const QFont*>(nativeFont);
    setFont(font);
    inner_->setFont(font);
    control_->SetFontHeight(QFontMetrics(font).height(), width() - 2 * Inset() - BarWidth(),
                            height() - 2 * Inset());
    PlaceChildren();
}

LResult VListWidget::SendToOwner(MessageId message, WParam wParam, LParam lParam) {
    return owner_ != nullptr ? owner_->OwnerMessage(message, wParam, lParam) : 0;
}

// During a drag only thumb_ changes, so the bar is not pulled from under the mouse; OnBarReleased
// brings the two together. Showing or hiding the bar changes the width left for the rows, hence
// the new placement.
void VListWidget::SetScrollBar(ScrollBarState state, int position) {
    const bool wasVisible = !bar_->isHidden();
    bar_->setVisible(state != ScrollBarState::Hidden);
    bar_->setEnabled(state == ScrollBarState::Enabled);
    thumb_ = position;
    if (!bar_->isSliderDown()) {
        const QSignalBlocker quiet(bar_);
        bar_->setValue(position);
    }
    if (wasVisible != !bar_->isHidden()) {
        PlaceChildren();
    }
}

void VListWidget::RepaintFrame() {
    update();
    if (threeD_ && parentWidget() != nullptr) {
        // The sunken edge is painted on the parent around this window, so the parent must repaint
        // one pixel beyond each side.
        parentWidget()->update(geometry().adjusted(-1, -1, 1, 1));
    }
}

int VListWidget::FontHeight() const {
    return fontMetrics().height();
}

// The flag makes a resize event sent during resize() only place the children. Without it the event
// would start another control_->Layout, possibly from inside the one that asked for the
// shortening.
void VListWidget::ShortenFrame(int pixels) {
    shortening_ = true;
    resize(width(), std::max(0, height() - pixels));
    shortening_ = false;
}

int VListWidget::Inset() const {
    return threeD_ ? 1 : 0;
}

// isHidden() reads the bar's own flag, so the width is right even before the frame is on screen,
// when isVisible() would still be false.
int VListWidget::BarWidth() const {
    return bar_->isHidden() ? 0 : bar_->sizeHint().width();
}

void VListWidget::LayOut() {
    control_->Layout(std::max(1, width() - 2 * Inset() - BarWidth()),
                     std::max(1, height() - 2 * Inset()));
    PlaceChildren();
}

// The inner list keeps its height and the bar copies it. With a width of 200, an inset of 1 and a
// 16 pixel bar, the list gets x 1 and width 182, and the bar starts at 183.
void VListWidget::PlaceChildren() {
    const int inset = Inset();
    const int barWidth = BarWidth();
    inner_->move(inset, inset);
    inner_->resize(std::max(1, width() - 2 * inset - barWidth), inner_->height());
    bar_->setGeometry(width() - inset - barWidth, inset, barWidth, inner_->height());
}

void VListWidget::resizeEvent(QResizeEvent*) {
    if (!shortening_) {
        LayOut();
    } else {
        PlaceChildren();
    }
}

void VListWidget::focusInEvent(QFocusEvent*) {
    control_->OnFocusGained();
    AnnounceListChanges(*this, ListChange::Moves);
}

void VListWidget::focusOutEvent(QFocusEvent*) {
    // Qt has already set the new focus widget here, so the control can tell focus passing to its
    // own rows from focus leaving the list.
    control_->OnFocusLost(QApplication::focusWidget() == inner_);
    AnnounceListChanges(*this, ListChange::Moves);
}

void VListWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        inner_->setEnabled(isEnabled());
        RepaintFrame();
    }
    QWidget::changeEvent(event);
}

// While the selected item is out of view the frame holds the focus; its keys and clicks still go
// to the rows. A key the rows leave comes back up to the frame on its way to the window; it goes
// on from there instead of down to the rows again, which would never end, and only once.
void VListWidget::keyPressEvent(QKeyEvent* event) {
    if (forwarding_) {
        event->ignore();
        return;
    }
    forwarding_ = true;
    QCoreApplication::sendEvent(inner_, event);
    forwarding_ = false;
    event->accept(); // the rows, or the windows above them, have had it
}

// Ignoring the event after moving the focus lets the click go on to the parent.
void VListWidget::mousePressEvent(QMouseEvent* event) {
    inner_->setFocus(Qt::MouseFocusReason);
    event->ignore();
}

bool VListWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched != parentWidget() || event->type() != QEvent::Paint || !isVisible()) {
        return false;
    }
    // The parent paints first; the sunken frame goes over its pixels around this window.
    static_cast<QObject*>(parentWidget())->event(event);
    QPainter painter(parentWidget());
    QtListDrawing drawing(painter, icons_);
    DrawSunkenFrame(drawing, FromQRect(geometry()), SharedLook().Colours());
    return true;
}

void VListWidget::DrawOwnerRow(QPainter& painter, int row, const QRect& rect, bool selected,
                               bool focus) {
    QtListDrawing drawing(painter, icons_);
    std::uint16_t state = selected ? kStateSelected : 0;
    if (!isEnabled()) {
        state |= kStateDisabled;
    }
    if (focus) {
        state |= kStateFocus;
    }
    control_->DrawRow(row, drawing, FromQRect(rect),
                      focus ? (kDrawEntire | kDrawFocus) : kDrawEntire, state);
}

void VListWidget::OnBarAction(int action) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        control_->OnScroll(ScrollAction::LineDown, 0);
        break;
    case QAbstractSlider::SliderSingleStepSub:
        control_->OnScroll(ScrollAction::LineUp, 0);
        break;
    case QAbstractSlider::SliderPageStepAdd:
        control_->OnScroll(ScrollAction::PageDown, 0);
        break;
    case QAbstractSlider::SliderPageStepSub:
        control_->OnScroll(ScrollAction::PageUp, 0);
        break;
    case QAbstractSlider::SliderToMinimum:
        control_->OnScroll(ScrollAction::Top, 0);
        break;
    case QAbstractSlider::SliderToMaximum:
        control_->OnScroll(ScrollAction::Bottom, 0);
        break;
    default: // the thumb moving: the list follows when it is released
        return;
    }
    // Qt has already moved the slider position but not yet the value, so this replaces its step
    // with the control's. From 40, a page down proposes 50; if the control set 43, the bar ends at
    // 43.
    bar_->setSliderPosition(thumb_);
}

// The control may settle elsewhere than where the thumb was dropped, or not move at all, so the
// bar is put back to thumb_ with its signals blocked.
void VListWidget::OnBarReleased() {
    control_->OnScroll(ScrollAction::ThumbPosition, bar_->sliderPosition());
    const QSignalBlocker quiet(bar_);
    bar_->setValue(thumb_);
}

} // namespace qvr::qt
