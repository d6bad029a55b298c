/*
 * Gives access to a topic's notes, anchor table and highlights by making a CTopicAnnotationRecords
 * object for each call and passing the work to it. Records first checks that there is a file and
 * that the topic is positive. Without records, the two table loads return an empty table marked
 * Unreadable, and the other calls report false or nothing.
 */
#include "personal/NoteStore.h"

#include <algorithm>

namespace qvr {

// A null store leaves annotations_ null, and that is what the later calls test.
CNoteStore::CNoteStore(CUserDataFile* store, std::function<void()> notesChanged)
    : annotations_(store != nullptr ? std::make_unique<UserDataAnnotationStore>(*store) : nullptr),
      notesChanged_(std::move(notesChanged)) {}

// Unlike Records, this takes the digits of a stored key as they are, so 0 is accepted; 99999 is
// the largest five-digit value.
std::optional<CTopicAnnotationRecords> CNoteStore::RecordsOf(std::uint32_t keyDigits) const {
    if (!annotations_ || keyDigits > 99999) {
        return std::nullopt;
    }
    return CTopicAnnotationRecords(*annotations_, keyDigits, notesChanged_);
}

std::optional<CTopicAnnotationRecords> CNoteStore::Records(std::int32_t topic) const {
    if (topic <= 0 || !annotations_) {
        return std::nullopt;
    }
    return CTopicAnnotationRecords::ForTopic(*annotations_, topic, notesChanged_);
}

NoteAnchorTable CNoteStore::LoadAnchorTable(std::int32_t topic) const {
    auto records = Records(topic);
    if (!records) {
        // Nothing may be written for a topic whose table could not even be looked at.
        NoteAnchorTable table;
        table.origin = TableLoad::Unreadable;
        return table;
    }
    return records->LoadAnchorTable();
}

bool CNoteStore::SaveAnchorTable(std::int32_t topic, NoteAnchorTable& table) {
    auto records = Records(topic);
    // The records are tested first, so without them nothing is written and the result is false.
    return records && SaveSucceeded(records->SaveAnchorTable(table));
}

bool CNoteStore::ReadNote(std::int32_t topic, int k, std::span<char> buffer) const {
    if (buffer.empty()) {
        return false;
    }
    // The terminator goes in before the read, so a note that is missing or does not fit leaves an
    // empty string in the buffer.
    buffer[0] = 0;
    const auto text = ReadNote(topic, k);
    // The zero byte needs room too: a buffer of 10 takes at most 9 characters.
    if (!text || text->size() >= buffer.size()) {
        return false;
    }
    std::copy(text->begin(), text->end(), buffer.begin());
    buffer[text->size()] = 0;
    return true;
}

std::optional<std::string> CNoteStore::ReadNote(std::int32_t topic, int k) const {
    auto records = Records(topic);
    if (!records) {
        return std::nullopt;
    }
    StoredNote note = records->ReadNote(k);
    if (note.status != RecordStatus::Loaded) {
        return std::nullopt;
    }
    // The text is a member of a local object, so without the move it would be copied.
    return std::move(note.text);
}

bool CNoteStore::WriteNote(std::int32_t topic, int k, std::string_view text) {
    auto records = Records(topic);
    return records && records->WriteNote(k, text);
}

bool CNoteStore::DeleteNote(std::int32_t topic, int k, NoteAnchorTable& table) {
    auto records = Records(topic);
    return records && SaveSucceeded(records->DeleteNote(k, table));
}

HighlightTable CNoteStore::LoadHighlights(std::int32_t topic) const {
    auto records = Records(topic);
    if (!records) {
        HighlightTable table;
        // The origin travels with the table into SaveHighlights, which passes it on so that the
        // save can be refused.
        table.origin = TableLoad::Unreadable;
        return table;
    }
    return records->LoadHighlights();
}

bool CNoteStore::SaveHighlights(std::int32_t topic, const HighlightTable& table) {
    auto records = Records(topic);
    return records && SaveSucceeded(records->SaveHighlights(table.origin, table.ranges));
}

} // namespace qvr
