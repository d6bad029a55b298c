#include "search/ui/SearchCommandUi.h"

#include "navigation/ui/NavigationWindows.h"
#include "platform/MessageBoxes.h"
#include "platform/qt/CodePageText.h"
#include "platform/qt/QtWaitCursor.h"
#include "search/SearchCommand.h"
#include "search/SearchHistory.h"
#include "search/ui/SearchDlg.h"
#include "search/ui/SearchProgressDlg.h"
#include "shell/CommandIds.h"
#include "shell/StringTable.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/ProgramRun.h"

#include <QApplication>

#include <algorithm>
#include <optional>
#include <thread>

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
    if (const std::optional<SearchRequest> request = AskForSearch()) {
        RunSearch(*request, Suggesting::Yes);
    }
}

std::optional<SearchRequest> CSearchCommand::AskForSearch() {
    ModalNotice notice(run_.Desktop());
    CSearchDialogLogic logic(run_.Settings());
    CSearchDlg dialog(logic, run_.Boxes(), run_.Frame());
    if (searchHook_) {
        searchHook_(dialog);
    }
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return BuildSearchRequest(logic.Fields());
}

void CSearchCommand::RunSearch(const SearchRequest& request, Suggesting suggesting) {
    CMainFrame* frame = run_.Frame();
    if (!suggestions_) {
        suggestions_ = std::make_unique<CSuggestionFinder>(
            run_.Content(), std::max(1u, std::min(8u, std::thread::hardware_concurrency())));
    }
    CSearchProgressDlg searching(run_.Content(), request, run_.System(), frame);
    searching.SuggestWith(suggesting == Suggesting::Yes ? suggestions_.get() : nullptr);
    if (progressHook_) {
        progressHook_(searching);
    }
    searching.exec();
    // A book file cut short while it was searched read as zeros: no answer is given from it.
    run_.BookCheck().CheckFilesUnchanged();
    if (run_.BookCheck().ChangeNoticed()) {
        return;
    }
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
    switch (FinishSearch(run_.App(), request, searching.End(), hits)) {
    case SearchCommandStep::End:
        return;
    case SearchCommandStep::NothingFound:
        if (const std::optional<std::string>& word = searching.Suggestion()) {
            const MessageResult answer =
                run_.Boxes().Show(DidYouMeanText(request.query, *word), strings::kProgramTitle,
                                  MessageIcon::Question, MessageButtons::YesNo, true);
            if (answer == MessageResult::Yes) {
                CSearchHistory::RecordSearched(run_.Settings(), *word);
                SearchRequest again = request;
                again.query = *word;
                RunSearch(again, Suggesting::No); // the word was found a moment ago
            }
            return;
        }
        run_.Boxes().Show(NoEntriesFoundText(request.query), strings::kProgramTitle,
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
    (void)windows->OpenResultList(hits, request.query, request.wordRule == WordRule::WholeWord);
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
