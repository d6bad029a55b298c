/*
 * Hover events on marked widgets reach CToolBarEx through its event filter, and Track turns them
 * into Show and Hide calls on the one CBubbleLogic that all toolbars share. The logic calls back
 * into CBubble for the timer, the window and the status prompt. Each widget carries its command in
 * the qvrCommand property, and last_ keeps repeated moves over one widget from counting as new.
 * The first toolbar installs the bubble as an application-wide key filter, and the last one
 * removes and frees it.
 */
#include "shell/ui/ToolBarEx.h"

#include "platform/qt/QtConversions.h"
#include "shell/StringTable.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QHoverEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QToolButton>

namespace qvr {
namespace {

constexpr QRgb kBubbleYellow = qRgb(255, 255, 112);
constexpr int kBorder = 1;
int gToolbarCount = 0;      // the bubble and its key filter exist while a toolbar does
CBubble* gBubble = nullptr; // owned here; made with the first toolbar, freed with the last

} // namespace

// Makes the bubble when there is none, so the reference is valid at once, but it holds only until
// the last toolbar is destroyed.
CBubble& CBubble::Instance() {
    if (gBubble == nullptr) {
        gBubble = new CBubble;
    }
    return *gBubble;
}

CBubble::CBubble() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    setFont(font);
    // The timer repeats, so TimerFired comes at every interval until the logic stops the timer or
    // starts it anew.
    timer_.setSingleShot(false);
    connect(&timer_, &QTimer::timeout, this, [this] { logic_.TimerFired(); });
}

void CBubble::StartBubbleTimer(int milliseconds) {
    timer_.start(milliseconds);
}

void CBubble::StopBubbleTimer() {
    timer_.stop();
}

int CBubble::WidthFor(std::string_view text) const {
    // Six borders of one pixel are added: a text 40 pixels wide gives a bubble 46 wide.
    // BubblePlace centres with this same width, so both must keep using it.
    return QFontMetrics(font()).horizontalAdvance(qt::ToQString(text)) + 6 * kBorder;
}

void CBubble::ShowBubbleWindow(Point position, std::string_view text) {
    text_ = qt::ToQString(text);
    const QFontMetrics metrics(font());
    resize(WidthFor(text), metrics.height() + metrics.leading() + 6 * kBorder);
    move(position.x, position.y);
    show();
    raise();
    // A bubble already visible at the same size would not repaint by itself when only its text
    // changed.
    update();
}

void CBubble::HideBubbleWindow() {
    hide();
}

void CBubble::ShowStatusPrompt(CommandId id) {
    if (prompt_) {
        prompt_(id);
    }
}

void CBubble::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(kBubbleYellow));
    painter.setPen(Qt::black);
    // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's size, so
    // without the adjustment they would fall outside the window.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.drawText(rect(), Qt::AlignCenter, text_);
}

bool CBubble::eventFilter(QObject* watched, QEvent* event) {
    // Any keystroke anywhere in the program ends the tracking.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        // The filter sees the events of the whole program, so the logic is called only when a
        // bubble, shown mode or a running timer is there to end. The key itself still goes on to
        // its receiver.
        if (logic_.Visible() || logic_.ShownMode() || timer_.isActive()) {
            logic_.EndTracking();
        }
    }
    return QWidget::eventFilter(watched, event);
}

CToolBarEx::CToolBarEx(const QString& title, QWidget* parent) : QToolBar(title, parent) {
    CBubble& bubble = CBubble::Instance();
    // The count is compared before it grows, so only the first toolbar installs the filter; a
    // second installation is not needed for the shared bubble.
    if (gToolbarCount++ == 0) {
        qApp->installEventFilter(&bubble);
    }
    setAttribute(Qt::WA_Hover);
    setMovable(false);
    // The button that shows the buttons a narrow window has no room for.
    if (auto* more = findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"))) {
        more->setAccessibleName(tr("More buttons"));
    }
}

CToolBarEx::~CToolBarEx() {
    CBubble& bubble = CBubble::Instance();
    bubble.SetPromptSink({}); // the sink may belong to this bar's frame, already going
    // Tracking ends after the sink is emptied, so a prompt sent from here goes nowhere, and before
    // the bubble may be deleted below.
    bubble.Logic().EndTracking();
    if (--gToolbarCount == 0) {
        qApp->removeEventFilter(&bubble);
        delete gBubble;
        gBubble = nullptr;
    }
}

QToolButton* CToolBarEx::AddCommandButton(QAction* action, CommandId id) {
    QToolButton* button = new QToolButton(this);
    button->setDefaultAction(action);
    button->setIconSize(iconSize());
    // setDefaultAction copies the action's tips into the button, so they are cleared after it.
    // eventFilter swallows the tip events as well, which covers tips copied again when the action
    // changes.
    button->setToolTip(QString());
    button->setStatusTip(QString());
    button->setAccessibleName(qt::ToQString(BubblePart(LoadString(id))));
    button->setProperty("qvrCommand", static_cast<int>(id));
    button->setAttribute(Qt::WA_Hover);
    // A button holding the focus would make Track find the focus inside the bar and end the
    // bubbles.
    button->setFocusPolicy(Qt::NoFocus);
    button->installEventFilter(this);
    addWidget(button);
    return button;
}

void CToolBarEx::TrackControl(QWidget* control, CommandId id) {
    control->setProperty("qvrCommand", static_cast<int>(id));
    // This mark makes BubblePlace put the bubble under the control instead of at the pointer.
    control->setProperty("qvrTrackedControl", true);
    control->setToolTip(QString());
    control->setStatusTip(QString());
    control->setAttribute(Qt::WA_Hover);
    control->installEventFilter(this);
}

CommandId CToolBarEx::CommandOf(const QWidget* item) {
    return static_cast<CommandId>(item->property("qvrCommand").toInt());
}

// For a control 200 wide and 24 high with a bubble 80 wide, the bubble starts 100 - 40 = 60 from
// the control's left edge and 24 below its top. For a button with the pointer at (300, 50) it goes
// to (300, 60).
QPoint CToolBarEx::BubblePlace(QWidget* item, QPoint pointer) const {
    if (item->property("qvrTrackedControl").toBool()) {
        const int width = CBubble::Instance().WidthFor(BubblePart(LoadString(CommandOf(item))));
        const QPoint below = item->mapToGlobal(QPoint(item->width() / 2, item->height()));
        return QPoint(below.x() - width / 2, below.y());
    }
    const int cursorHeight = 20; // the pointer's height; the bubble sits half of it lower
    return QPoint(pointer.x(), pointer.y() + cursorHeight / 2);
}

void CToolBarEx::Track(QWidget* button, QPoint globalPosition) {
    CBubble& bubble = CBubble::Instance();
    // The Find box or another control of the bar has the focus: no bubbles.
    if (QWidget* focus = QApplication::focusWidget(); focus != nullptr && isAncestorOf(focus)) {
        bubble.Logic().EndTracking();
        return;
    }
    // last_ stays as it was, so the first hover after the window becomes active can still show the
    // bubble.
    if (window() != QApplication::activeWindow()) {
        return;
    }
    // Hover moves keep coming while the pointer is over one button; without this test each would
    // call Show again with a new place.
    if (button == last_) {
        return;
    }
    last_ = button;
    // The bubble serves several toolbars, so this bar's sink must be in place before Show can send
    // a prompt.
    bubble.SetPromptSink(prompt_);
    if (button == nullptr) {
        bubble.Logic().Hide();
        return;
    }
    const QPoint place = BubblePlace(button, globalPosition);
    bubble.Logic().Show(Point{place.x(), place.y()}, CommandOf(button));
}

bool CToolBarEx::eventFilter(QObject* watched, QEvent* event) {
    auto* button = qobject_cast<QWidget*>(watched);
    if (button == nullptr || !button->property("qvrCommand").isValid()) {
        return QToolBar::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::ToolTip:
    case QEvent::StatusTip:
    case QEvent::WhatsThis:
        return true; // only the bubble speaks for a button
    case QEvent::Enter:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        Track(button, QCursor::pos());
        break;
    case QEvent::MouseButtonPress:
        CBubble::Instance().Logic().EndTracking();
        // Forgetting the button lets the next hover over it count as a new one. The press itself
        // goes on to the button.
        last_ = nullptr;
        break;
    default:
        break;
    }
    return QToolBar::eventFilter(watched, event);
}

bool CToolBarEx::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::HoverMove:
    case QEvent::HoverEnter: {
        // Over the bar itself, between buttons: the bubble goes, shown mode stays.
        const QPoint at = static_cast<QHoverEvent*>(event)->position().toPoint();
        QWidget* under = childAt(at);
        const bool tracked = under != nullptr && (qobject_cast<QToolButton*>(under) != nullptr ||
                                                  under->property("qvrCommand").isValid());
        // Hide is called once, on the first move off a tracked item; later moves over the empty
        // bar find last_ null.
        if (!tracked && last_ != nullptr) {
            last_ = nullptr;
            CBubble::Instance().Logic().Hide();
        }
        break;
    }
    case QEvent::Leave:
    case QEvent::HoverLeave: {
        last_ = nullptr;
        // The pointer may now be over a child deep inside a toolbar, so the parents are searched
        // too. Outside the program's windows widgetAt gives null, the loop does not run and
        // tracking ends.
        QWidget* under = QApplication::widgetAt(QCursor::pos());
        bool toolbar = false;
        for (QWidget* w = under; w != nullptr; w = w->parentWidget()) {
            toolbar = toolbar || qobject_cast<CToolBarEx*>(w) != nullptr;
        }
        if (toolbar) {
            CBubble::Instance().Logic().Hide(); // the next toolbar shows its bubbles at once
        } else {
            CBubble::Instance().Logic().EndTracking();
        }
        break;
    }
    case QEvent::MouseButtonPress:
        CBubble::Instance().Logic().EndTracking();
        last_ = nullptr;
        break;
    case QEvent::StatusTip:
    case QEvent::ToolTip:
        // Taken here, a tip event does not travel up to the main window, which would otherwise
        // write the status bar itself.
        return true;
    default:
        break;
    }
    return QToolBar::event(event);
}

} // namespace qvr
