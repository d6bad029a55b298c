#pragma once
// The find bar's work on one topic view while the bar is open: the view's own search terms and
// hit marks are kept aside when it opens and given back when it closes; in between, each change
// of the bar's text becomes the view's search (so painting, Tab and printing treat its matches
// as hits) and the caret goes to the first match at or after it; Next and Previous step round.

#include "search/TopicFinder.h"
#include "textengine/TopicTextView.h"

#include <string>
#include <string_view>
#include <vector>

namespace qvr {

class CTopicFindSession {
public:
    // view outlives the session.
    explicit CTopicFindSession(CTopicTextView& view);
    // Gives the view's own search back.
    ~CTopicFindSession();
    CTopicFindSession(const CTopicFindSession&) = delete;
    CTopicFindSession& operator=(const CTopicFindSession&) = delete;

    // The bar's text or word rule changed. An empty text gives the view's own search back.
    void SetQuery(std::string_view text, WordRule rule);
    void Next();
    void Previous();

    std::string CountText() const { return finder_.CountText(); }
    const CTopicFinder& Finder() const { return finder_; }

private:
    void GoToCurrent();

    CTopicTextView& view_; // not owned
    std::vector<SearchTerm> ownTerms_;
    std::vector<CharRange> ownHits_;
    CTopicFinder finder_;
};

} // namespace qvr
