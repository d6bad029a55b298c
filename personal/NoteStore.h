#pragma once
// A topic's notes and highlights in USER.DAT, for code that holds the file itself and names
// topics by number (the list of topics with notes, the tests and fuzzers).
// The rules (what loads as absent, loaded or unreadable, when a table is written or deleted, the
// order of a note's deletion) are textengine/TopicAnnotationRecords.h's, the same the topic view
// follows; this class only reaches the file through UserDataAnnotationStore.

#include "personal/UserDataAnnotations.h"
#include "personal/UserDataFile.h"
#include "textengine/TopicAnnotationRecords.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qvr {

using TableLoad = RecordStatus;
using NoteAnchorTable = StoredAnchorTable;
using HighlightRange = CharRange;

inline constexpr std::size_t kAnchorTableSize = kAnchorTableBytes;
inline constexpr std::size_t kNoteBufferSize = kMaxNoteLength + 1;
inline constexpr std::size_t kMaxHighlightRanges = kMaxStoredRanges;

// Topics are numbered by the text view's topic record number (keys carry its low 16 bits); 0 or
// less means no topic, for which nothing is read or written.
class CNoteStore {
public:
    // store may be null (the personal data file is not open). notesChanged is called after
    // every write or delete of an anchor table.
    explicit CNoteStore(CUserDataFile* store, std::function<void()> notesChanged = {});

    NoteAnchorTable LoadAnchorTable(std::int32_t topic) const;
    // Writes the table when it holds notes, else deletes its record; true when the file holds
    // it so afterwards. Refused for a table whose stored record could not be read.
    bool SaveAnchorTable(std::int32_t topic, NoteAnchorTable& table);

    // The note's text into buffer, always zero-terminated; false when it does not fit.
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

    // The records under any five digits a stored key carries (up to 99,999), for a reader that
    // walks the file's keys; nothing without an open file.
    std::optional<CTopicAnnotationRecords> RecordsOf(std::uint32_t keyDigits) const;

private:
    std::optional<CTopicAnnotationRecords> Records(std::int32_t topic) const;

    std::unique_ptr<UserDataAnnotationStore> annotations_; // null when there is no file
    std::function<void()> notesChanged_;
};

} // namespace qvr
