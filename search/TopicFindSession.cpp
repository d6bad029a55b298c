/*
 * Runs a find within one topic view, showing its matches in place of the view's own search, which
 * is saved at construction and put back at destruction or when the query is empty.
 */
#include "search/TopicFindSession.h"

namespace qvr {

CTopicFindSession::CTopicFindSession(CTopicTextView& view)
    : view_(view), ownTerms_(view.SearchTerms()), ownHits_(view.CollectRanges(4)) {}

// Calls into the view, so the view must outlive the session.
CTopicFindSession::~CTopicFindSession() {
    view_.ReplaceSearch(ownTerms_, ownHits_);
}

void CTopicFindSession::SetQuery(std::string_view text, WordRule rule) {
    finder_.Find(view_, text, rule);
    if (finder_.Query().empty()) {
        view_.ReplaceSearch(ownTerms_, ownHits_);
        return;
    }
    view_.ReplaceSearch({SearchTerm{finder_.Query()}}, finder_.Matches());
    // Starts from the caret, so a changed query resumes where the reader is.
    finder_.GoAtOrAfter(CharacterIndexAt(view_, view_.Caret()));
    GoToCurrent();
}

void CTopicFindSession::Next() {
    finder_.GoNext();
    GoToCurrent();
}

void CTopicFindSession::Previous() {
    finder_.GoPrevious();
    GoToCurrent();
}

void CTopicFindSession::GoToCurrent() {
    // A negative index means no current match; cast to size_t, -1 would become a huge subscript.
    if (finder_.Current() < 0) {
        return;
    }
    const CharRange& match = finder_.Matches()[static_cast<std::size_t>(finder_.Current())];
    view_.ShowPosition(PositionOfCharacter(view_, match.first));
}

} // namespace qvr
