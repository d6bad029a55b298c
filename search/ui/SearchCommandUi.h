#pragma once
// Topics > Search (cmd::kSearch, F3, toolbar button 3) in the program: the Search dialog, told to
// the active window before and after so the focus goes back where it was; the Searching dialog over
// the book; then "No entries found for: " or the search-result topic list. What becomes the last
// search is FinishSearch's rule.

#include "search/SearchCommand.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

namespace qvr {

class BookChangeCheck;
class CCommandHandlers;
class CContentSet;
class CDesktop;
class CMainFrame;
class CQvrApp;
class CSearchDlg;
class CSearchProgressDlg;
class MessageBoxes;
class ProfileFile;
class SystemInfo;

class CSearchCommand final : public QObject {
    Q_OBJECT
public:
    // What the command uses of the program; every part outlives the command.
    struct Parts {
        CQvrApp& app;
        CDesktop& desktop;
        CContentSet& content;
        ProfileFile& settings;
        const SystemInfo& system;
        MessageBoxes& boxes;
        CCommandHandlers& commands; // the application's: the command is set there
        BookChangeCheck& bookCheck; // told after the search has read the book
    };
    // A child of frame; the command is the application's while it lives.
    CSearchCommand(CMainFrame& frame, const Parts& parts);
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

    CMainFrame& frame_;
    Parts parts_;
    // The "Did you mean" words, read from the book on the first search that finds nothing.
    std::unique_ptr<CSuggestionFinder> suggestions_;
    SearchDlgHook searchHook_;
    ProgressDlgHook progressHook_;
};

// The Search command installed on frame; null before InstallSearchCommand.
CSearchCommand* SearchCommandOf(CMainFrame* frame);

} // namespace qvr
