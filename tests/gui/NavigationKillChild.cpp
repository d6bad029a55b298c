// The program on a book folder, told to give one command and then wait to be killed: the child
// of the navigation kill test. Usage: navigation_kill_child FOLDER
// bookmark|highlight|note|note-at-hide. "done" on standard output says the command has returned
// (for note-at-hide: that the note dialog is being hidden, where the child then waits).

#include "navigation/ui/NavigationFrames.h"
#include "navigation/ui/NavigationStartup.h"
#include "navigation/ui/NavigationWindows.h"
#include "navigation/ui/TreeView.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/ProgramRun.h"
#include "tests/support/RecordingMessageBoxes.h"
#include "textengine/ui/NoteDialog.h"
#include "textengine/ui/TextPane.h"

#include <QApplication>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

// One pass may post further events, such as a window opening from a queued request, so the queue
// is worked off five times.
void Settle() {
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
    }
}

// Asks by Acne's Info key, 10 + 3 * 1 = 13, and lets the section argument choose the "Hello,
// Doctor?" part at record 14. The result is null when the active window is not a topic window.
qvr::CFullTopicFrame* OpenAcneHello(qvr::ProgramRun& run) {
    auto request = std::make_unique<qvr::CTopicRequest>();
    request->topicKey = 0x30000 | 13;
    request->title = "Acne";
    run.Frame()->PostOpenTopic(std::move(request), qvr::kSectionHello);
    Settle();
    return qobject_cast<qvr::CFullTopicFrame*>(run.Frame()->MdiArea()->activeSubWindow());
}

// Says "done" the moment the note dialog is hidden, and waits there for the kill.
class KillWhenHidden final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide) {
            std::fputs("done\n", stdout);
            std::fflush(stdout);
            for (;;) {
                ::pause();
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc != 3) {
        return 2;
    }
    const std::string folder = argv[1];
    const std::string what = argv[2];
    qvr::test::RecordingMessageBoxes boxes;
    qvr::ProgramRun run({folder, folder + "QUILLORY.INI", folder}, boxes);
    std::uint64_t now = 0;
    run.SetStartupClock([&now] { return now += qvr::ProgramRun::kSplashMinimumMs; });
    run.SetWindowModule(qvr::InstallNavigationWindows);
    if (!run.Start()) {
        return 3;
    }
    run.DeferredStartup();
    Settle();
    qvr::CNavigationWindows* navigation = qvr::CNavigationWindows::Of(run.Frame());
    bool given = false;
    if (what == "bookmark") {
        qvr::CTopicListFrame* list = navigation->OpenTopicList();
        list->Panes()->ListPane()->SelectRow(4);
        given = list->Panes()->OnCommand(qvr::cmd::kBookmark);
    } else if (qvr::CFullTopicFrame* hello = OpenAcneHello(run)) {
        if (what == "highlight") {
            hello->View()->TextPane()->View().MarkSelection({0, 0}, {0, 4});
            given = hello->OnCommand(qvr::cmd::kHighlighter);
        } else if (what == "note" || what == "note-at-hide") {
            QTimer::singleShot(50, [what] {
                if (auto* note = qobject_cast<qvr::CNoteDlg*>(QApplication::activeModalWidget())) {
                    if (what == "note-at-hide") {
                        note->installEventFilter(new KillWhenHidden(note));
                    }
                    note->Edit()->setPlainText(QStringLiteral("Ask about the cream"));
                    note->OkButton()->click();
                }
            });
            given = hello->OnCommand(qvr::cmd::kNote);
        }
    }
    if (!given) {
        return 4;
    }
    std::fputs("done\n", stdout);
    std::fflush(stdout);
    for (;;) {
        ::pause(); // the kill comes here
    }
}
