#pragma once
// The Searching dialog (dialog 221): "Searching for - " and the query, the animation's icon at
// the place of the hidden control 194, and Cancel. The search starts by the OK the dialog posts
// itself once it is on screen and runs in the user-interface thread; CSearchProgress lets input
// through before the first record and then at most every 10 ms, and Cancel, Escape or the close
// box only set its flag, so the search stops before its next record and the dialog then closes.

#include "platform/qt/QtDialog.h"
#include "search/SearchCommand.h"
#include "search/SearchProgress.h"

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qvr {

class CSearchProgressDlg final : public CQvrDialog, private SearchProgressView {
    Q_OBJECT
public:
    // book, request and clock outlive the dialog.
    CSearchProgressDlg(const CContentSet& book, const SearchRequest& request,
                       const SystemInfo& clock, QWidget* parent);

    // Accepted when the search ran to its end, Rejected when it was cancelled.
    SearchDialogEnd End() const { return progress_.End(); }
    // The search's result once the dialog has closed; nothing before the search ran.
    const std::optional<SearchResult>& Result() const { return result_; }
    bool Running() const { return running_; }

    // After a search that ran to its end and found nothing, the dialog stays while suggestions
    // looks for a word to offer (suggestions outlives the dialog; null: none is looked for).
    void SuggestWith(CSuggestionFinder* suggestions) { suggestions_ = suggestions; }
    const std::optional<std::string>& Suggestion() const { return suggestion_; }

    QPushButton* CancelButton() const { return cancel_; }
    QLabel* ProgressLine() const { return line_; }
    int IconIndex() const { return progress_.IconIndex(); }

    // Escape and Cancel only ask the search to stop.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void StartSearch();
    void ProcessPendingInput() override;
    void ShowIcon(int iconIndex) override;

    const CContentSet& book_;
    const SearchRequest& request_;
    CSearchProgress progress_;
    std::optional<SearchResult> result_;
    CSuggestionFinder* suggestions_ = nullptr;
    std::optional<std::string> suggestion_;
    QLabel* line_ = nullptr;
    QLineEdit* iconPlace_ = nullptr; // control 194: hidden, disabled, only a place
    QPushButton* cancel_ = nullptr;
    bool posted_ = false;
    bool running_ = false;
};

} // namespace qvr
