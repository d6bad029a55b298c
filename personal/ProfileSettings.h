/*
 * Lets the bookmark list use a ProfileFile through the BookmarkSettings interface. Each method
 * forwards to the ProfileFile method of the same name, and ReplaceSection and ReadSection also
 * convert between its key and value records and plain string pairs. The adapter holds nothing but
 * a reference, so the ProfileFile must outlive it.
 */
#pragma once
// The bookmark list's settings on the program's settings file.

#include "personal/BookmarkList.h"
#include "platform/Profile.h"

namespace qvr {

class ProfileSettings final : public BookmarkSettings {
public:
    explicit ProfileSettings(ProfileFile& profile) : profile_(profile) {}
    std::int32_t ReadInt(std::string_view section, std::string_view key,
                         std::int32_t defaultValue) const override {
        return profile_.ReadInt(section, key, defaultValue);
    }
    std::string ReadText(std::string_view section, std::string_view key) const override {
        return profile_.ReadText(section, key);
    }
    bool WriteText(std::string_view section, std::string_view key,
                   std::string_view value) override {
        // The result is passed on unchanged, so the list learns of a failed write.
        return profile_.WriteText(section, key, value);
    }
    bool DeleteKey(std::string_view section, std::string_view key) override {
        return profile_.DeleteKey(section, key);
    }
    bool ReplaceSection(std::string_view section,
                        const std::vector<std::pair<std::string, std::string>>& keys) override {
        // The pairs are copied in the order given. Empty keys still reach the ProfileFile as a
        // replacement with no lines.
        std::vector<ProfileFile::KeyValue> lines;
        lines.reserve(keys.size());
        for (const auto& [key, value] : keys) {
            lines.push_back({key, value});
        }
        return profile_.ReplaceSection(section, lines);
    }
    std::optional<std::vector<std::pair<std::string, std::string>>>
    ReadSection(std::string_view section) const override {
        std::vector<std::pair<std::string, std::string>> lines;
        for (auto& line : profile_.ReadSection(section)) {
            lines.emplace_back(std::move(line.key), std::move(line.value));
        }
        // The result here always holds a vector, though the interface also allows none; a section
        // without lines gives an empty vector.
        return lines;
    }
    std::optional<std::vector<std::string>> KeyNames(std::string_view section) const override {
        return profile_.KeyNames(section);
    }

private:
    ProfileFile& profile_; // not owned
};

} // namespace qvr
