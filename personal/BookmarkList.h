#pragma once
// The user's bookmarks, kept in the settings file (section "Bookmarks": "number" and
// "book1", "book2", … each "key,title").

#include "personal/TitleLookup.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qvr {

// The part of the settings file the bookmark list uses; ProfileSettings
// (personal/ProfileSettings.h) is the real one.
class BookmarkSettings {
public:
    virtual ~BookmarkSettings() = default;
    virtual std::int32_t ReadInt(std::string_view section, std::string_view key,
                                 std::int32_t defaultValue) const = 0;
    virtual std::string ReadText(std::string_view section, std::string_view key) const = 0;
    virtual bool WriteText(std::string_view section, std::string_view key,
                           std::string_view value) = 0;
    virtual bool DeleteKey(std::string_view section, std::string_view key) = 0;
};

class CBookmarkList {
public:
    // settings and titles (which may be null) must outlive the list.
    CBookmarkList(BookmarkSettings& settings, const TitleLookup* titles)
        : settings_(settings), titles_(titles) {}

    // Reads the list afresh; entries without a comma are skipped, titles come from the book.
    void Load();
    // Writes the list, removes the entries beyond it, and clears the list in memory.
    bool Save();
    // Bookmarks are the same when their record numbers (low 16 bits) are.
    bool Contains(std::uint32_t key) const;
    void Add(std::uint32_t key, std::string title);
    // Removes entry index (1-based), then saves and loads at once.
    bool Remove(std::uint32_t index);
    void Toggle(std::uint32_t key, std::string title);

    std::uint32_t Count() const { return static_cast<std::uint32_t>(entries_.size()); }
    std::uint32_t GetKey(std::uint32_t index) const;
    std::string GetTitle(std::uint32_t index) const;

private:
    struct Entry {
        std::uint32_t key;
        std::string title;
    };

    BookmarkSettings& settings_; // not owned
    const TitleLookup* titles_;  // not owned
    std::vector<Entry> entries_;
};

} // namespace qvr
