#pragma once
// The text engine's annotation records kept in USER.DAT.
//
// A record is absent only when the open store has no such key. A closed store, a key the store
// cannot hold, and a value that could not be read whole are all unreadable, so that a view never
// writes an empty table over stored notes or highlights it could not see.

#include "personal/UserDataFile.h"
#include "textengine/AnnotationStore.h"

namespace qvr {

class UserDataAnnotationStore final : public AnnotationStore {
public:
    // store must outlive this object; it may be closed (then nothing is read or written).
    explicit UserDataAnnotationStore(CUserDataFile& store) : store_(store) {}

    StoredRecord Read(std::string_view key) override;
    // False for an empty value or one longer than a record holds (65,535 bytes), written or not.
    bool Write(std::string_view key, std::span<const std::uint8_t> bytes) override;
    // Succeeds when the key is absent from the open store.
    bool Delete(std::string_view key) override;

private:
    bool Usable(std::string_view key) const;

    CUserDataFile& store_; // not owned
};

} // namespace qvr
