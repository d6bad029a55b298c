#include "shell/ui/SingleInstance.h"

#include "platform/posix/InstanceSocketPath.h"

#include <QApplication>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMainWindow>

namespace qvr {
namespace {

constexpr int kAnswerWaitMs = 1500;
constexpr char kRaiseRequest[] = "raise\n";
constexpr char kRaisedAnswer[] = "ok\n";

} // namespace

QString InstanceSocketPath(const QString& settingsFile) {
    const std::string path = InstanceSocketPath(QFile::encodeName(settingsFile).toStdString(),
                                                qgetenv("XDG_RUNTIME_DIR").toStdString(),
                                                QFile::encodeName(QDir::tempPath()).toStdString());
    return QFile::decodeName(QByteArray::fromStdString(path));
}

CSingleInstance::CSingleInstance(QString socketPath) : path_(std::move(socketPath)) {}

CSingleInstance::~CSingleInstance() = default;

bool CSingleInstance::AskRunningCopy() {
    QLocalSocket socket;
    socket.connectToServer(path_);
    if (!socket.waitForConnected(kAnswerWaitMs)) {
        return false;
    }
    socket.write(kRaiseRequest);
    if (!socket.waitForBytesWritten(kAnswerWaitMs)) {
        return false;
    }
    // A copy that accepted the request answers; one that hangs still holds the settings file,
    // so a connection alone counts as running.
    socket.waitForReadyRead(kAnswerWaitMs);
    return true;
}

CSingleInstance::Outcome CSingleInstance::Claim() {
    if (path_.isEmpty()) {
        return Outcome::Unguarded;
    }
    if (AskRunningCopy()) {
        return Outcome::OtherRaised;
    }
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(path_)) {
        // Nobody answered, so a socket left there is a dead copy's; a copy starting at this
        // very moment would have answered or taken the name first.
        if (AskRunningCopy()) {
            server_.reset();
            return Outcome::OtherRaised;
        }
        QLocalServer::removeServer(path_);
        if (!server_->listen(path_)) {
            server_.reset();
            return Outcome::Unguarded;
        }
    }
    connect(server_.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* client = server_->nextPendingConnection()) {
            connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
            connect(client, &QLocalSocket::readyRead, client, [this, client] {
                if (client->readAll().contains('\n')) {
                    client->write(kRaisedAnswer);
                    client->flush();
                    if (raise_) {
                        raise_();
                    }
                }
            });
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
        if (main->isMinimized()) {
            main->showNormal();
        }
        main->raise();
        main->activateWindow();
        return;
    }
}

} // namespace qvr
