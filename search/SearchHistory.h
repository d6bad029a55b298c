#pragma once
// The Search dialog's remembered queries, most recent first, kept in section "Simple search"
// of the settings file.

#include "platform/Profile.h"

#include <string>
#include <string_view>
#include <vector>

namespace qvr {

class CSearchHistory {
public:
    // The non-empty entries among the first "Search 1 entries" keys, in order; at most 20 are
    // read, the most ever written, so a damaged count cannot make the dialog read for long.
    void Load(const ProfileFile& settings);

    // Puts query at the top unless an entry equal to it, ignoring case, is already there (that
    // entry then keeps its place). True when it was added.
    bool Remember(std::string_view query);

    // "Edit 1" := queryField; then the non-empty entries among the first 20, numbered from 0
    // as written, and "Search 1 entries" := how many were written. Keys with higher numbers
    // from earlier runs are left in the file, in one replace of it, and none when it already
    // holds all that. A failed write is ignored.
    void Save(ProfileFile& settings, std::string_view queryField) const;

    // A query searched for without the dialog (the word "Did you mean" offered): remembered as
    // the dialog would, and left in the query field for the next time it opens.
    static void RecordSearched(ProfileFile& settings, std::string_view query);

    // The query field's text when the dialog last closed; empty when never saved.
    static std::string LoadQueryField(const ProfileFile& settings);

    const std::vector<std::string>& Entries() const { return entries_; }

private:
    std::vector<std::string> entries_;
};

} // namespace qvr
