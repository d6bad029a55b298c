/*
 * Claim asks a running copy first and tries to listen only when that fails; the listener it then
 * keeps is watched by a notifier on the event loop. Each activation answers the waiting requests
 * and may run the raise callback. RaiseMainWindow works on its own, from the application's list of
 * top-level windows.
 */
#include "shell/ui/SingleInstance.h"

#include "platform/posix/InstanceSocketPath.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QSocketNotifier>

namespace qvr {
namespace {

constexpr int kAnswerWaitMs = 1500;
// How long the first copy waits for a connected copy's request, from its event loop.
constexpr int kRequestWaitMs = 200;

} // namespace

QString InstanceSocketPath(const QString& settingsFile) {
    // The three std::string arguments select the overload from InstanceSocketPath.h, so this is no
    // recursion. An unset XDG_RUNTIME_DIR arrives as an empty string.
    const std::string path = InstanceSocketPath(QFile::encodeName(settingsFile).toStdString(),
                                                qgetenv("XDG_RUNTIME_DIR").toStdString(),
                                                QFile::encodeName(QDir::tempPath()).toStdString());
    return QFile::decodeName(QByteArray::fromStdString(path));
}

CSingleInstance::CSingleInstance(QString socketPath) : path_(std::move(socketPath)) {}

CSingleInstance::~CSingleInstance() = default;

CSingleInstance::Outcome CSingleInstance::Claim() {
    if (path_.isEmpty()) {
        return Outcome::Unguarded;
    }
    const std::string path = QFile::encodeName(path_).toStdString();
    if (AskRunningCopy(path, kAnswerWaitMs)) {
        return Outcome::OtherRaised;
    }
    auto listener = std::make_unique<InstanceListener>();
    // Another start may have taken the socket since the question above; Taken then ends this copy
    // just as an answer would have.
    switch (listener->Listen(path, kAnswerWaitMs)) {
    case InstanceListener::Outcome::Taken:
        return Outcome::OtherRaised;
    case InstanceListener::Outcome::Failed:
        return Outcome::Unguarded;
    case InstanceListener::Outcome::Listening:
        break;
    }
    listener_ = std::move(listener);
    notifier_ = new QSocketNotifier(listener_->Fd(), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        // Several requests answered together cause one raise. raise_ is read at this moment, so
        // OnRaise may be called after Claim.
        if (listener_->AnswerWaitingRequests(kRequestWaitMs) > 0 && raise_) {
            raise_();
        }
    });
    return Outcome::First;
}

void RaiseMainWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* main = qobject_cast<QMainWindow*>(widget);
        if (!main || !main->isVisible()) {
            continue;
        }
        // Raising alone does not restore a minimised window, so this comes first.
        if (main->isMinimized()) {
            main->showNormal();
        }
        main->raise();
        main->activateWindow();
        return;
    }
}

} // namespace qvr
