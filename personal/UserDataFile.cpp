/*
 * Keeps a file of keyed records in step with an in-memory index of where each live record lies.
 * Create or Open must succeed first; from then on lookups go through the index, and changes are
 * written and synced before the index follows them. A value is rewritten in place when that fits
 * within one page and otherwise appended at end_, after which the old record is freed. Live
 * records that a later one with the same key overrides are remembered in shadows_ and freed before
 * the key is stored, deleted or renamed. Failed writes leave marks that steer later changes.
 */
#include "personal/UserDataFile.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace qvr {
namespace {

// The signature must be shorter than kSignatureSize, not equal to it, and may hold no zero byte.
// Create and Open both check this before they touch the disk.
bool ValidFormat(const std::string& path, std::string_view signature, std::uint8_t keyLength) {
    return !path.empty() && keyLength >= 1 && keyLength <= kMaxKeyLength &&
           signature.size() < kSignatureSize && signature.find('\0') == std::string_view::npos;
}

// The kernel copies a write into the file one page at a time and stops between pages when the
// writer is killed, so a write that spans pages can land in part. 4 KB is the smallest page;
// larger pages start at multiples of it.
constexpr std::uint64_t kSmallestPage = 4096;

// Compares the page of the first byte with that of the last. At offset 4090, 6 bytes end at 4095
// and stay in page 0, while 7 bytes end at 4096 and span two. The test for size comes first
// because offset + size - 1 would wrap around for an empty write at offset 0.
bool SpansPages(std::uint64_t offset, std::size_t size) {
    return size > 0 && offset / kSmallestPage != (offset + size - 1) / kSmallestPage;
}

} // namespace

// A virtual call from a destructor runs this class's Close, not an override in a derived class, so
// a derived class must release its own state itself.
CUserDataFile::~CUserDataFile() {
    Close();
}

// Close leaves problem_ and damage_ alone, so the reason for a failure can still be asked for
// after the store has closed. The result is false so that callers can return this call directly.
bool CUserDataFile::Fail(StoreProblem problem) {
    Close();
    problem_ = problem;
    return false;
}

// There is nothing to flush, as each change was synced when it was made. header_ and keyLength_
// keep their last values, so IsOpen, which looks at file_, is what tells whether they describe an
// open file.
void CUserDataFile::Close() {
    file_.reset();
    index_.reset();
    shadows_.clear();
    path_.clear();
    end_ = 0;
    writesRefused_ = false;
}

// Builds everything in locals and moves it into the members only once the header is on disk, so a
// failure at any step leaves the store closed.
bool CUserDataFile::Create(const std::string& path, std::string_view signature,
                           std::uint16_t version, std::uint8_t keyLength, std::uint16_t capacity) {
    Close();
    problem_ = StoreProblem::None;
    damage_ = {};
    if (!ValidFormat(path, signature, keyLength)) {
        return Fail(StoreProblem::BadArguments);
    }
    auto file = files_.CreateExclusive(path);
    if (!file) {
        return Fail(StoreProblem::CannotOpen);
    }
    auto index = std::make_unique<CRecordIndex>(keyLength);
    const FileHeaderBytes header = BuildFileHeader(signature, version, keyLength);
    // Kept apart from the write result so that the failure branch can tell a lack of memory from a
    // disk problem. A lock that could not be taken is reported as WriteFailed too.
    const bool indexed = index->Reserve(capacity);
    // The order matters: nothing is written before the lock is held, and the folder is synced
    // last, because syncing a file does not by itself make its name in the folder durable.
    const bool written = indexed && file->TryLock() && file->WriteAt(0, header) && file->Sync() &&
                         files_.SyncFolderOf(path);
    if (!written) {
        // The file is ours alone (it was created exclusively), so it may go.
        file.reset();
        files_.Remove(path);
        // Makes the removal itself durable, so that the half-made file does not come back after a
        // crash.
        files_.SyncFolderOf(path);
        return Fail(indexed ? StoreProblem::WriteFailed : StoreProblem::NoMemory);
    }
    file_ = std::move(file);
    index_ = std::move(index);
    header_ = header;
    keyLength_ = keyLength;
    path_ = path;
    end_ = kUserFileHeaderSize;
    return true;
}

// Every failure after the arguments are checked goes through Fail, which also drops the file
// handle. path_ and end_ are set last, when the whole file has been scanned.
bool CUserDataFile::Open(const std::string& path, std::string_view signature, std::uint16_t version,
                         std::uint8_t keyLength) {
    Close();
    problem_ = StoreProblem::None;
    damage_ = {};
    if (!ValidFormat(path, signature, keyLength)) {
        return Fail(StoreProblem::BadArguments);
    }
    file_ = files_.OpenExisting(path, FileAccess::ReadWrite);
    if (!file_) {
        return Fail(StoreProblem::CannotOpen);
    }
    // Locked before the size and header are read, so that both describe a file no other locking
    // process is changing.
    if (!file_->TryLock()) {
        return Fail(StoreProblem::Locked);
    }
    const auto size = file_->Size();
    if (!size) {
        return Fail(StoreProblem::CannotOpen);
    }
    FileHeaderBytes header{};
    // A read that fails and one that comes back short are both reported as ShortHeader.
    const auto n = file_->ReadAt(0, header);
    if (!n || *n < header.size()) {
        return Fail(StoreProblem::ShortHeader);
    }
    switch (CheckFileHeader(header, signature, version, keyLength)) {
    case HeaderCheck::Sound:
        break;
    case HeaderCheck::WrongSignature:
        return Fail(StoreProblem::WrongSignature);
    case HeaderCheck::WrongVersion:
        return Fail(StoreProblem::WrongVersion);
    case HeaderCheck::WrongKeyLength:
        return Fail(StoreProblem::WrongKeyLength);
    }
    // Must be set before BuildIndex, which takes the count hint from header_ and the key size from
    // keyLength_.
    header_ = header;
    keyLength_ = keyLength;
    // BuildIndex has already gone through Fail, so the problem is recorded and the store closed.
    if (!BuildIndex(*size)) {
        return false;
    }
    // The scan found no damage up to this size, so the next record can follow directly.
    end_ = *size;
    path_ = path;
    SetCountHint();
    return true;
}

// Collects the live records in file order, sorts them by key and splits each run of equal keys.
// With one key live at offsets 100, 300 and 500, the index gets 500 and shadows_ gets 100 and 300.
bool CUserDataFile::BuildIndex(std::uint64_t fileSize) {
    std::vector<CRecordIndex::Entry> live;
    ScanResult scan;
    try {
        const std::uint16_t hint = CountHintOf(header_);
        // The hint only sizes the first allocation. If it is wrong the vector grows or wastes some
        // room, but the count of records is not affected.
        live.reserve(hint == 0 ? 16 : hint);
        scan = ScanRecords(*file_, fileSize, keyLength_,
                           [&](std::uint64_t offset, const RecordHeader& record) {
                               // A used length of 0 marks a free record, which takes up space in
                               // the file but gets no index entry.
                               if (record.used != 0) {
                                   live.push_back({static_cast<std::uint32_t>(offset), record.used,
                                                   record.allocated, false, record.key});
                               }
                               return true;
                           });
        if (scan.damage != ScanDamage::None) {
            // Saved before Fail so that DamageKind and DamageOffset can report it once the store
            // is closed.
            damage_ = scan;
            return Fail(StoreProblem::DamagedRecord);
        }
        // File order is kept among equal keys, so the last of each run is the latest record.
        std::stable_sort(live.begin(), live.end(), [this](const auto& a, const auto& b) {
            // Only the first keyLength_ bytes take part, compared as unsigned bytes.
            return std::memcmp(a.key.data(), b.key.data(), keyLength_) < 0;
        });
        std::vector<CRecordIndex::Entry> unique;
        unique.reserve(live.size());
        for (std::size_t i = 0; i < live.size(); ++i) {
            // An entry followed by one with the same key is not the last of its run. The bound is
            // tested first because the final entry has no neighbour.
            const bool shadowed =
                i + 1 < live.size() &&
                std::memcmp(live[i].key.data(), live[i + 1].key.data(), keyLength_) == 0;
            if (shadowed) {
                shadows_[live[i].key].push_back(live[i].offset);
            } else {
                unique.push_back(live[i]);
            }
        }
        index_ = std::make_unique<CRecordIndex>(keyLength_);
        index_->Assign(std::move(unique));
    } catch (const std::bad_alloc&) {
        // shadows_ may be partly filled by now; the Close inside Fail empties it.
        return Fail(StoreProblem::NoMemory);
    }
    return true;
}

// Updates the header copy in memory and does not write to the file. The field has 16 bits, so
// 70000 records are stored as 65535.
void CUserDataFile::SetCountHint() {
    const std::uint32_t count = index_ ? index_->Count() : 0;
    PutU16(std::span(header_).subspan(kCountHintOffset, 2),
           static_cast<std::uint16_t>(std::min<std::uint32_t>(count, 0xFFFF)));
}

// Bytes past keyLength_ stay zero, so two stored copies of the same key compare equal as whole
// arrays, which the lookups in shadows_ rely on. The key must hold at least keyLength_ bytes.
StoreKey CUserDataFile::MakeStoreKey(KeyView key) const {
    StoreKey stored{};
    std::copy_n(key.begin(), keyLength_, stored.begin());
    return stored;
}

bool CUserDataFile::CanRead(KeyView key) const {
    return IsOpen() && key.size() == keyLength_;
}

// Refusing writes blocks changes only; CanRead still lets lookups and reads through.
bool CUserDataFile::CanChange(KeyView key) const {
    return CanRead(key) && !writesRefused_;
}

// The pointer refers to an entry inside the index, so it should not be kept across a change to the
// index. A closed store and a key of the wrong length look the same as an absent key.
const CRecordIndex::Entry* CUserDataFile::Lookup(KeyView key) {
    if (!CanRead(key)) {
        return nullptr;
    }
    const auto search = index_->Find(key);
    return search.found ? &index_->At(search.position) : nullptr;
}

std::size_t CUserDataFile::ShadowedCount() const {
    std::size_t count = 0;
    for (const auto& [key, offsets] : shadows_) {
        count += offsets.size();
    }
    return count;
}

// False does not mean the file is unchanged: the write may have landed and only the sync failed.
// Callers therefore mark the entry uncertain, cut the file back or keep the offset for another
// try.
bool CUserDataFile::WriteSynced(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
    return file_->WriteAt(offset, bytes) && file_->Sync();
}

// Zeroes only the used length. The allocated length stays, since a walk through the file needs it
// to step over the freed record.
bool CUserDataFile::FreeRecord(std::uint32_t offset) {
    const std::uint8_t zero[2] = {0, 0};
    return WriteSynced(std::uint64_t{offset} + kUsedLengthOffset, zero);
}

// Runs before the winning record is freed or renamed. Otherwise an earlier duplicate would be the
// last live record under that key, and its old value would return at the next open.
bool CUserDataFile::FreeShadows(KeyView key) {
    const auto it = shadows_.find(MakeStoreKey(key));
    if (it == shadows_.end()) {
        return true;
    }
    while (!it->second.empty()) {
        // An offset leaves the list only after its record is freed, so after a failure the next
        // change of this key tries the rest again.
        if (!FreeRecord(it->second.back())) {
            return false;
        }
        it->second.pop_back();
    }
    shadows_.erase(it);
    return true;
}

bool CUserDataFile::ForgetShadowsOnMove(KeyView key, std::uint32_t destination) {
    // Compaction walks the file in order and an earlier duplicate always lies before the
    // record that wins, so by now the walk has passed it. Below destination its bytes may
    // already hold a record moved there, which writing "free" at the old offset would destroy;
    // at or above destination it is still intact and must be freed, or it would lie behind the
    // moved winner and win at the next open if the compaction stopped here.
    const auto it = shadows_.find(MakeStoreKey(key));
    if (it == shadows_.end()) {
        return true;
    }
    while (!it->second.empty()) {
        // With destination at 500, a duplicate at 600 is freed on disk, while one at 200 is only
        // dropped from the list.
        if (it->second.back() >= destination && !FreeRecord(it->second.back())) {
            return false;
        }
        it->second.pop_back();
    }
    shadows_.erase(it);
    return true;
}

bool CUserDataFile::Write(KeyView key, std::span<const std::uint8_t> value) {
    // Lengths are stored in 16 bits; without this test a value of 65537 bytes would be cut to a
    // length of 1.
    if (value.size() > 0xFFFF) {
        return false;
    }
    return StoreValue(key, value.data(), static_cast<std::uint16_t>(value.size()));
}

bool CUserDataFile::WriteReserved(KeyView key, std::uint16_t length) {
    return StoreValue(key, nullptr, length);
}

// A null data pointer means the space is reserved without a value. Length 0 is refused because it
// would mark the record as free. FreeShadows stands last in the test since it writes to the file,
// which must not happen for a call that is refused anyway.
bool CUserDataFile::StoreValue(KeyView key, const std::uint8_t* data, std::uint16_t length) {
    if (!CanChange(key) || length == 0 || !FreeShadows(key)) {
        return false;
    }
    const auto search = index_->Find(key);
    if (!search.found) {
        return Append(key, data, length, std::nullopt);
    }
    CRecordIndex::Entry& entry = index_->At(search.position);
    // A record with 100 bytes allocated and 60 used takes a value of 80 in place if the write
    // stays within a page, while 120 goes to the end. An uncertain entry gets a fresh copy even
    // when the value would fit.
    if (!entry.uncertain && entry.allocated >= length &&
        !InPlaceWriteSpansPages(entry, data, length)) {
        return RewriteInPlace(entry, data, length);
    }
    // A new copy at the end, written before the old one is freed, is either whole or a torn
    // tail that repair cuts off; a torn rewrite in place would mix the old value with the new.
    return Append(key, data, length, search.position);
}

// Must mirror what RewriteInPlace writes: only the data when the length stays the same, otherwise
// the header with any data behind it. Given a 10-byte header at offset 4000, 80 bytes of data end
// at 4089 and stay in the page, while 100 bytes end at 4109 and cross it.
bool CUserDataFile::InPlaceWriteSpansPages(const CRecordIndex::Entry& entry,
                                           const std::uint8_t* data, std::uint16_t length) const {
    const std::size_t headerSize = RecordHeaderSize(keyLength_);
    if (entry.used == length) {
        return data != nullptr && SpansPages(std::uint64_t{entry.offset} + headerSize, length);
    }
    return SpansPages(entry.offset, headerSize + (data ? length : 0));
}

bool CUserDataFile::RewriteInPlace(CRecordIndex::Entry& entry, const std::uint8_t* data,
                                   std::uint16_t length) {
    const std::size_t headerSize = RecordHeaderSize(keyLength_);
    bool written = true;
    if (entry.used == length) {
        if (data != nullptr) {
            written =
                WriteSynced(std::uint64_t{entry.offset} + headerSize, std::span(data, length));
        }
    } else {
        // Header and data share one buffer so that the new length and the bytes it covers go out
        // in a single write.
        std::vector<std::uint8_t> record(headerSize + (data ? length : 0));
        RecordHeader header;
        // The slack is kept: the allocated length says where the next record starts, so it must
        // not shrink with the value.
        header.allocated = entry.allocated;
        header.used = length;
        header.key = entry.key;
        EncodeRecordHeader(header, keyLength_, record);
        if (data != nullptr) {
            std::copy_n(data, length, record.begin() + static_cast<std::ptrdiff_t>(headerSize));
        }
        written = WriteSynced(entry.offset, record);
        if (written) {
            entry.used = length;
        }
    }
    if (!written) {
        // From now on StoreValue appends a new copy instead of writing over this record, and
        // Rename writes the whole header.
        entry.uncertain = true;
        TakeLengthFromFile(entry);
    }
    return written;
}

void CUserDataFile::TakeLengthFromFile(CRecordIndex::Entry& entry) {
    // A write that failed may still have reached the file, whole or in part (only its sync
    // failed, or a prefix landed). Reads this session must show what the file holds, as the
    // next open will, not the old length over new bytes.
    std::vector<std::uint8_t> bytes(RecordHeaderSize(keyLength_));
    const auto n = file_->ReadAt(entry.offset, bytes);
    if (!n || *n != bytes.size()) {
        return;
    }
    const RecordHeader header = DecodeRecordHeader(bytes, keyLength_);
    // The length is taken over only from a header that still clearly belongs to this record. A
    // used length of 0 is left out because an indexed entry must not look free.
    if (header.marker == kRecordMarker && header.allocated == entry.allocated && header.used != 0 &&
        header.used <= header.allocated && header.key == entry.key) {
        entry.used = header.used;
    }
}

bool CUserDataFile::Append(KeyView key, const std::uint8_t* data, std::uint16_t length,
                           std::optional<std::uint32_t> oldPosition) {
    // Room in the index comes first, so no record is appended that could not be indexed.
    if (!oldPosition && !index_->Reserve(std::uint64_t{index_->Count()} + 1)) {
        return false;
    }
    const std::size_t headerSize = RecordHeaderSize(keyLength_);
    const std::uint64_t start = end_;
    // Added up in 64 bits and checked before start is narrowed to 32 bits for the entry.
    if (start + headerSize + length > kMaxFileSize) {
        return false;
    }
    CRecordIndex::Entry entry{static_cast<std::uint32_t>(start), length, length, false,
                              MakeStoreKey(key)};
    // Filled with zeros, so a reserved record reads as zeros until WritePart fills it.
    std::vector<std::uint8_t> record(headerSize + length, 0);
    RecordHeader header;
    header.allocated = length;
    header.used = length;
    header.key = entry.key;
    EncodeRecordHeader(header, keyLength_, record);
    if (data != nullptr) {
        std::copy_n(data, length, record.begin() + static_cast<std::ptrdiff_t>(headerSize));
    }
    if (!WriteSynced(start, record)) {
        // A torn record at the end would make the whole file unreadable at the next open.
        if (!file_->Truncate(start) || !file_->Sync()) {
            writesRefused_ = true;
        }
        return false;
    }
    // Moves on only after the sync. After a failed append that was cut back, end_ still names the
    // old end and the next append starts there.
    end_ = start + record.size();
    if (oldPosition) {
        // Read before Insert, which overwrites the entry holding it.
        const std::uint32_t oldOffset = index_->At(*oldPosition).offset;
        index_->Insert(entry); // replaces the entry in place
        // Should the free not reach the disk, the old record is live and earlier in the file:
        // the new one still wins at open, and the old one is freed at the key's next change.
        if (!FreeRecord(oldOffset)) {
            shadows_[entry.key].push_back(oldOffset);
        }
    } else {
        index_->Insert(entry);
    }
    SetCountHint();
    return true;
}

// Earlier duplicates are freed first and the indexed record last, so stopping in between still
// leaves the latest value in force.
bool CUserDataFile::Delete(KeyView key) {
    if (!CanChange(key) || !FreeShadows(key)) {
        return false;
    }
    const auto search = index_->Find(key);
    if (!search.found) {
        return true;
    }
    CRecordIndex::Entry& entry = index_->At(search.position);
    if (!FreeRecord(entry.offset)) {
        // The free may have reached the file even so. The entry stays in the index, and the mark
        // makes a later store or rename write a complete header.
        entry.uncertain = true;
        return false;
    }
    // Removes the entry that Find above stopped at, so no other search may come between the two
    // calls.
    index_->RemoveAtCursor();
    SetCountHint();
    return true;
}

// A short read counts as a failure, though part of the buffer may have been overwritten by then.
bool CUserDataFile::Read(KeyView key, std::span<std::uint8_t> buffer) {
    const auto* entry = Lookup(key);
    if (entry == nullptr || entry->used > buffer.size()) {
        return false;
    }
    const auto n = file_->ReadAt(std::uint64_t{entry->offset} + RecordHeaderSize(keyLength_),
                                 buffer.first(entry->used));
    return n && *n == entry->used;
}

// 0 can stand for an absent key because an indexed record has at least one byte in use.
std::uint16_t CUserDataFile::GetSize(KeyView key) {
    const auto* entry = Lookup(key);
    return entry ? entry->used : 0;
}

bool CUserDataFile::Exists(KeyView key) {
    return Lookup(key) != nullptr;
}

bool CUserDataFile::ReadPart(KeyView key, std::span<std::uint8_t> buffer, std::uint16_t offset,
                             std::uint16_t length) {
    // The sum is made in 32 bits: offset 65000 with length 1000 gives 66000 and is refused, where
    // 16 bits would wrap it to 464.
    const auto* entry = Lookup(key);
    if (entry == nullptr || std::uint32_t{offset} + length > entry->used ||
        length > buffer.size()) {
        return false;
    }
    const auto n = file_->ReadAt(
        std::uint64_t{entry->offset} + RecordHeaderSize(keyLength_) + offset, buffer.first(length));
    return n && *n == length;
}

bool CUserDataFile::WritePart(KeyView key, std::span<const std::uint8_t> data,
                              std::uint16_t offset) {
    if (!CanChange(key)) {
        return false;
    }
    // Lookup returns a const entry for the readers; the cast is needed to set the uncertain mark
    // below. The entry itself lives in the index this object owns.
    auto* entry = const_cast<CRecordIndex::Entry*>(Lookup(key));
    if (entry == nullptr || std::uint64_t{offset} + data.size() > entry->used) {
        return false;
    }
    // Tested after the lookup, so an empty write still fails for an absent key or an offset past
    // the end.
    if (data.empty()) {
        return true;
    }
    if (!WriteSynced(std::uint64_t{entry->offset} + RecordHeaderSize(keyLength_) + offset, data)) {
        entry->uncertain = true;
        return false;
    }
    return true;
}

bool CUserDataFile::Rename(KeyView oldKey, KeyView newKey) {
    // newKey is checked before FreeShadows writes anything, so a name already in use leaves the
    // file untouched.
    if (!CanChange(oldKey) || newKey.size() != keyLength_ || index_->Find(newKey).found ||
        !FreeShadows(oldKey)) {
        return false;
    }
    // Searched again after the lookup of newKey, because RemoveAtCursor below has to act on the
    // old key.
    const auto search = index_->Find(oldKey);
    if (!search.found) {
        return false;
    }
    // A copy, not a reference, since the entry is removed from the index before it is inserted
    // under its new key.
    CRecordIndex::Entry entry = index_->At(search.position);
    bool written = false;
    if (entry.uncertain) {
        // A failed change may have reached the file anyway (a delete that freed the record, a
        // length that differs from the index), so the whole header is written as the index
        // knows it; the new key alone could leave a free or mismatched record under it.
        RecordHeader header;
        header.allocated = entry.allocated;
        header.used = entry.used;
        header.key = MakeStoreKey(newKey);
        std::vector<std::uint8_t> bytes(RecordHeaderSize(keyLength_));
        EncodeRecordHeader(header, keyLength_, bytes);
        written = WriteSynced(entry.offset, bytes);
    } else {
        // Exactly keyLength_ bytes, as checked above, so the write ends with the key field and
        // leaves the lengths and the value alone.
        written = WriteSynced(std::uint64_t{entry.offset} + kKeyOffset, newKey);
    }
    if (!written) {
        index_->At(search.position).uncertain = true;
        return false;
    }
    // The index is sorted by key, so the entry has to be taken out and inserted again instead of
    // having its key changed where it stands.
    index_->RemoveAtCursor();
    entry.key = MakeStoreKey(newKey);
    index_->Insert(entry); // the slot just freed leaves room
    return true;
}

// The buffer may be longer than a key; bytes past keyLength_ are left as they were.
bool CUserDataFile::First(std::span<std::uint8_t> key) {
    if (!IsOpen() || key.size() < keyLength_) {
        return false;
    }
    const auto* entry = index_->First();
    if (entry == nullptr) {
        return false;
    }
    std::copy_n(entry->key.begin(), keyLength_, key.begin());
    return true;
}

// Goes on from the position kept in the index, not from the key passed in, which only receives the
// result. A store therefore supports one walk at a time.
bool CUserDataFile::Next(std::span<std::uint8_t> key) {
    if (!IsOpen() || key.size() < keyLength_) {
        return false;
    }
    const auto* entry = index_->Next();
    if (entry == nullptr) {
        return false;
    }
    std::copy_n(entry->key.begin(), keyLength_, key.begin());
    return true;
}

// The key is both the start of the search and the place for the result. It is left unchanged when
// no key is equal or greater.
bool CUserDataFile::Seek(std::span<std::uint8_t> key) {
    if (!IsOpen() || key.size() < keyLength_) {
        return false;
    }
    const auto* entry = index_->SeekAtOrAfter(key.first(keyLength_));
    if (entry == nullptr) {
        return false;
    }
    std::copy_n(entry->key.begin(), keyLength_, key.begin());
    return true;
}

bool CUserDataFile::SeekNext(std::span<std::uint8_t> key) {
    return Next(key);
}

// Copies from the open file directly, which is complete because no change is held back in memory.
// Free and duplicate records are copied along with the rest.
bool CUserDataFile::CopyTo(const std::string& path) {
    if (!IsOpen()) {
        return false;
    }
    auto target = files_.CreateExclusive(path);
    if (!target) {
        return false;
    }
    const auto size = file_->Size();
    bool copied = size.has_value();
    std::vector<std::uint8_t> block(1 << 16);
    for (std::uint64_t offset = 0; copied && offset < *size;) {
        const auto n = file_->ReadAt(offset, block);
        // A read of 0 bytes before the end counts as a failure, since the offset would otherwise
        // stand still and the loop never finish. A file of 150000 bytes takes blocks of 65536,
        // 65536 and 18928 when each read is filled.
        copied = n && *n > 0 && target->WriteAt(offset, std::span(block).first(*n));
        offset += n.value_or(0);
    }
    copied = copied && target->Sync() && files_.SyncFolderOf(path);
    if (!copied) {
        target.reset();
        files_.Remove(path);
    }
    return copied;
}

// Expects records in file order with destination at or below source. True with destination
// unchanged means the record was dropped, and later moves may write over it.
bool CUserDataFile::MoveRecord(RecordHeader& header, std::uint32_t& destination,
                               std::uint16_t& savedAllocated, std::span<std::uint8_t> buffer,
                               std::uint32_t source) {
    if (!IsOpen() || writesRefused_) {
        return false;
    }
    if (header.used == 0) {
        return true;
    }
    const KeyView key(header.key.data(), keyLength_);
    const auto search = index_->Find(key);
    // A record the index does not point at is an earlier duplicate; it goes like a free one.
    if (!search.found || index_->At(search.position).offset != source) {
        return true;
    }
    // A destination above source would overwrite bytes not yet read, and an empty buffer would
    // make every chunk 0 bytes long, so the copy loop would never end.
    if (destination > source || buffer.empty() || !ForgetShadowsOnMove(key, destination)) {
        return false;
    }
    const std::size_t headerSize = RecordHeaderSize(keyLength_);
    savedAllocated = header.allocated;
    // Changed only for the header being written; the caller's copy gets its allocated length back
    // after the copy, whether that succeeded or not.
    header.allocated = header.used;
    std::vector<std::uint8_t> headerBytes(headerSize);
    EncodeRecordHeader(header, keyLength_, headerBytes);
    bool moved = file_->WriteAt(destination, headerBytes);
    for (std::uint32_t done = 0; moved && done < header.used;) {
        // Copies front to back, which keeps overlapping ranges intact: each write ends no later
        // than the bytes just read. With a 4096-byte buffer, 10000 bytes move as 4096, 4096 and
        // 1808.
        const std::size_t chunk = std::min<std::size_t>(buffer.size(), header.used - done);
        const auto n =
            file_->ReadAt(std::uint64_t{source} + headerSize + done, buffer.first(chunk));
        moved = n && *n == chunk &&
                file_->WriteAt(std::uint64_t{destination} + headerSize + done, buffer.first(chunk));
        done += static_cast<std::uint32_t>(chunk);
    }
    moved = moved && file_->Sync();
    header.allocated = savedAllocated;
    if (!moved) {
        index_->At(search.position).uncertain = true;
        return false;
    }
    CRecordIndex::Entry& entry = index_->At(search.position);
    entry.offset = destination;
    entry.allocated = entry.used;
    // Advances by the used length, so a record with 100 bytes allocated and 60 in use gives up 40.
    destination += static_cast<std::uint32_t>(headerSize + header.used);
    return true;
}

bool CUserDataFile::Compact() {
    if (!IsOpen() || writesRefused_) {
        return false;
    }
    const std::size_t headerSize = RecordHeaderSize(keyLength_);
    std::vector<std::uint8_t> headerBytes(headerSize);
    std::vector<std::uint8_t> buffer(1 << 12);
    std::uint32_t destination = kUserFileHeaderSize;
    std::uint64_t offset = kUserFileHeaderSize;
    while (offset < end_) {
        const auto n = file_->ReadAt(offset, headerBytes);
        if (!n || *n != headerSize) {
            return false;
        }
        RecordHeader header = DecodeRecordHeader(headerBytes, keyLength_);
        // Worked out from the original allocated length before the move, whose writes may cover
        // the header just read.
        const std::uint64_t next = offset + headerSize + header.allocated;
        std::uint16_t saved = 0;
        if (header.marker != kRecordMarker ||
            !MoveRecord(header, destination, saved, buffer, static_cast<std::uint32_t>(offset))) {
            return false;
        }
        offset = next;
    }
    // Whatever lies behind destination is leftover bytes of moved or dropped records. If the cut
    // or its sync fails, end_ can no longer be relied on, so further changes are refused.
    if (!file_->Truncate(destination) || !file_->Sync()) {
        writesRefused_ = true;
        return false;
    }
    end_ = destination;
    return true;
}

} // namespace qvr
