/*
 * Holds the search dialog's rules apart from its window. Initialise() loads the history and the
 * last query, Submit() checks the fields and remembers a valid query, and SaveHistory() writes the
 * history back. BuildSearchRequest() then turns the fields into what the search takes.
 */
#include "search/SearchDialog.h"

namespace qvr {

std::optional<ValidationFailure> ValidateSearchFields(const SearchDialogFields& fields) {
    // The tests run in this order and the first failure is the one reported, so an empty query
    // gets its own message and beep, not the one for a short query.
    if (fields.query.empty()) {
        return ValidationFailure{kEnterTextMessage, searchdlg::kQuery, true};
    }
    if (fields.query.size() < kMinQueryLength) {
        return ValidationFailure{kTooShortMessage, searchdlg::kQuery, false};
    }
    if (!fields.areas.Any()) {
        return ValidationFailure{kSelectAreasMessage, searchdlg::kForeword, false};
    }
    return std::nullopt;
}

void ShowValidationFailure(MessageBoxes& boxes, std::string_view caption,
                           const ValidationFailure& failure) {
    if (failure.beep) {
        boxes.Beep();
    }
    boxes.Show(failure.message, caption, failure.icon, MessageButtons::Ok, true);
}

SearchRequest BuildSearchRequest(const SearchDialogFields& fields) {
    SearchRequest request;
    // Cuts again because the fields may come straight from the caller: 35 characters become 30.
    request.query = fields.query.substr(0, kMaxQueryLength);
    request.wordRule = fields.wholeWord ? WordRule::WholeWord : WordRule::Anywhere;
    request.areas = fields.areas;
    return request;
}

void CSearchDialogLogic::Initialise() {
    fields_ = SearchDialogFields{};
    history_.Load(settings_);
    // The query field holds at most 30 characters, whatever the file says.
    fields_.query = CSearchHistory::LoadQueryField(settings_).substr(0, kMaxQueryLength);
}

std::optional<ValidationFailure> CSearchDialogLogic::Submit(const SearchDialogFields& fields) {
    fields_ = fields;
    // Cut before validation, so the text that is checked is also the text the history remembers.
    fields_.query = fields.query.substr(0, kMaxQueryLength);
    auto failure = ValidateSearchFields(fields_);
    if (!failure) {
        history_.Remember(fields_.query);
    }
    return failure;
}

// The query field is passed in separately because its text may differ from the last query
// submitted.
void CSearchDialogLogic::SaveHistory(std::string_view queryField) const {
    history_.Save(settings_, queryField);
}

} // namespace qvr
