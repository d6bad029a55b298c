/*
 * Translates mouse, key, focus and assistive events into calls on logic_ and passes the outcomes
 * to Apply, which repaints and queues the command. Make is the way to obtain a button, as the
 * constructor is private, and it tests memory and both pictures before building one. Painting
 * takes the state from logic_ and the matching image from Artwork's cache.
 */
#include "pictures/ui/PictureButton.h"

#include "platform/ObjectFactory.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include <new>

namespace qvr::pictures {
namespace {

bool IsPressKey(const QKeyEvent& event) {
    return event.key() == Qt::Key_Space || event.key() == Qt::Key_Return ||
           event.key() == Qt::Key_Enter;
}

// Tells assistive tools that the button is a push button with a press action.
class PictureButtonAccessible final : public QAccessibleWidget {
public:
    explicit PictureButtonAccessible(CPictureButton* button)
        : QAccessibleWidget(button, QAccessible::Button) {}
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (action == pressAction()) {
            // The cast holds because the constructor accepts nothing but a CPictureButton.
            static_cast<CPictureButton*>(widget())->Press();
        }
    }
};

// Qt offers this factory other widgets' class names too, and null tells it to look further. The
// text must equal the class's full name in Qt's meta-object, so it has to follow a rename or a
// change of namespace.
QAccessibleInterface* MakeAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("qvr::pictures::CPictureButton") && object &&
        object->isWidgetType()) {
        return new PictureButtonAccessible(static_cast<CPictureButton*>(object));
    }
    return nullptr;
}

int PictureOf(PictureButtonState state) {
    return state == PictureButtonState::Up ? art::kPictureButtonUp : art::kPictureButtonDown;
}

} // namespace

// The memory test comes first, so no picture is parsed when the button is refused for lack of
// memory.
CPictureButton* CPictureButton::Make(QWidget& parent, CommandPoster post, const SystemInfo& system,
                                     Artwork& art) {
    if (!MemoryFloorAllows(system)) {
        return nullptr;
    }
    // Both pictures are checked now, so a button is not made that could show one state and not the
    // other.
    for (const int number : {art::kPictureButtonUp, art::kPictureButtonDown}) {
        const ArtworkEntry* entry = FindArtwork(ArtKind::Bitmap, number);
        if (!entry || !art.Loads(*entry)) {
            return nullptr;
        }
    }
    // Running out of memory during construction gives null, like the other refusals, so callers
    // have one failure to handle.
    try {
        return new CPictureButton(parent, std::move(post), art);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

CPictureButton::CPictureButton(QWidget& parent, CommandPoster post, Artwork& art)
    : QWidget(&parent), post_(std::move(post)), art_(art) {
    // The static makes the registration happen once, with the first button; the comma expression
    // merely gives it a value to hold.
    static const bool installed = (QAccessible::installFactory(MakeAccessible), true);
    (void)installed;
    setFixedSize(kWidth, kHeight);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Topic Information"));
    setAccessibleDescription(QStringLiteral("Display complete information on the selected topic"));
}

void CPictureButton::SetState(PictureButtonState state) {
    Apply(logic_.SetState(state));
}

// Both outcomes are applied in turn, so the logic decides which half of the press posts the
// command.
void CPictureButton::Press() {
    Apply(logic_.KeyDown());
    Apply(logic_.KeyUp());
}

void CPictureButton::Apply(PictureButtonLogic::Outcome outcome) {
    if (outcome.repaint) {
        update();
    }
    // The queued call holds its own copy of post_ and is tied to the application object, not to
    // this widget, so it is still delivered if the button is destroyed first.
    if (outcome.post && post_) {
        // Posted, not sent: the command may close the window this button lives in.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [post = post_] { post(cmd::kTopicInformation); },
            Qt::QueuedConnection);
    }
}

void CPictureButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    const QImage picture =
        art_.Image(ArtKind::Bitmap, PictureOf(logic_.State()), devicePixelRatioF());
    painter.drawImage(QPointF(0, 0), picture);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // Inset by 5 on each side: on the 160 x 80 button the focus frame is 150 x 70.
        focus.rect = rect().adjusted(5, 5, -5, -5);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

void CPictureButton::mousePressEvent(QMouseEvent* event) {
    // An ignored event goes on to the parent widget, so other buttons act as if pressed on what
    // lies behind.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Qt keeps sending this widget the mouse while the button is held, as a capture would.
    Apply(logic_.MouseDown());
}

void CPictureButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // The release may lie outside the widget, and the logic is told which. The position is rounded
    // first: x = 159.6 becomes 160, just outside the columns 0 to 159.
    Apply(logic_.MouseUp(rect().contains(event->position().toPoint())));
}

void CPictureButton::keyPressEvent(QKeyEvent* event) {
    if (!IsPressKey(*event)) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (!event->isAutoRepeat()) { // a held key presses once
        Apply(logic_.KeyDown());
    }
}

void CPictureButton::keyReleaseEvent(QKeyEvent* event) {
    if (!IsPressKey(*event)) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    // Some platforms send a release with each repeat of a held key; without this test the button
    // would seem to be let go while the key is still down.
    if (!event->isAutoRepeat()) {
        Apply(logic_.KeyUp());
    }
}

// paintEvent draws the focus frame from hasFocus(), so gaining focus needs a repaint although the
// button's state is unchanged.
void CPictureButton::focusInEvent(QFocusEvent* event) {
    update();
    QWidget::focusInEvent(event);
}

void CPictureButton::focusOutEvent(QFocusEvent* event) {
    // After the focus has gone, the release of a held key may reach another widget, so the logic
    // is told here.
    Apply(logic_.Cancel());
    update();
    QWidget::focusOutEvent(event);
}

} // namespace qvr::pictures
