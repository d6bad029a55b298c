#pragma once
// One copy of the program at a time for each settings file: the first copy listens on a local
// socket in the user's runtime folder; a later start finds it there, asks it to come to the
// front and ends, so that only one copy ever writes the settings file. The socket is our own
// (platform/posix/InstanceSocket.h), watched from the event loop.

#include "platform/posix/InstanceSocket.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace qvr {

// The socket's path for a settings file: in $XDG_RUNTIME_DIR when that is the user's own private
// folder, else a private folder of the user's under the temporary folder; named after the
// settings file's canonical path (see platform/posix/InstanceSocketPath.h). Empty when no
// private folder can be had.
QString InstanceSocketPath(const QString& settingsFile);

class CSingleInstance final : public QObject {
    Q_OBJECT
public:
    explicit CSingleInstance(QString socketPath);
    ~CSingleInstance() override;

    enum class Outcome {
        First,       // this copy runs; it now listens for later starts
        OtherRaised, // another copy runs and was asked to come to the front: end this one
        Unguarded,   // no socket could be made: run, without the guard
    };
    Outcome Claim();

    // Called in the first copy when a later start asks for the front.
    void OnRaise(std::function<void()> raise) { raise_ = std::move(raise); }

private:
    QString path_;
    std::unique_ptr<InstanceListener> listener_;
    QSocketNotifier* notifier_ = nullptr; // a child of this object
    std::function<void()> raise_;
};

// Brings the program's main window to the front: restored when minimised, raised, activated.
void RaiseMainWindow();

} // namespace qvr
