#pragma once
// One topic's annotation records in a store, and the rules for reading and writing them: how a
// table loads (absent, loaded or unreadable), when it is written or deleted, the order of the
// writes when a note is deleted, and which number a new note takes. The topic view and the
// personal data tools both go through this class, so the tools never read notes differently from
// the program.
//
// A table that exists but could not be read is never written or deleted afterwards: writing an
// empty table over it would hand out note number 1 again and lose the stored anchors. A table the
// store already holds (as it would be written) is not written again, so a topic that is only
// looked at leaves the file as it was, even when its stored bytes are damaged.

#include "textengine/AnnotationRecords.h"
#include "textengine/AnnotationStore.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qvr {

// An anchor table and how it was loaded.
struct StoredAnchorTable : AnchorTableFields {
    RecordStatus origin = RecordStatus::Absent;

    std::array<std::uint8_t, kAnchorTableBytes> Encode() const { return EncodeAnchorTable(*this); }
};

// A highlight table (ranges of character indexes) and how it was loaded.
struct HighlightTable {
    RecordStatus origin = RecordStatus::Absent;
    std::vector<CharRange> ranges;
};

struct StoredNote {
    RecordStatus status = RecordStatus::Absent;
    std::string text; // only when Loaded
};

enum class SaveResult {
    Refused,   // nothing was tried: an unreadable table, a value no record holds, a failed step
    Unchanged, // the store already holds this value
    Saved,     // written or deleted
    Failed,    // the write or delete did not reach the store
};

inline bool SaveSucceeded(SaveResult result) {
    return result == SaveResult::Unchanged || result == SaveResult::Saved;
}

class CTopicAnnotationRecords {
public:
    // record: the five digits the keys carry (0 … 99,999). tableChanged is called after every
    // write or delete of the anchor table that was tried.
    CTopicAnnotationRecords(AnnotationStore& store, std::uint32_t record,
                            std::function<void()> tableChanged = {});
    // The records of a topic view's topic: keys carry the low 16 bits of its record number.
    static CTopicAnnotationRecords ForTopic(AnnotationStore& store, std::int32_t topic,
                                            std::function<void()> tableChanged = {});

    // All slots free when the record is absent; unreadable when it exists but is not 800
    // readable bytes.
    StoredAnchorTable LoadAnchorTable() const;
    // Written while it holds notes, deleted when it holds none.
    SaveResult SaveAnchorTable(StoredAnchorTable& table);
    // The lowest number free in the table under which no note text is stored (a damaged slot
    // counts as free, but its note's text must not be overwritten); -1 when there is none.
    int NextFreeNote(const AnchorTableFields& table) const;

    // No ranges when absent; unreadable when the record exists but is empty, cannot be read or
    // its count does not fit its length.
    HighlightTable LoadHighlights() const;
    // Deleted when there are no ranges; refused for an unreadable table and for more ranges
    // than one record holds (the stored ones stay).
    SaveResult SaveHighlights(RecordStatus origin, std::span<const CharRange> ranges);

    // The text up to its zero byte, at most 4,096 characters.
    StoredNote ReadNote(int number) const;
    // The text and its zero byte; numbers outside 1..99 and texts over 4,096 characters are
    // refused.
    bool WriteNote(int number, std::string_view text);
    // The text first (when that fails nothing else happens: Refused), then the slot is freed and
    // the table saved (deleted with its last note); the table's result.
    SaveResult DeleteNote(int number, StoredAnchorTable& table);

    std::string AnchorTableKey() const { return Key(kTableKind, kAnchorTableSub); }
    std::string HighlightTableKey() const { return Key(kTableKind, kHighlightTableSub); }
    std::string NoteKey(int number) const { return Key(kNoteKind, number); }

private:
    std::string Key(char kind, int sub) const { return RecordKey(kind, record_, sub); }
    SaveResult Replace(const std::string& key, std::span<const std::uint8_t> bytes,
                       bool (*same)(std::span<const std::uint8_t>, std::span<const std::uint8_t>));
    SaveResult Remove(const std::string& key);
    void TableChanged(SaveResult result) const;

    AnnotationStore& store_; // not owned
    std::uint32_t record_;
    std::function<void()> tableChanged_;
};

} // namespace qvr
