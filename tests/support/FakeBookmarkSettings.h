/*
 * Keeps bookmark settings in one flat map in place of a file, with each entry filed under
 * "section/key". Reads, writes and deletions all build that name through Name, so a test can fill
 * or inspect values directly. Setting failWrites makes the writing calls report failure.
 */
#pragma once
// Settings held in a map, for the bookmark list's tests.

#include "personal/BookmarkList.h"

#include <map>
#include <string>

namespace qvr::test {

class FakeBookmarkSettings final : public BookmarkSettings {
public:
    std::map<std::string, std::string> values; // "section/key" -> value
    bool failWrites = false;
    // Counts calls to ReplaceSection, including those that fail.
    int sectionWrites = 0;

    std::int32_t ReadInt(std::string_view section, std::string_view key,
                         std::int32_t defaultValue) const override {
        const auto it = values.find(Name(section, key));
        // A missing key gives the default, but a stored text that is not a number gives 0 through
        // atoi.
        return it == values.end() ? defaultValue : std::atoi(it->second.c_str());
    }
    std::string ReadText(std::string_view section, std::string_view key) const override {
        const auto it = values.find(Name(section, key));
        return it == values.end() ? std::string() : it->second;
    }
    bool WriteText(std::string_view section, std::string_view key,
                   std::string_view value) override {
        if (failWrites) {
            return false;
        }
        values[Name(section, key)] = std::string(value);
        return true;
    }
    bool DeleteKey(std::string_view section, std::string_view key) override {
        values.erase(Name(section, key));
        return !failWrites;
    }
    bool ReplaceSection(std::string_view section,
                        const std::vector<std::pair<std::string, std::string>>& keys) override {
        ++sectionWrites;
        if (failWrites) {
            return false;
        }
        // The slash keeps the match to this section: "book/" does not catch "book2/x".
        const std::string prefix = std::string(section) + "/";
        std::erase_if(values, [&](const auto& item) { return item.first.starts_with(prefix); });
        // A key listed twice keeps its last value, and an empty list leaves the section without
        // keys.
        for (const auto& [key, value] : keys) {
            values[Name(section, key)] = value;
        }
        return true;
    }
    static std::string Name(std::string_view section, std::string_view key) {
        return std::string(section) + "/" + std::string(key);
    }
};

} // namespace qvr::test
