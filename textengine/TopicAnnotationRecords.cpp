/*
 * Reads and writes one topic's note anchors, highlight ranges and note texts as separately keyed
 * records in a store. A loaded table carries its origin along with its contents, and the caller
 * hands that origin back when saving, because an unreadable origin makes the save refuse. Saves
 * first compare with what is stored, so the result tells whether the store was touched. No record
 * is cached between calls.
 */
#include "textengine/TopicAnnotationRecords.h"

#include <algorithm>

namespace qvr {

namespace {

// The four-iterator form compares lengths too, so a stored record with extra bytes at its end
// counts as different.
bool SameBytes(std::span<const std::uint8_t> stored, std::span<const std::uint8_t> wanted) {
    return std::equal(stored.begin(), stored.end(), wanted.begin(), wanted.end());
}

// A stored table holds the wanted one when it reads back as the same notes; damage the decoder
// sets aside (a slot with a wrong number, a wrong count) is left where it is.
bool SameAnchorTable(std::span<const std::uint8_t> stored, std::span<const std::uint8_t> wanted) {
    const auto fields = DecodeAnchorTable(stored);
    return fields && SameBytes(EncodeAnchorTable(*fields), wanted);
}

} // namespace

CTopicAnnotationRecords::CTopicAnnotationRecords(AnnotationStore& store, std::uint32_t record,
                                                 std::function<void()> tableChanged)
    : store_(store), record_(record), tableChanged_(std::move(tableChanged)) {}

CTopicAnnotationRecords CTopicAnnotationRecords::ForTopic(AnnotationStore& store,
                                                          std::int32_t topic,
                                                          std::function<void()> tableChanged) {
    // Topic 65,537 gives record 1, the same as topic 1; the mask also brings a negative number
    // into 0 to 65,535.
    return CTopicAnnotationRecords(store, static_cast<std::uint32_t>(topic) & 0xFFFFu,
                                   std::move(tableChanged));
}

StoredAnchorTable CTopicAnnotationRecords::LoadAnchorTable() const {
    StoredAnchorTable table;
    const StoredRecord stored = store_.Read(AnchorTableKey());
    if (stored.status == RecordStatus::Absent) {
        return table;
    }
    const auto fields =
        stored.status == RecordStatus::Loaded ? DecodeAnchorTable(stored.bytes) : std::nullopt;
    // A record that cannot be read and one whose bytes do not decode end alike: the slots keep
    // their defaults and the origin blocks later saves.
    if (!fields) {
        table.origin = RecordStatus::Unreadable;
        return table;
    }
    // The cast assigns just the base part, which has no origin, so the origin is set separately.
    static_cast<AnchorTableFields&>(table) = *fields;
    table.origin = RecordStatus::Loaded;
    return table;
}

// The origin in the caller's table changes only when the save succeeded; after a failure it still
// describes the earlier state. Callers that keep the origin elsewhere must copy it back.
SaveResult CTopicAnnotationRecords::SaveAnchorTable(StoredAnchorTable& table) {
    if (table.origin == RecordStatus::Unreadable) {
        return SaveResult::Refused;
    }
    SaveResult result = SaveResult::Refused;
    if (table.count > 0) {
        result = Replace(AnchorTableKey(), table.Encode(), &SameAnchorTable);
        if (SaveSucceeded(result)) {
            table.origin = RecordStatus::Loaded;
        }
    } else {
        result = Remove(AnchorTableKey());
        if (SaveSucceeded(result)) {
            table.origin = RecordStatus::Absent;
        }
    }
    TableChanged(result);
    return result;
}

int CTopicAnnotationRecords::NextFreeNote(const AnchorTableFields& table) const {
    for (int k = 1; k <= kMaxNotes; ++k) {
        // The table is asked first, so the store is read only for numbers whose slot is free. An
        // unreadable text blocks its number just as a loaded one does.
        if (!table.Used(k) && store_.Read(NoteKey(k)).status == RecordStatus::Absent) {
            return k;
        }
    }
    return -1;
}

HighlightTable CTopicAnnotationRecords::LoadHighlights() const {
    HighlightTable table;
    const StoredRecord stored = store_.Read(HighlightTableKey());
    if (stored.status == RecordStatus::Absent) {
        return table;
    }
    auto ranges = stored.status == RecordStatus::Loaded ? ParseRanges(stored.bytes) : std::nullopt;
    if (!ranges) {
        table.origin = RecordStatus::Unreadable;
        return table;
    }
    table.ranges = std::move(*ranges);
    table.origin = RecordStatus::Loaded;
    return table;
}

SaveResult CTopicAnnotationRecords::SaveHighlights(RecordStatus origin,
                                                   std::span<const CharRange> ranges) {
    // The origin is tested before the empty case, so an empty list cannot delete a table that
    // could not be read.
    if (origin == RecordStatus::Unreadable || ranges.size() > kMaxStoredRanges) {
        return SaveResult::Refused;
    }
    if (ranges.empty()) {
        return Remove(HighlightTableKey());
    }
    return Replace(HighlightTableKey(), SerialiseRanges(ranges), &SameBytes);
}

StoredNote CTopicAnnotationRecords::ReadNote(int number) const {
    StoredNote note;
    // A number out of range looks to the caller like a note without a stored text.
    if (number < 1 || number > kMaxNotes) {
        return note;
    }
    const StoredRecord stored = store_.Read(NoteKey(number));
    note.status = stored.status;
    if (stored.status == RecordStatus::Loaded) {
        note.text = NoteTextOf(stored.bytes);
    }
    return note;
}

bool CTopicAnnotationRecords::WriteNote(int number, std::string_view text) {
    if (number < 1 || number > kMaxNotes || text.size() > kMaxNoteLength) {
        return false;
    }
    return store_.Write(NoteKey(number), NoteTextRecord(text));
}

SaveResult CTopicAnnotationRecords::DeleteNote(int number, StoredAnchorTable& table) {
    // Remove reports Unchanged for a text that is not there, so a slot that has lost its text can
    // still be freed.
    if (number < 1 || number > kMaxNotes || table.origin == RecordStatus::Unreadable ||
        !SaveSucceeded(Remove(NoteKey(number)))) {
        return SaveResult::Refused;
    }
    table.Free(number);
    // The slot stays free in the caller's table even when this save fails, since the text is
    // already gone.
    return SaveAnchorTable(table);
}

SaveResult CTopicAnnotationRecords::Replace(const std::string& key,
                                            std::span<const std::uint8_t> bytes,
                                            bool (*same)(std::span<const std::uint8_t>,
                                                         std::span<const std::uint8_t>)) {
    const StoredRecord stored = store_.Read(key);
    // Only a loaded record can be equal; an absent or unreadable one goes straight to the write.
    if (stored.status == RecordStatus::Loaded && same(stored.bytes, bytes)) {
        return SaveResult::Unchanged;
    }
    return store_.Write(key, bytes) ? SaveResult::Saved : SaveResult::Failed;
}

SaveResult CTopicAnnotationRecords::Remove(const std::string& key) {
    // An unreadable record counts as present, so its deletion is tried.
    if (store_.Read(key).status == RecordStatus::Absent) {
        return SaveResult::Unchanged;
    }
    return store_.Delete(key) ? SaveResult::Saved : SaveResult::Failed;
}

void CTopicAnnotationRecords::TableChanged(SaveResult result) const {
    if ((result == SaveResult::Saved || result == SaveResult::Failed) && tableChanged_) {
        tableChanged_();
    }
}

} // namespace qvr
