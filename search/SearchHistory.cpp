#include "search/SearchHistory.h"

#include "platform/AnsiText.h"
#include "shell/SettingsCatalogue.h"

#include <algorithm>

namespace qvr {

namespace ss = settings::simplesearch;

void CSearchHistory::Load(const ProfileFile& settings) {
    entries_.clear();
    // A zero or negative stored count skips the loop and leaves the history empty.
    const std::int32_t count = std::min(
        settings.ReadInt(ss::kSection, ss::kEntries, ss::kEntriesDefault), ss::kMaxEntries);
    for (std::int32_t i = 0; i < count; ++i) {
        std::string entry = settings.ReadText(ss::kSection, settings::SearchEntryKey(i));
        if (!entry.empty()) {
            entries_.push_back(std::move(entry));
        }
    }
}

bool CSearchHistory::Remember(std::string_view query) {
    const bool known = std::any_of(entries_.begin(), entries_.end(), [query](const auto& entry) {
        return EqualIgnoringAnsiCase(entry, query);
    });
    if (known) {
        return false;
    }
    entries_.insert(entries_.begin(), std::string(query));
    return true;
}

void CSearchHistory::Save(ProfileFile& settings, std::string_view queryField) const {
    // One replace of the file for the whole history, and none when it already holds it: the
    // keys one by one cost an fsync'ed replace each, and a crash between two of them left a
    // count that did not match the entries.
    const bool batched = settings.BeginBatch();
    settings.WriteText(ss::kSection, ss::kEdit, queryField);
    const std::size_t considered =
        std::min(entries_.size(), static_cast<std::size_t>(ss::kMaxEntries));
    std::int32_t written = 0;
    for (std::size_t i = 0; i < considered; ++i) {
        if (entries_[i].empty()) {
            continue;
        }
        settings.WriteText(ss::kSection, settings::SearchEntryKey(written), entries_[i]);
        ++written;
    }
    settings.WriteInt(ss::kSection, ss::kEntries, written);
    if (batched) {
        (void)settings.CommitBatch();
    }
}

std::string CSearchHistory::LoadQueryField(const ProfileFile& settings) {
    return settings.ReadText(ss::kSection, ss::kEdit);
}

void CSearchHistory::RecordSearched(ProfileFile& settings, std::string_view query) {
    CSearchHistory history;
    history.Load(settings);
    history.Remember(query);
    history.Save(settings, query);
}

} // namespace qvr
