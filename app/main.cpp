// Quillory: the household health reference book.

#include "navigation/ui/NavigationStartup.h"
#include "navigation/ui/NavigationWindows.h"
#include "platform/posix/PosixCalls.h"
#include "platform/posix/PosixFolders.h"
#include "search/ui/SearchCommandUi.h"
#include "search/ui/SearchStartup.h"
#include "shell/CommandLine.h"
#include "shell/SettingsLocation.h"
#include "shell/ui/ProgramRun.h"
#include "shell/ui/SingleInstance.h"

#include <QApplication>
#include <QFile>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    qvr::IgnoreFileSizeSignal();
    // --help and --version print and end before any window or running copy is involved, so they
    // work without a display and never bring another copy to the front.
    if (const auto request = qvr::FindInfoRequest(std::vector<std::string>(argv + 1, argv + argc));
        request != qvr::InfoRequest::None) {
        std::cout << qvr::InfoText(request) << std::flush;
        return std::cout ? 0 : 1;
    }
    QApplication application(argc, argv); // takes Qt's own options out of argv
    QApplication::setApplicationName(QStringLiteral("Quillory"));
    // Paths stay the bytes the system gave: a folder or file name need not be UTF-8.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (const auto problem = qvr::IniArgumentProblem(arguments, qvr::IsFolder)) {
        std::cerr << "quillory: " << *problem << "\n";
        return 2;
    }
    std::string programFolder = qvr::ExecutableFolder();
    if (programFolder.empty()) {
        programFolder = QFile::encodeName(QApplication::applicationDirPath()).toStdString();
    }
    const qvr::ProgramPaths paths = qvr::FindProgramPaths(programFolder, arguments);
    // A second copy on the same settings file would overwrite the first one's bookmarks and
    // desktop; it brings the first to the front instead.
    qvr::CSingleInstance instance(
        qvr::InstanceSocketPath(QFile::decodeName(QByteArray::fromStdString(paths.settingsFile))));
    instance.OnRaise(qvr::RaiseMainWindow);
    if (instance.Claim() == qvr::CSingleInstance::Outcome::OtherRaised) {
        return 0;
    }
    return qvr::RunProgram(paths, [](qvr::ProgramRun& run) {
        qvr::InstallNavigationWindows(run);
        qvr::InstallSearchCommand(run);
    });
}
