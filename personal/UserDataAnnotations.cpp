/*
 * Adapts string keys and the Absent, Unreadable and Loaded outcomes of the annotation interface to
 * the open user data store. Each operation first passes Usable, so a closed store or a key of the
 * wrong length never reaches the store's own calls.
 */
#include "personal/UserDataAnnotations.h"

#include <new>

namespace qvr {
namespace {

KeyView Bytes(std::string_view key) {
    return {reinterpret_cast<const std::uint8_t*>(key.data()), key.size()};
}

} // namespace

bool UserDataAnnotationStore::Usable(std::string_view key) const {
    return store_.IsOpen() && key.size() == store_.KeyLength();
}

StoredRecord UserDataAnnotationStore::Read(std::string_view key) {
    StoredRecord record;
    if (!Usable(key)) {
        record.status = RecordStatus::Unreadable;
        return record;
    }
    if (!store_.Exists(Bytes(key))) {
        return record;
    }
    // Set before the attempt, so an empty value, a failed read or an allocation failure returns
    // Unreadable; only a whole read replaces it.
    record.status = RecordStatus::Unreadable;
    try {
        std::vector<std::uint8_t> bytes(store_.GetSize(Bytes(key)));
        if (bytes.empty() || !store_.Read(Bytes(key), bytes)) {
            return record;
        }
        record.bytes = std::move(bytes);
    } catch (const std::bad_alloc&) {
        return record;
    }
    record.status = RecordStatus::Loaded;
    return record;
}

bool UserDataAnnotationStore::Write(std::string_view key, std::span<const std::uint8_t> bytes) {
    // A record's length field has 16 bits, hence the upper bound.
    return Usable(key) && !bytes.empty() && bytes.size() <= 0xFFFF &&
           store_.Write(Bytes(key), bytes);
}

bool UserDataAnnotationStore::Delete(std::string_view key) {
    return Usable(key) && store_.Delete(Bytes(key));
}

} // namespace qvr
