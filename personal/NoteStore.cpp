#include "personal/NoteStore.h"

#include "personal/RecordKinds.h"

#include <algorithm>

namespace qvr {
namespace {

std::optional<UserDataKey> KeyFor(char kind, std::int32_t topic, int sub) {
    if (topic <= 0) {
        return std::nullopt;
    }
    return MakeUserDataKey(kind, RecordNumberOf(static_cast<std::uint32_t>(topic)), sub);
}

} // namespace

NoteAnchorTable NoteAnchorTable::Decode(std::span<const std::uint8_t, kAnchorTableSize> bytes) {
    NoteAnchorTable table;
    static_cast<AnchorTableFields&>(table) = *DecodeAnchorTable(bytes);
    table.origin = TableLoad::Loaded;
    return table;
}

NoteAnchorTable CNoteStore::LoadAnchorTable(std::int32_t topic) const {
    NoteAnchorTable table;
    const auto key = KeyFor(kTableKind, topic, kAnchorTableSub);
    if (!key || store_ == nullptr || !store_->IsOpen()) {
        // Nothing may be written for a topic whose table could not even be looked at.
        table.origin = TableLoad::Unreadable;
        return table;
    }
    if (!store_->Exists(*key)) {
        return table;
    }
    std::array<std::uint8_t, kAnchorTableSize> bytes{};
    if (store_->GetSize(*key) != kAnchorTableSize || !store_->Read(*key, bytes)) {
        table.origin = TableLoad::Unreadable;
        return table;
    }
    return NoteAnchorTable::Decode(bytes);
}

bool CNoteStore::SaveAnchorTable(std::int32_t topic, NoteAnchorTable& table) {
    const auto key = KeyFor(kTableKind, topic, kAnchorTableSub);
    if (!key || store_ == nullptr || table.origin == TableLoad::Unreadable) {
        return false;
    }
    bool saved = false;
    if (table.count != 0) {
        const auto bytes = table.Encode();
        saved = store_->Write(*key, bytes);
        if (saved) {
            table.origin = TableLoad::Loaded;
        }
    } else {
        saved = store_->Delete(*key);
        if (saved) {
            table.origin = TableLoad::Absent;
        }
    }
    if (notesChanged_) {
        notesChanged_();
    }
    return saved;
}

bool CNoteStore::ReadNote(std::int32_t topic, int k, std::span<char> buffer) const {
    if (buffer.empty()) {
        return false;
    }
    buffer[0] = 0;
    const auto key = KeyFor(kNoteKind, topic, k);
    if (k <= 0 || !key || store_ == nullptr) {
        return false;
    }
    const std::uint16_t used = store_->GetSize(*key);
    const auto bytes = std::span(reinterpret_cast<std::uint8_t*>(buffer.data()), buffer.size());
    if (used == 0 || !store_->Read(*key, bytes)) {
        buffer[0] = 0;
        return false;
    }
    // A damaged value may lack its zero byte; the text ends inside the buffer regardless.
    buffer[std::min<std::size_t>(used, buffer.size() - 1)] = 0;
    return true;
}

std::optional<std::string> CNoteStore::ReadNote(std::int32_t topic, int k) const {
    std::vector<char> buffer(kNoteBufferSize);
    if (!ReadNote(topic, k, buffer)) {
        return std::nullopt;
    }
    return std::string(buffer.data());
}

bool CNoteStore::WriteNote(std::int32_t topic, int k, std::string_view text) {
    const auto key = KeyFor(kNoteKind, topic, k);
    if (k <= 0 || !key || store_ == nullptr || text.size() > kMaxNoteLength) {
        return false;
    }
    return store_->Write(*key, NoteTextRecord(text));
}

bool CNoteStore::DeleteNote(std::int32_t topic, int k, NoteAnchorTable& table) {
    const auto key = KeyFor(kNoteKind, topic, k);
    if (k <= 0 || k > kMaxNotes || !key || store_ == nullptr ||
        table.origin == TableLoad::Unreadable || !store_->Delete(*key)) {
        return false;
    }
    if (table.Used(k)) {
        table.anchor[k] = -1;
        table.number[k] = -1;
        --table.count;
    }
    return SaveAnchorTable(topic, table);
}

HighlightTable CNoteStore::LoadHighlights(std::int32_t topic) const {
    HighlightTable table;
    const auto key = KeyFor(kTableKind, topic, kHighlightTableSub);
    if (!key || store_ == nullptr || !store_->IsOpen()) {
        table.origin = TableLoad::Unreadable;
        return table;
    }
    const std::uint16_t size = store_->GetSize(*key);
    if (size == 0) {
        return table;
    }
    std::vector<std::uint8_t> bytes(size);
    table.origin = TableLoad::Unreadable;
    if (!store_->Read(*key, bytes)) {
        return table;
    }
    auto ranges = ParseRanges(bytes);
    if (!ranges) {
        return table;
    }
    table.ranges = std::move(*ranges);
    table.origin = TableLoad::Loaded;
    return table;
}

bool CNoteStore::SaveHighlights(std::int32_t topic, const HighlightTable& table) {
    const auto key = KeyFor(kTableKind, topic, kHighlightTableSub);
    if (!key || store_ == nullptr || table.origin == TableLoad::Unreadable ||
        table.ranges.size() > kMaxHighlightRanges) {
        return false;
    }
    if (table.ranges.empty()) {
        return store_->Delete(*key);
    }
    return store_->Write(*key, SerialiseRanges(table.ranges));
}

} // namespace qvr
