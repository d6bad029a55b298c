#pragma once
// The user's bookmarks, kept in the settings file (section "Bookmarks": "number" and
// "book1", "book2", … each "key,title").

#include "personal/TitleLookup.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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
    // Makes the section hold exactly these keys, in one write that a crash cannot tear.
    virtual bool ReplaceSection(std::string_view section,
                                const std::vector<std::pair<std::string, std::string>>& keys) = 0;
    // Every key and value of the section in file order, in one read; nothing when the settings
    // cannot (the list then reads key by key).
    virtual std::optional<std::vector<std::pair<std::string, std::string>>>
    ReadSection(std::string_view section) const {
        (void)section;
        return std::nullopt;
    }
    // The key names the section holds; nothing when the settings cannot list them (the list
    // then asks for every number up to its count).
    virtual std::optional<std::vector<std::string>> KeyNames(std::string_view section) const {
        (void)section;
        return std::nullopt;
    }
};

class CBookmarkList {
public:
    // settings and titles (which may be null) must outlive the list.
    CBookmarkList(BookmarkSettings& settings, const TitleLookup* titles)
        : settings_(settings), titles_(titles) {}

    // Reads the list afresh; entries without a comma are skipped, titles come from the book.
    void Load();
    // Writes the whole list in one replace of its section and keeps it in memory.
    bool Store();
    // Store, then clear the list in memory (at exit).
    bool Save();
    // Bookmarks are the same when their record numbers (low 16 bits) are.
    bool Contains(std::uint32_t key) const;
    void Add(std::uint32_t key, std::string title);
    // Removes entry index (1-based), then stores and loads at once.
    bool Remove(std::uint32_t index);
    // Adds the bookmark, or removes the one with the same record number, and stores the list at
    // once so that a crash loses nothing. False when the settings file could not be written
    // (the list in memory holds the change all the same).
    bool Toggle(std::uint32_t key, std::string title);

    std::uint32_t Count() const { return static_cast<std::uint32_t>(entries_.size()); }
    std::uint32_t GetKey(std::uint32_t index) const;
    std::string GetTitle(std::uint32_t index) const;

private:
    // The numbers n in first .. last whose "book" n key may hold an entry: those the section
    // lists when the settings can list keys, else every one. A stored count far beyond the
    // keys present then costs nothing.
    std::vector<std::uint32_t> StoredNumbers(std::int64_t first, std::int64_t last) const;
    // Load from the whole section read at once.
    void LoadFrom(const std::vector<std::pair<std::string, std::string>>& lines);
    void AddStored(std::string_view value);

    struct Entry {
        std::uint32_t key;
        std::string title;
    };

    BookmarkSettings& settings_; // not owned
    const TitleLookup* titles_;  // not owned
    std::vector<Entry> entries_;
};

} // namespace qvr
