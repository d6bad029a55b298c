/*
 * Keeps a short list of opened topics, newest first and one entry per key, and mirrors it in a
 * settings section. Load checks each stored line and rewrites the section if it rejected
 * something; Add and Clear write at once. All writing replaces the whole section, so numbered keys
 * from a longer list do not linger.
 */
#include "personal/RecentTopics.h"

#include "platform/Profile.h"

#include <algorithm>

namespace qvr {
namespace {

constexpr std::string_view kCount = "count";

std::string TopicKeyName(std::uint32_t i) {
    return "topic" + std::to_string(i);
}

} // namespace

void CRecentTopics::Load(const RecentTitles& titles) {
    entries_.clear();
    const std::int32_t count = settings_.ReadInt(kSection, kCount, 0);
    // A stored count of 12 is read as 9 and one of -1 as 0; either difference marks the section
    // for rewriting.
    const auto last = static_cast<std::uint32_t>(std::clamp<std::int32_t>(count, 0, kMaxEntries));
    bool dropped = count != static_cast<std::int32_t>(last);
    for (std::uint32_t i = 1; i <= last; ++i) {
        const std::string value = settings_.ReadText(kSection, TopicKeyName(i));
        // The first comma ends the key, so a title may contain commas itself.
        const auto comma = value.find(',');
        if (comma == std::string::npos) {
            dropped = true;
            continue;
        }
        const auto key =
            static_cast<std::uint32_t>(ProfileFile::ParseLeadingInt(value.substr(0, comma)));
        std::string title = value.substr(comma + 1);
        const bool repeated = std::any_of(entries_.begin(), entries_.end(),
                                          [key](const Entry& e) { return e.key == key; });
        if (key == 0 || repeated || title.empty() || !titles.StillNamed(key, title)) {
            dropped = true;
            continue;
        }
        entries_.push_back({key, std::move(title)});
    }
    if (dropped) {
        Store();
    }
}

bool CRecentTopics::Add(std::uint32_t key, std::string title) {
    // Erasing the old entry before inserting keeps keys unique and lets the list exceed its limit
    // by one at most.
    std::erase_if(entries_, [key](const Entry& e) { return e.key == key; });
    entries_.insert(entries_.begin(), {key, std::move(title)});
    if (entries_.size() > kMaxEntries) {
        entries_.resize(kMaxEntries);
    }
    return Store();
}

bool CRecentTopics::Clear() {
    entries_.clear();
    // Even the count key goes; Load then falls back to its default of 0.
    return settings_.ReplaceSection(kSection, {});
}

bool CRecentTopics::Store() {
    std::vector<std::pair<std::string, std::string>> keys;
    keys.reserve(entries_.size() + 1);
    keys.emplace_back(std::string(kCount), std::to_string(Count()));
    for (std::uint32_t i = 1; i <= Count(); ++i) {
        const Entry& entry = entries_[i - 1];
        // Keys from 0x80000000 up are written as negative numbers, and the cast to unsigned in
        // Load turns them back into the same key.
        keys.emplace_back(TopicKeyName(i),
                          std::to_string(static_cast<std::int32_t>(entry.key)) + "," + entry.title);
    }
    return settings_.ReplaceSection(kSection, keys);
}

std::uint32_t CRecentTopics::GetKey(std::uint32_t index) const {
    return index >= 1 && index <= Count() ? entries_[index - 1].key : 0;
}

std::string CRecentTopics::GetTitle(std::uint32_t index) const {
    return index >= 1 && index <= Count() ? entries_[index - 1].title : std::string();
}

// Entry 2 titled "Q&A" gives "&2 Q&&A": the first ampersand marks the digit as the shortcut.
std::string RecentTopicMenuText(std::uint32_t n, std::string_view title) {
    std::string text = "&" + std::to_string(n) + " ";
    for (const char c : title) {
        text += c;
        if (c == '&') {
            text += '&';
        }
    }
    return text;
}

} // namespace qvr
