#pragma once
// The Search dialog's logic: its fields, the checks made when "&Search" is pressed, the history
// it loads and saves, and the search request it hands on.

#include "platform/MessageBoxes.h"
#include "platform/Profile.h"
#include "search/SearchHistory.h"
#include "search/SearchRequest.h"

#include <optional>
#include <string>
#include <string_view>

namespace qvr {

// Control ids of dialog 255.
namespace searchdlg {
inline constexpr int kQuery = 210;
inline constexpr int kCredits = 215;
inline constexpr int kAdvisors = 216;
inline constexpr int kForeword = 214;
inline constexpr int kTopics = 165;
inline constexpr int kHello = 211;
inline constexpr int kExtra = 212;
inline constexpr int kWholeWord = 213;
} // namespace searchdlg

inline constexpr std::size_t kMaxQueryLength = 30;
inline constexpr std::size_t kMinQueryLength = 3;

inline constexpr std::string_view kEnterTextMessage = "Please enter text to search for!";
inline constexpr std::string_view kTooShortMessage =
    "Please enter at least 3 characters to search for!";
inline constexpr std::string_view kSelectAreasMessage = "Please select areas to search!";

// The check boxes start like this every time the dialog opens.
struct SearchDialogFields {
    std::string query;
    SearchAreas areas{false, false, false, true, true, true};
    bool wholeWord = false;
};

// Why "&Search" kept the dialog open, and where the user is sent to correct it.
struct ValidationFailure {
    std::string_view message;
    int focusControl = 0;
    bool beep = false; // the exclamation beep before the box
    MessageIcon icon = MessageIcon::Error;
};

std::optional<ValidationFailure> ValidateSearchFields(const SearchDialogFields& fields);

// The beep, when the failure has one, then the message box under caption.
void ShowValidationFailure(MessageBoxes& boxes, std::string_view caption,
                           const ValidationFailure& failure);

SearchRequest BuildSearchRequest(const SearchDialogFields& fields);

class CSearchDialogLogic {
public:
    // settings outlives this object.
    explicit CSearchDialogLogic(ProfileFile& settings) : settings_(settings) {}

    // The history and the query field's last text; the check boxes take their starting values.
    void Initialise();

    // "&Search" with these field values: the failure that keeps the dialog open, or nothing when
    // it closes with OK, the query then at the top of the history unless already in it.
    std::optional<ValidationFailure> Submit(const SearchDialogFields& fields);

    // When the dialog goes away, after OK and after Cancel alike.
    void SaveHistory(std::string_view queryField) const;

    const SearchDialogFields& Fields() const { return fields_; }
    const CSearchHistory& History() const { return history_; }

private:
    ProfileFile& settings_; // not owned
    SearchDialogFields fields_;
    CSearchHistory history_;
};

} // namespace qvr
