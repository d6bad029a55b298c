#include "search/ui/SearchCommandUi.h"

#include "navigation/ui/NavigationWindows.h"
#include "platform/MessageBoxes.h"
#include "platform/qt/QtWaitCursor.h"
#include "search/SearchCommand.h"
#include "platform/qt/CodePageText.h"
#include "search/ui/SearchDlg.h"
#include "search/ui/SearchProgressDlg.h"
#include "shell/CommandIds.h"
#include "shell/StringTable.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/ProgramRun.h"

#include <QApplication>

#include <optional>

namespace qvr {
namespace {

constexpr const char* kObjectName = "searchCommand";

// The active window hears of the Search dialog before it opens and after it has gone, also when
// the dialog ends by an exception.
class ModalNotice {
public:
    explicit ModalNotice(CDesktop& desktop) : desktop_(desktop) { desktop_.BeforeModal(); }
    ~ModalNotice() { desktop_.AfterModal(); }
    ModalNotice(const ModalNotice&) = delete;
    ModalNotice& operator=(const ModalNotice&) = delete;

private:
    CDesktop& desktop_;
};

} // namespace

CSearchCommand::CSearchCommand(ProgramRun& run) : QObject(run.Frame()), run_(run) {
    setObjectName(QString::fromLatin1(kObjectName));
    run_.AppCommands().Set(cmd::kSearch, [this] { Run(); });
}

CSearchCommand::~CSearchCommand() {
    run_.AppCommands().Remove(cmd::kSearch);
}

void CSearchCommand::Run() {
    CMainFrame* frame = run_.Frame();
    std::optional<SearchRequest> request;
    {
        ModalNotice notice(run_.Desktop());
        CSearchDialogLogic logic(run_.Settings());
        CSearchDlg dialog(logic, run_.Boxes(), frame);
        if (searchHook_) {
            searchHook_(dialog);
        }
        if (dialog.exec() != QDialog::Accepted) {
            return;
        }
        request = BuildSearchRequest(logic.Fields());
    }
    CSearchProgressDlg searching(run_.Content(), *request, run_.System(), frame);
    if (progressHook_) {
        progressHook_(searching);
    }
    searching.exec();
    // A search over a small book ends before the window manager has given the Searching dialog
    // the focus it asked for; when that arrives after the dialog has gone, the keys would go to
    // no window. The main window takes the activation back at once.
    if (frame != nullptr) {
        frame->activateWindow();
    }
    if (!searching.Result()) {
        return; // closed before the search could start
    }
    const CSearchHits& hits = searching.Result()->hits;
    switch (FinishSearch(run_.App(), *request, searching.End(), hits)) {
    case SearchCommandStep::End:
        return;
    case SearchCommandStep::NothingFound:
        run_.Boxes().Show(NoEntriesFoundText(request->query), strings::kProgramTitle,
                          MessageIcon::Warning, MessageButtons::Ok, true);
        return;
    case SearchCommandStep::ShowResults:
        break;
    }
    CNavigationWindows* windows = CNavigationWindows::Of(run_);
    if (windows == nullptr) {
        return;
    }
    const qt::WaitCursor wait;
    // The list shows its own message when it cannot be made.
    (void)windows->OpenResultList(hits, request->query, request->wordRule == WordRule::WholeWord);
}

void InstallSearchCommand(ProgramRun& run) {
    if (run.Frame() && !SearchCommandOf(run)) {
        new CSearchCommand(run); // a child of the main frame
    }
}

CSearchCommand* SearchCommandOf(ProgramRun& run) {
    if (!run.Frame()) {
        return nullptr;
    }
    return run.Frame()->findChild<CSearchCommand*>(QString::fromLatin1(kObjectName),
                                                   Qt::FindDirectChildrenOnly);
}

} // namespace qvr
