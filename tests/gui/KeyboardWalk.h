#pragma once
// A keyboard user's walk through a window, for the dialog tests: the names a screen reader says
// for the controls Tab stops at, the walk itself with real Tab and Shift+Tab keys, the letters
// of labels and check boxes, and modal dialogs caught from the event loop their exec runs.

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace qvr::test {

// What a screen reader says a control is: its name, or the label it is labelled by where it has
// none. On this desktop a combo box's own name is its value, and its label comes by the
// relation.
inline QString ReaderName(QWidget* widget) {
    QAccessibleInterface* face = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    if (!face) {
        return QStringLiteral("<no interface>");
    }
    const QString own = face->text(QAccessible::Name);
    if (face->role() != QAccessible::ComboBox && !own.isEmpty()) {
        return own;
    }
    for (const auto& [label, relation] : face->relations(QAccessible::Label)) {
        if (label && !label->text(QAccessible::Name).isEmpty()) {
            return label->text(QAccessible::Name);
        }
    }
    return own;
}

inline QString Describe(QWidget* widget) {
    if (!widget) {
        return QStringLiteral("<no focus>");
    }
    return QStringLiteral("%1 (%2 %3)")
        .arg(ReaderName(widget), QString::fromLatin1(widget->metaObject()->className()),
             widget->objectName());
}

// An option button of a group that has another one chosen: Tab stops at the chosen one, and the
// arrow keys move between them.
inline bool UnchosenOption(QWidget* widget) {
    auto* option = qobject_cast<QRadioButton*>(widget);
    if (!option || option->isChecked() || !option->autoExclusive()) {
        return false;
    }
    for (QRadioButton* sibling :
         option->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) {
        if (sibling->isChecked()) {
            return true;
        }
    }
    return false;
}

// Where Tab may stop in window: shown, enabled, taking the focus by Tab and not handing it on.
inline QList<QWidget*> TabStops(QWidget& window) {
    QList<QWidget*> stops;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (w->window() == &window && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus &&
            w->isVisibleTo(&window) && w->isEnabled() && w->focusProxy() == nullptr &&
            !UnchosenOption(w)) {
            stops.push_back(w);
        }
    }
    return stops;
}

// The focus after each of presses Tab (or Shift+Tab) keys, sent where the focus is.
inline QList<QWidget*> Walk(bool backwards, qsizetype presses) {
    QList<QWidget*> visited;
    for (qsizetype i = 0; i < presses; ++i) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus) {
            break;
        }
        if (backwards) {
            QTest::keyClick(focus, Qt::Key_Backtab, Qt::ShiftModifier);
        } else {
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        visited.push_back(QApplication::focusWidget());
    }
    return visited;
}

inline QStringList Names(const QList<QWidget*>& widgets) {
    QStringList names;
    for (QWidget* w : widgets) {
        names.push_back(ReaderName(w));
    }
    return names;
}

// order from the one after start round to start, forwards or backwards.
inline QStringList Round(const QStringList& order, const QString& start, bool backwards) {
    const qsizetype at = order.indexOf(start);
    QStringList round;
    if (at < 0) {
        return round;
    }
    const qsizetype n = order.size();
    for (qsizetype step = 1; step <= n; ++step) {
        round.push_back(order[(at + (backwards ? n - step : step)) % n]);
    }
    return round;
}

// The letter after a single '&' of text, lower case; none when text has no mnemonic.
inline std::optional<QChar> Mnemonic(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (text[i + 1] != QLatin1Char('&')) {
                return text[i + 1].toLower();
            }
            ++i;
        }
    }
    return std::nullopt;
}

inline QWidget* FocusTarget(QWidget* widget) {
    while (widget && widget->focusProxy()) {
        widget = widget->focusProxy();
    }
    return widget;
}

// Every mnemonic of window is its own, and Alt with each letter of a label or a check box puts
// the focus on its control (buttons that act are left unpressed).
inline void CheckMnemonics(QWidget& window) {
    std::map<QChar, QString> owners;
    std::vector<std::pair<QChar, QWidget*>> reachable;
    auto claim = [&](const QString& text, QWidget* target, bool press) {
        const std::optional<QChar> letter = Mnemonic(text);
        if (!letter || !target->isVisibleTo(&window) || !target->isEnabled()) {
            return;
        }
        const auto [at, fresh] = owners.emplace(*letter, text);
        EXPECT_TRUE(fresh) << "Alt+" << QString(*letter).toStdString() << " is both \""
                           << at->second.toStdString() << "\" and \"" << text.toStdString() << "\"";
        if (press) {
            reachable.emplace_back(*letter, target);
        }
    };
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (label->buddy() && label->window() == &window) {
            claim(label->text(), label->buddy(), true);
        }
    }
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (button->window() == &window) {
            claim(button->text(), button, button->isCheckable());
        }
    }
    for (const auto& [letter, target] : reachable) {
        if (!target->isEnabled()) {
            continue; // an earlier letter's box turned this one off
        }
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, static_cast<Qt::Key>(letter.toUpper().unicode()), Qt::AltModifier);
        // A check box's letter presses it for a moment, as a click does.
        auto* button = qobject_cast<QAbstractButton*>(target);
        EXPECT_TRUE(QTest::qWaitFor([button] { return !button || !button->isDown(); }));
        EXPECT_EQ(QApplication::focusWidget(), FocusTarget(target))
            << "Alt+" << QString(letter).toStdString() << " reached "
            << Describe(QApplication::focusWidget()).toStdString() << ", not "
            << Describe(target).toStdString();
    }
}

// Tab and Shift+Tab from the focus the window opened with: each stop once, in order, and round
// to the start; every stop named.
inline void CheckTabCycle(QWidget& window, const QStringList& order, const QString& opensOn) {
    QWidget* start = QApplication::focusWidget();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(ReaderName(start).toStdString(), opensOn.toStdString())
        << Describe(start).toStdString();
    const QList<QWidget*> stops = TabStops(window);
    for (QWidget* stop : stops) {
        EXPECT_FALSE(ReaderName(stop).isEmpty()) << "unnamed: " << Describe(stop).toStdString();
    }
    const QString from = ReaderName(start);
    for (const bool backwards : {false, true}) {
        SCOPED_TRACE(backwards ? "Shift+Tab" : "Tab");
        const QList<QWidget*> visited = Walk(backwards, order.size());
        EXPECT_EQ(Names(visited).join(" | ").toStdString(),
                  Round(order, from, backwards).join(" | ").toStdString());
        EXPECT_EQ(QApplication::focusWidget(), start) << "back at the start";
        for (QWidget* stop : stops) {
            EXPECT_TRUE(visited.contains(stop)) << "skipped: " << Describe(stop).toStdString();
        }
    }
}

// Activates window and waits until it is the active window (a window-modal dialog over another
// shares its activation for a while).
inline bool BecomesActive(QWidget& window) {
    window.activateWindow();
    return QTest::qWaitFor([&window] { return QApplication::activeWindow() == &window; });
}

// Runs act on the active modal dialog of class className once it is shown, from the event
// loop its exec runs, while open() opens it; false when none came.
inline bool WithModal(const char* className, const std::function<void()>& open,
                      const std::function<void(QDialog&)>& act) {
    bool seen = false;
    QTimer poll;
    int tries = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog && dialog->isVisible() &&
            QByteArray(dialog->metaObject()->className()) == className) {
            poll.stop();
            seen = true;
            EXPECT_TRUE(BecomesActive(*dialog)) << className;
            const QPointer<QDialog> alive(dialog);
            act(*dialog);
            if (alive && alive->isVisible()) {
                ADD_FAILURE() << className << " was left open";
                alive->reject();
            }
        } else if (++tries > 500) {
            poll.stop();
        }
    });
    poll.start(10);
    open();
    (void)QTest::qWaitFor([&] { return !poll.isActive(); });
    return seen;
}

// The push button Enter pressed, by name; empty when none.
class PressedButton {
public:
    explicit PressedButton(QDialog& dialog) {
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            connections_.push_back(
                QObject::connect(button, &QPushButton::clicked, &dialog,
                                 [this, button] { name_ = ReaderName(button); }));
        }
    }
    ~PressedButton() {
        for (const QMetaObject::Connection& connection : connections_) {
            QObject::disconnect(connection);
        }
    }
    PressedButton(const PressedButton&) = delete;
    PressedButton& operator=(const PressedButton&) = delete;
    QString Name() const { return name_; }

private:
    QString name_;
    std::vector<QMetaObject::Connection> connections_;
};

// Tab (or Shift+Tab) until the focus is back where it started, at most limit presses.
inline QList<QWidget*> WalkRound(bool backwards, qsizetype limit) {
    QWidget* start = QApplication::focusWidget();
    QList<QWidget*> visited;
    for (qsizetype i = 0; i < limit; ++i) {
        visited += Walk(backwards, 1);
        if (visited.back() == start) {
            break;
        }
    }
    return visited;
}

} // namespace qvr::test
