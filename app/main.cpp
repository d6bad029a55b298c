// Quillory: the household health reference book.

#include "navigation/ui/NavigationWindows.h"
#include "shell/ui/ProgramRun.h"
#include "shell/ui/SingleInstance.h"

#include <QApplication>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillory"));
    std::vector<std::string> arguments;
    for (const QString& argument : QApplication::arguments().mid(1)) {
        arguments.push_back(argument.toStdString());
    }
    const qvr::ProgramPaths paths =
        qvr::FindProgramPaths(QApplication::applicationDirPath().toStdString(), arguments);
    // A second copy on the same settings file would overwrite the first one's bookmarks and
    // desktop; it brings the first to the front instead.
    qvr::CSingleInstance instance(
        qvr::InstanceSocketPath(QString::fromStdString(paths.settingsFile)));
    instance.OnRaise(qvr::RaiseMainWindow);
    if (instance.Claim() == qvr::CSingleInstance::Outcome::OtherRaised) {
        return 0;
    }
    return qvr::RunProgram(paths, qvr::InstallNavigationWindows);
}
