#pragma once
// For tests that open a modal dialog: act on the dialog of type Dialog once it is the active
// modal window, polling from the event loop the dialog's exec runs (for five seconds at most).

#include <QApplication>
#include <QTimer>

#include <functional>
#include <memory>

namespace qvr::test {

template <class Dialog> void WhenModal(std::function<void(Dialog&)> act) {
    auto* timer = new QTimer(qApp);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, tries, act] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(*dialog);
        } else if (++*tries > 500) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(10);
}

} // namespace qvr::test
