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

void CloseFromOuterLoop(QWidget& window) {
    // Each modal dialog runs its own loop inside the outer one; rejecting them unwinds those
    // loops, and the close then runs from the outer loop.
    for (int guard = 0; guard < 32; ++guard) {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            break;
        }
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        } else {
            modal->close();
        }
    }
    QPointer<QWidget> target(&window);
    QTimer::singleShot(0, &window, [target] {
        if (target) {
            target->close();
        }
    });
}

} // namespace qvr
