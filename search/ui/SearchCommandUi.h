#pragma once
// Topics > Search (6012, F3, toolbar button 3) in the program: the Search dialog, told to the
// active window before and after so the focus goes back where it was; the Searching dialog over
// the book; then "No entries found for: " or the search-result topic list. What becomes the last
// search is FinishSearch's rule.

#include "search/SearchCommand.h"

#include <QObject>
#include <functional>
#include <memory>

namespace qvr {

class CSearchDlg;
class CSearchProgressDlg;
class ProgramRun;

class CSearchCommand final : public QObject {
    Q_OBJECT
public:
    // run outlives this object, a child of the main frame; the command is the application's
    // while it lives.
    explicit CSearchCommand(ProgramRun& run);
    ~CSearchCommand() override;

    void Run();

    // Tests and benchmarks see each dialog once it is made, before it runs.
    using SearchDlgHook = std::function<void(CSearchDlg&)>;
    using ProgressDlgHook = std::function<void(CSearchProgressDlg&)>;
    void OnSearchDialog(SearchDlgHook hook) { searchHook_ = std::move(hook); }
    void OnProgressDialog(ProgressDlgHook hook) { progressHook_ = std::move(hook); }

private:
    // The Search dialog; nothing when it was not closed with Search.
    std::optional<SearchRequest> AskForSearch();
    // The Searching dialog over request, then the message or the result list; with
    // Suggesting::Yes a search that finds nothing may offer a word instead.
    enum class Suggesting { No, Yes };
    void RunSearch(const SearchRequest& request, Suggesting suggesting);

    ProgramRun& run_;
    // The "Did you mean" words, read from the book on the first search that finds nothing.
    std::unique_ptr<CSuggestionFinder> suggestions_;
    SearchDlgHook searchHook_;
    ProgressDlgHook progressHook_;
};

// The window module's part for the Search command; the command object lives as long as run.
void InstallSearchCommand(ProgramRun& run);
// The Search command installed in run; null before InstallSearchCommand.
CSearchCommand* SearchCommandOf(ProgramRun& run);

} // namespace qvr
