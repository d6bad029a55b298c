#pragma once
// The private-profile (INI) engine behind the settings file.
//
// A file of [section] lines, each followed by key=value lines. Section and key names are matched
// without regard to ASCII case, and the first match wins. Lines the program never touches (other
// sections, comments, unknown keys) are kept byte for byte. Every write goes to disk through an
// atomic replace before it returns.

#include "platform/FileSystem.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qvr {

class ProfileFile {
public:
    // Texts are returned with at most this many characters.
    static constexpr std::size_t kMaxTextLength = 259;

    // files must outlive this object.
    ProfileFile(FileSystem& files, std::string path);

    const std::string& Path() const { return path_; }

    // The integer at the start of the value: leading blanks, an optional sign, decimal digits;
    // 0 when there are no digits; defaultValue when the key is missing.
    std::int32_t ReadInt(std::string_view section, std::string_view key,
                         std::int32_t defaultValue) const;

    // The value with surrounding blanks removed, cut to kMaxTextLength characters;
    // defaultValue when the key is missing. A key present with an empty value gives "".
    std::string ReadText(std::string_view section, std::string_view key,
                         std::string_view defaultValue = {}) const;

    // Writes key=value, adding the section or key when absent. A null value deletes the key.
    // False when the file could not be replaced; the file then still holds the old contents.
    bool WriteText(std::string_view section, std::string_view key,
                   std::optional<std::string_view> value);
    bool WriteInt(std::string_view section, std::string_view key, std::int32_t value);
    bool DeleteKey(std::string_view section, std::string_view key);

    // The integer reader on its own, for values read as text first.
    static std::int32_t ParseLeadingInt(std::string_view text);

private:
    FileSystem& files_; // not owned
    std::string path_;
};

} // namespace qvr
