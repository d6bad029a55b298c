#include "shell/ui/TermSignal.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace qvr {
namespace {

int gPipe[2] = {-1, -1};
struct sigaction gPrevious {};

void OnSignal(int) {
    const char byte = 1;
    // Only async-signal-safe work here; a full pipe already holds a pending request.
    [[maybe_unused]] const ssize_t written = ::write(gPipe[1], &byte, 1);
}

} // namespace

TermSignalWatcher::TermSignalWatcher(std::function<void()> onTerm) : onTerm_(std::move(onTerm)) {
    if (gPipe[0] >= 0 || ::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (::sigaction(SIGTERM, &action, &gPrevious) != 0) {
        return;
    }
    notifier_ = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char buffer[64];
        while (::read(gPipe[0], buffer, sizeof buffer) > 0) {
        }
        if (onTerm_) {
            onTerm_();
        }
    });
}

TermSignalWatcher::~TermSignalWatcher() {
    if (notifier_ != nullptr) {
        ::sigaction(SIGTERM, &gPrevious, nullptr);
    }
    delete notifier_;
    notifier_ = nullptr;
    for (int& end : gPipe) {
        if (end >= 0) {
            ::close(end);
            end = -1;
        }
    }
}

bool RejectModalDialogs() {
    for (int guard = 0; guard < 32; ++guard) {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            return true;
        }
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject(); // a searching or printing dialog cancels its work on reject
        } else {
            modal->close();
        }
    }
    return QApplication::activeModalWidget() == nullptr;
}

namespace {

void CloseWhenOutside(QPointer<QWidget> target, int triesLeft) {
    QTimer::singleShot(20, [target, triesLeft] {
        if (!target) {
            return;
        }
        // A dialog's own loop may still be unwinding (or a new one opened): close only once
        // none is left, so the closing runs from the outer loop.
        if (triesLeft > 0 && !RejectModalDialogs()) {
            CloseWhenOutside(target, triesLeft - 1);
            return;
        }
        // A window that refuses (a print still unwinding) is asked again.
        if (!target->close() && triesLeft > 0) {
            CloseWhenOutside(target, triesLeft - 1);
        }
    });
}

} // namespace

void CloseFromOuterLoop(QWidget& window) {
    (void)RejectModalDialogs();
    CloseWhenOutside(QPointer<QWidget>(&window), 50);
}

} // namespace qvr
