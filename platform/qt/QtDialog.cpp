/*
 * Gives dialogs a shared look, font-based measurements, placement and F1 help. The constructor
 * colours the dialog, Units turns dialog units into pixels, and FixSize takes the size from the
 * contents present when it is called. When the program shows the dialog, showEvent hands over to
 * the virtual PlaceOnShow. F1 goes through keyPressEvent to ShowHelp, which asks the one help
 * service that all dialogs share.
 */
#include "platform/qt/QtDialog.h"

#include "platform/HelpService.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QShowEvent>

namespace qvr {
namespace {

HelpService* gHelp = nullptr; // not owned; the program's help book

constexpr QRgb kDialogGrey = qRgb(192, 192, 192);

} // namespace

CQvrDialog::CQvrDialog(QWidget* parent, std::uint32_t helpContext)
    : QDialog(parent), helpContext_(helpContext) {
    ApplyDialogLook(*this);
}

void CQvrDialog::SetHelpService(HelpService* help) {
    gHelp = help;
}

void CQvrDialog::ApplyDialogLook(QWidget& widget) {
    // Only the dialog's face and its static text are grey and black, and only while enabled:
    // buttons, edits and lists keep the desktop's colours, and anything disabled keeps the
    // style's disabled look, so that it shows it cannot be used.
    QPalette grey = widget.palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        grey.setColor(group, QPalette::Window, QColor(kDialogGrey));
        grey.setColor(group, QPalette::WindowText, Qt::black);
    }
    grey.setColor(QPalette::Disabled, QPalette::Window, QColor(kDialogGrey));
    widget.setPalette(grey);
    widget.setAutoFillBackground(true);
}

void CQvrDialog::FixSize() {
    // Changing the flags hides a window that is already visible, so this belongs before the dialog
    // is shown.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Equal limits mean the size was fixed beforehand, and that size is kept.
    if (minimumSize() != maximumSize()) {
        adjustSize();
        setFixedSize(size());
    }
}

QRect CQvrDialog::Units(int x, int y, int width, int height) const {
    // Measured from the dialog's font as it is now, so a font set after construction counts.
    const QFontMetrics metrics(font());
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The average letter width, rounded to the nearest pixel: 52 letters 364 pixels wide give 364
    // / 26 = 14, then (14 + 1) / 2 = 7. With a height of 16, Units(0, 0, 50, 14) is 50 * 7 / 4 =
    // 87 by 14 * 16 / 8 = 28 pixels.
    const int across = std::max(1, (metrics.horizontalAdvance(alphabet) / 26 + 1) / 2);
    const int down = std::max(1, metrics.height());
    return QRect(x * across / 4, y * down / 8, width * across / 4, height * down / 8);
}

void CQvrDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, as when a minimised window is restored;
    // placing the dialog then would undo a move by the user.
    if (!event->spontaneous()) {
        PlaceOnShow();
    }
}

void CQvrDialog::PlaceOnShow() {
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (owner == nullptr) {
        CentreOnScreen(*this);
        return;
    }
    const QRect frame = owner->frameGeometry();
    const QSize outer = frameGeometry().size();
    move(frame.left() + frame.width() / 2 - outer.width() / 2,
         frame.top() + frame.height() / 2 - outer.height() / 2);
}

void CQvrDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        ShowHelp();
        // F1 is taken even when no help opens, so it does not travel on to the parent widget.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CQvrDialog::ShowHelp() const {
    if (gHelp != nullptr && helpContext_ != 0) {
        gHelp->ShowContext(helpContext_);
    }
}

void CentreOnScreen(QWidget& widget) {
    QScreen* screen = widget.parentWidget() ? widget.parentWidget()->screen() : nullptr;
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return;
    }
    const QRect area = screen->availableGeometry();
    const QSize outer = widget.frameGeometry().size();
    widget.move(area.left() + area.width() / 2 - outer.width() / 2,
                area.top() + area.height() / 2 - outer.height() / 2);
}

void NameBuddyAfterLabel(const QLabel& label) {
    QWidget* buddy = label.buddy();
    if (buddy == nullptr) {
        return;
    }
    const QString text = label.text();
    QString name;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A lone '&' is dropped and the character after it kept, so "&Topics" gives "Topics"; an
        // '&' at the very end stays.
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) {
            ++i; // "&&" stands for one '&'
        }
        name += text[i];
    }
    buddy->setAccessibleName(name);
}

} // namespace qvr
