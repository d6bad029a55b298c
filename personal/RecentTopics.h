#pragma once
// The last topics opened, kept across runs in the settings file when the reader asks for it
// (section "Recent topics": "count" and "topic1", "topic2", … each "key,title", newest first).

#include "personal/BookmarkList.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qvr {

// Whether the book still has the record under the title stored for it.
class RecentTitles {
public:
    virtual ~RecentTitles() = default;
    virtual bool StillNamed(std::uint32_t key, std::string_view title) const = 0;
};

class CRecentTopics {
public:
    static constexpr std::size_t kMaxEntries = 9;
    static constexpr std::string_view kSection = "Recent topics";

    // settings must outlive the list.
    explicit CRecentTopics(BookmarkSettings& settings) : settings_(settings) {}

    // Reads the section. An entry whose record no longer shows the stored title (another book,
    // a damaged line) is dropped, and the section is written again without it.
    void Load(const RecentTitles& titles);
    // The window just opened goes first; an older entry for the same record leaves its place,
    // and the tenth falls off. Written at once; false when the settings could not be written
    // (the list in memory holds the change all the same).
    bool Add(std::uint32_t key, std::string title);
    // Empties the list and its section.
    bool Clear();

    std::uint32_t Count() const { return static_cast<std::uint32_t>(entries_.size()); }
    // 1-based, newest first; key 0 and an empty title outside 1..Count.
    std::uint32_t GetKey(std::uint32_t index) const;
    std::string GetTitle(std::uint32_t index) const;

private:
    bool Store();

    struct Entry {
        std::uint32_t key;
        std::string title;
    };
    BookmarkSettings& settings_; // not owned
    std::vector<Entry> entries_;
};

// The File menu's text for entry n (1 to 9): "&1 Fever", an ampersand of the title doubled so
// that it shows as itself.
std::string RecentTopicMenuText(std::uint32_t n, std::string_view title);

} // namespace qvr
