#pragma once
// The private-profile (INI) engine behind the settings file.
//
// A file of [section] lines, each followed by key=value lines. Section and key names are matched
// without regard to ASCII case, and the first match wins. Lines the program never touches (other
// sections, comments, unknown keys) are kept byte for byte. Every write goes to disk through an
// atomic replace before it returns. Every operation reads the file afresh, so changes made by
// another writer are seen; a missing file reads as empty and the first write creates it.

#include "platform/FileSystem.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qvr {

class ProfileFile {
public:
    // Texts are returned with at most this many characters.
    static constexpr std::size_t kMaxTextLength = 259;
    // A settings file is a few kilobytes. A larger one is not parsed: it reads as empty, and
    // every write to it fails rather than replacing what it holds.
    static constexpr std::uint64_t kMaxFileSize = 4u * 1024 * 1024;

    struct KeyValue {
        std::string key;
        std::string value;
    };

    // files must outlive this object.
    ProfileFile(FileSystem& files, std::string path);
    ~ProfileFile();
    ProfileFile(const ProfileFile&) = delete;
    ProfileFile& operator=(const ProfileFile&) = delete;

    // From BeginBatch to CommitBatch the file is read once: reads and writes go to the changes
    // held in memory, and the commit writes them all in one atomic replace (when anything
    // changed), under the same rules as a single write, so a kill leaves the old file or the new
    // one; a commit that changes nothing writes nothing. A write in a batch answers true; the
    // commit answers whether the file holds the changes. Batches nest: only the outermost commit
    // writes. BeginBatch is false, and nothing is held, when the file cannot be read whole:
    // writes then fail one by one as they would without it (and CommitBatch is not called).
    bool BeginBatch();
    bool CommitBatch();
    bool InBatch() const { return pending_ != nullptr; }

    const std::string& Path() const { return path_; }

    // The integer at the start of the value: leading blanks, an optional sign, decimal digits;
    // 0 when there are no digits; defaultValue when the key is missing. A number beyond the
    // 32-bit range wraps modulo 2^32 ("4294967295" reads as -1).
    std::int32_t ReadInt(std::string_view section, std::string_view key,
                         std::int32_t defaultValue) const;

    // The value with surrounding blanks removed, cut to kMaxTextLength characters;
    // defaultValue when the key is missing. A key present with an empty value gives "".
    std::string ReadText(std::string_view section, std::string_view key,
                         std::string_view defaultValue = {}) const;

    // Writes key=value, adding the section or key when absent: a new key goes after the last
    // key line of its section, a new section at the end of the file. An existing key keeps its
    // spelling and place. A line break in value is written as a blank. A null value deletes the
    // key (every line of it in the section); deleting a missing key succeeds without writing.
    // False when the file could not be replaced, could not be read whole, or the names hold a
    // line break (or ']' in a section, '=' in a key); the file then still holds the old contents.
    // A settings file its owner made read-only is never replaced: writes fail and the program
    // goes on with the values it reads. A linked settings file is written at the link's target
    // when no other account could have made or changed the link; otherwise writes fail.
    // The whole value, uncut, or nothing when the key is missing: for values such as folder
    // paths that must never be shortened.
    std::optional<std::string> ReadFullText(std::string_view section, std::string_view key) const;

    bool WriteText(std::string_view section, std::string_view key,
                   std::optional<std::string_view> value);

    // Replaces every key line of the section with keys, in that order, in one atomic write: a
    // reader (or a crash) sees the old section or the new one, never a mix. Comments and blank
    // lines of the section stay where they were; a missing section is added at the end of the
    // file. Line breaks in values become blanks. False, with the file unchanged, when it could
    // not be read whole or replaced, or a name is unusable (as for WriteText).
    bool ReplaceSection(std::string_view section, const std::vector<KeyValue>& keys);
    bool WriteInt(std::string_view section, std::string_view key, std::int32_t value);
    bool DeleteKey(std::string_view section, std::string_view key);

    // Every key line of the section the reads use, in file order, each value as ReadText gives
    // it; one read of the file. Empty when the section or the file is missing or unusable.
    std::vector<KeyValue> ReadSection(std::string_view section) const;

    // The names of the key lines of the section the reads use (the first one matching), in file
    // order and spelled as stored; empty when the section or the file is missing or unusable.
    std::vector<std::string> KeyNames(std::string_view section) const;

    // The integer reader on its own, for values read as text first.
    static std::int32_t ParseLeadingInt(std::string_view text);

private:
    struct Pending;

    // The file's bytes; empty when it does not exist; nothing when it cannot be used.
    std::optional<std::string> Load() const;
    // read(source) over the pending changes or the file's bytes; a default result when the file
    // cannot be read.
    template <class Read> auto WithContents(Read read) const -> decltype(read(std::string_view()));
    // change(document) edits the parsed file, answering whether it changed anything; the result
    // is written (or held, in a batch).
    template <class Change> bool Modify(Change change);
    // The trimmed value of the first matching key; nothing when it is missing.
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;

    FileSystem& files_; // not owned
    std::string path_;
    std::unique_ptr<Pending> pending_; // the batch's changes; null outside a batch
};

} // namespace qvr
