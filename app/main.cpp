// Quillory: the household health reference book.

#include "platform/posix/PosixCalls.h"
#include "shell/ui/ProgramRun.h"

#include <QApplication>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    qvr::IgnoreFileSizeSignal();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillory"));
    std::vector<std::string> arguments;
    for (const QString& argument : QApplication::arguments().mid(1)) {
        arguments.push_back(argument.toStdString());
    }
    const qvr::ProgramPaths paths =
        qvr::FindProgramPaths(QApplication::applicationDirPath().toStdString(), arguments);
    return qvr::RunProgram(paths);
}
