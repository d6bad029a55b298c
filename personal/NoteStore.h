#pragma once
// What a topic's notes and highlights look like in USER.DAT, and the order they are written in.
//
// A stored table that exists but cannot be read (a failed read, a wrong length) is reported as
// unreadable, never as empty: writing an empty table over it would hand out note number 1
// again and overwrite a stored note. Saving refuses to replace such a table.

#include "personal/UserDataFile.h"
#include "textengine/AnnotationRecords.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qvr {

enum class TableLoad { Absent, Loaded, Unreadable };

inline constexpr std::size_t kAnchorTableSize = kAnchorTableBytes;
inline constexpr std::size_t kNoteBufferSize = kMaxNoteLength + 1;

// The stored fields (textengine/AnnotationRecords.h holds the one encoder and decoder) and how
// they were loaded.
struct NoteAnchorTable : AnchorTableFields {
    TableLoad origin = TableLoad::Absent;

    std::array<std::uint8_t, kAnchorTableSize> Encode() const { return EncodeAnchorTable(*this); }
    static NoteAnchorTable Decode(std::span<const std::uint8_t, kAnchorTableSize> bytes);
};

using HighlightRange = CharRange;

struct HighlightTable {
    TableLoad origin = TableLoad::Absent;
    std::vector<HighlightRange> ranges;
};

inline constexpr std::size_t kMaxHighlightRanges = kMaxStoredRanges;

// Topics are numbered by the text view's topic record number; 0 or less means no topic.
class CNoteStore {
public:
    // store may be null (the personal data file is not open). notesChanged is called after
    // every write or delete of an anchor table.
    CNoteStore(CUserDataFile* store, std::function<void()> notesChanged = {})
        : store_(store), notesChanged_(std::move(notesChanged)) {}

    NoteAnchorTable LoadAnchorTable(std::int32_t topic) const;
    // Writes the table when it holds notes, else deletes its record. Refused for a table whose
    // stored record could not be read.
    bool SaveAnchorTable(std::int32_t topic, NoteAnchorTable& table);

    // The note's text into buffer (at least 4097 bytes), always zero-terminated.
    bool ReadNote(std::int32_t topic, int k, std::span<char> buffer) const;
    std::optional<std::string> ReadNote(std::int32_t topic, int k) const;
    // The text and its zero byte; texts over 4096 characters are refused.
    bool WriteNote(std::int32_t topic, int k, std::string_view text);
    // Deleting note k: its text first (a failure stops here), then its slot, then the table.
    bool DeleteNote(std::int32_t topic, int k, NoteAnchorTable& table);

    HighlightTable LoadHighlights(std::int32_t topic) const;
    // Deletes the record when there are no ranges; refuses (writing nothing) when the stored
    // table could not be read or the ranges do not fit one record.
    bool SaveHighlights(std::int32_t topic, const HighlightTable& table);

private:
    CUserDataFile* store_; // not owned; null when the file is not open
    std::function<void()> notesChanged_;
};

} // namespace qvr
