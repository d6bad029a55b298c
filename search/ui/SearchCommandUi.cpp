#include "search/ui/SearchCommandUi.h"

#include "content/BookChangeCheck.h"
#include "navigation/ui/NavigationWindows.h"
#include "platform/MessageBoxes.h"
#include "platform/qt/CodePageText.h"
#include "platform/qt/QtWaitCursor.h"
#include "search/SearchCommand.h"
#include "search/SearchHistory.h"
#include "search/ui/SearchDlg.h"
#include "search/ui/SearchProgressDlg.h"
#include "shell/CommandIds.h"
#include "shell/QvrApp.h"
#include "shell/StringTable.h"
#include "shell/ui/MainFrame.h"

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

CSearchCommand::CSearchCommand(CMainFrame& frame, const Parts& parts)
    : QObject(&frame), frame_(frame), parts_(parts) {
    setObjectName(QString::fromLatin1(kObjectName));
    parts_.commands.Set(cmd::kSearch, [this] { Run(); });
}

CSearchCommand::~CSearchCommand() {
    parts_.commands.Remove(cmd::kSearch);
}

void CSearchCommand::Run() {
    if (const std::optional<SearchRequest> request = AskForSearch()) {
        RunSearch(*request, Suggesting::Yes);
    }
}

std::optional<SearchRequest> CSearchCommand::AskForSearch() {
    ModalNotice notice(parts_.desktop);
    CSearchDialogLogic logic(parts_.settings);
    CSearchDlg dialog(logic, parts_.boxes, &frame_);
    if (searchHook_) {
        searchHook_(dialog);
    }
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return BuildSearchRequest(logic.Fields());
}

void CSearchCommand::RunSearch(const SearchRequest& request, Suggesting suggesting) {
    CMainFrame* frame = &frame_;
    if (!suggestions_) {
        suggestions_ = std::make_unique<CSuggestionFinder>(
            parts_.content, std::max(1u, std::min(8u, std::thread::hardware_concurrency())));
    }
    CSearchProgressDlg searching(parts_.content, request, parts_.system, frame);
    searching.SuggestWith(suggesting == Suggesting::Yes ? suggestions_.get() : nullptr);
    if (progressHook_) {
        progressHook_(searching);
    }
    searching.exec();
    // A book file cut short while it was searched read as zeros: no answer is given from it.
    parts_.bookCheck.CheckFilesUnchanged();
    if (parts_.bookCheck.ChangeNoticed()) {
        return;
    }
    // A search over a small book ends before the window manager has given the Searching dialog
    // the focus it asked for; when that arrives after the dialog has gone, the keys would go to
    // no window. The main window takes the activation back at once.
    frame->activateWindow();
    if (!searching.Result()) {
        return; // closed before the search could start
    }
    const CSearchHits& hits = searching.Result()->hits;
    const auto keep = [this](std::string_view query, bool wholeWord) {
        parts_.app.SetLastSearch(query, wholeWord);
    };
    switch (FinishSearch(keep, request, searching.End(), hits)) {
    case SearchCommandStep::End:
        return;
    case SearchCommandStep::NothingFound:
        if (const std::optional<std::string>& word = searching.Suggestion()) {
            const MessageResult answer =
                parts_.boxes.Show(DidYouMeanText(request.query, *word), strings::kProgramTitle,
                                  MessageIcon::Question, MessageButtons::YesNo, true);
            if (answer == MessageResult::Yes) {
                CSearchHistory::RecordSearched(parts_.settings, *word);
                SearchRequest again = request;
                again.query = *word;
                RunSearch(again, Suggesting::No); // the word was found a moment ago
            }
            return;
        }
        parts_.boxes.Show(NoEntriesFoundText(request.query), strings::kProgramTitle,
                          MessageIcon::Warning, MessageButtons::Ok, true);
        return;
    case SearchCommandStep::ShowResults:
        break;
    }
    CNavigationWindows* windows = CNavigationWindows::Of(frame);
    if (windows == nullptr) {
        return;
    }
    const qt::WaitCursor wait;
    // The list shows its own message when it cannot be made.
    (void)windows->OpenResultList(hits, request.query, request.wordRule == WordRule::WholeWord);
}

CSearchCommand* SearchCommandOf(CMainFrame* frame) {
    if (!frame) {
        return nullptr;
    }
    return frame->findChild<CSearchCommand*>(QString::fromLatin1(kObjectName),
                                             Qt::FindDirectChildrenOnly);
}

} // namespace qvr
