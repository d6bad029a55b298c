#pragma once
// SIGTERM asks the program to close, the way the close box does: the signal handler only writes
// a byte to a pipe; the event loop reads it and runs the closing from the outer loop, so the
// desktop and the placement are saved once and the program exits 0, as at a logout.

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace qvr {

class TermSignalWatcher final : public QObject {
    Q_OBJECT
public:
    // onTerm runs on the event loop after each SIGTERM. One watcher at a time.
    explicit TermSignalWatcher(std::function<void()> onTerm);
    ~TermSignalWatcher() override;
    bool Installed() const { return notifier_ != nullptr; }

private:
    std::function<void()> onTerm_;
    QSocketNotifier* notifier_ = nullptr;
};

// Rejects the modal dialogs open now (message boxes too), innermost first; true when none is
// left.
bool RejectModalDialogs();

// Rejects every open modal dialog (innermost first), then closes window from the outer loop.
void CloseFromOuterLoop(QWidget& window);

} // namespace qvr
