/*
 * Turns a request for a message into a QMessageBox and the pressed button back into a
 * MessageResult. Show maps the icon and the button set to Qt's values, runs the box modally and
 * maps the answer, so its caller waits until the user has replied. The owner set beforehand is
 * used just for calls that ask for it.
 */
#include "platform/qt/QtMessageBoxes.h"

#include "platform/qt/QtConversions.h"

#include <QApplication>
#include <QMessageBox>

namespace qvr::qt {
namespace {

QMessageBox::Icon ToQIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::None:
        return QMessageBox::NoIcon;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ToQButtons(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::Ok:
        return QMessageBox::Ok;
    case MessageButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// Takes an int because exec returns one. Ok has no case of its own: it falls to the default, as
// does any other value not listed.
MessageResult FromQButton(int button) {
    switch (button) {
    case QMessageBox::Cancel:
        return MessageResult::Cancel;
    case QMessageBox::Yes:
        return MessageResult::Yes;
    case QMessageBox::No:
        return MessageResult::No;
    case QMessageBox::Retry:
        return MessageResult::Retry;
    default:
        return MessageResult::Ok;
    }
}

} // namespace

MessageResult QtMessageBoxes::Show(std::string_view text, std::string_view caption,
                                   MessageIcon icon, MessageButtons buttons, bool withOwner) {
    QString body = ToQString(text);
    // The CR LF pairs must go first: a pair then becomes one line break, while replacing lone CRs
    // first would turn it into two.
    body.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Without withOwner, or before SetOwner has been called, the parent is null and the box stands
    // alone.
    QMessageBox box(ToQIcon(icon), ToQString(caption), body, ToQButtons(buttons),
                    withOwner ? owner_ : nullptr);
    // The text may hold a path, a query or book text: never read as markup.
    box.setTextFormat(Qt::PlainText);
    return FromQButton(box.exec());
}

void QtMessageBoxes::Beep() {
    QApplication::beep();
}

} // namespace qvr::qt
