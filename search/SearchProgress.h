#pragma once
// The Searching dialog's logic: the progress line, the icon it animates, the cancel flag, and
// how often it lets the user interface catch up while the engine runs.
//
// Pending input is processed before the first record and then at most every 10 ms, so Cancel
// answers within a frame while a book of tens of thousands of records is not slowed by event
// handling. The step counter and the icon still advance once per record visited.

#include "content/ContentSet.h"
#include "platform/SystemInfo.h"
#include "search/SearchEngine.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace qvr {

// What the Searching dialog does for the search while it runs.
class SearchProgressView {
public:
    virtual ~SearchProgressView() = default;
    // Keyboard, mouse and paint events waiting in the queue; Cancel arrives through them.
    virtual void ProcessPendingInput() = 0;
    virtual void ShowIcon(int iconIndex) = 0;
};

enum class SearchDialogEnd { Ok, Cancel };

inline constexpr std::uint64_t kInputIntervalMs = 10;

// "Searching for - " followed by the query.
std::string SearchingLine(std::string_view query);

class CSearchProgress final : public SearchCallback {
public:
    // view and clock outlive this object; the clock's monotonic milliseconds time the input.
    CSearchProgress(SearchProgressView& view, const SystemInfo& clock)
        : view_(view), clock_(clock) {}

    // Cancel or Escape: only sets the flag; the search stops before its next record.
    void RequestCancel() { cancelled_ = true; }
    bool Cancelled() const { return cancelled_; }
    int IconIndex() const { return iconIndex_; } // what a repaint draws

    // Runs the engine; the dialog then closes with Cancel when the flag is set, else OK.
    SearchResult Run(const CContentSet& book, const SearchRequest& request);
    SearchDialogEnd End() const {
        return cancelled_ ? SearchDialogEnd::Cancel : SearchDialogEnd::Ok;
    }

    bool BeforeRecord(std::int32_t record) override;
    // Once for the batch: the clock is read once, input processed when due.
    std::size_t BeforeRecords(std::span<const std::int32_t> records) override;
    void IconChanged(int iconIndex) override;

private:
    SearchProgressView& view_; // not owned
    const SystemInfo& clock_;  // not owned
    bool cancelled_ = false;
    bool pumped_ = false; // input was processed at least once in this run
    std::uint64_t lastInputMs_ = 0;
    int iconIndex_ = 0;
};

} // namespace qvr
