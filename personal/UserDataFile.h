#pragma once
// The keyed record store behind USER.DAT: variable-length values under fixed-length keys,
// appended to one flat file, found through a sorted in-memory index rebuilt at open.
//
// Every change has reached the disk when the call returns: one write call per record (header
// and data together), then a data sync. A value that grows is appended and synced before the
// index points at it, and only then is its old record freed, so a crash leaves the old or the
// new value, never neither. A crash between the append and the free leaves two live records
// for the key; the later wins at open, and the earlier is freed at that key's next change.

#include "personal/RecordIndex.h"
#include "personal/UserDataLayout.h"
#include "platform/RandomAccessFile.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qvr {

using KeyView = std::span<const std::uint8_t>;

// Why the last Create or Open failed.
enum class StoreProblem {
    None,
    BadArguments, // key length outside 1..10, no path, or an overlong signature
    CannotOpen,   // no such file, or it could not be opened or created
    Locked,       // another process holds the file
    ShortHeader,  // fewer than 85 bytes
    WrongSignature,
    WrongVersion,
    WrongKeyLength,
    DamagedRecord, // see DamageKind and DamageOffset
    WriteFailed,   // Create could not write and sync the header
    NoMemory,
};

class CUserDataFile {
public:
    // files must outlive the store.
    explicit CUserDataFile(RandomAccessFiles& files) : files_(files) {}
    virtual ~CUserDataFile();
    CUserDataFile(const CUserDataFile&) = delete;
    CUserDataFile& operator=(const CUserDataFile&) = delete;

    // A new file with a fresh header. Never replaces an existing file.
    virtual bool Create(const std::string& path, std::string_view signature, std::uint16_t version,
                        std::uint8_t keyLength, std::uint16_t capacity);
    // Opens an existing file, checks its header and indexes every live record. Writes nothing;
    // on any failure the file is left as it was and the store stays closed.
    virtual bool Open(const std::string& path, std::string_view signature, std::uint16_t version,
                      std::uint8_t keyLength);
    virtual void Close();
    // Copies the file byte for byte into a new file at path (never over an existing one).
    virtual bool CopyTo(const std::string& path);
    // One step of compacting: moves the record read from source down to destination, without
    // its slack, and advances destination. Free and shadowed records are dropped.
    virtual bool MoveRecord(RecordHeader& header, std::uint32_t& destination,
                            std::uint16_t& savedAllocated, std::span<std::uint8_t> buffer,
                            std::uint32_t source);
    // Copies the whole value into buffer; fails when it does not fit.
    virtual bool Read(KeyView key, std::span<std::uint8_t> buffer);
    // Stores value under key (1 to 65535 bytes).
    virtual bool Write(KeyView key, std::span<const std::uint8_t> value);
    // Like Write without data: reserves length bytes (zero bytes when appended, the old bytes
    // when the record is reused) for later WritePart calls.
    virtual bool WriteReserved(KeyView key, std::uint16_t length);
    // Removes the record; succeeds when the key is absent.
    virtual bool Delete(KeyView key);
    virtual std::uint16_t GetSize(KeyView key);
    virtual bool Exists(KeyView key);
    // Cursor to the first key equal to or greater than key, which is overwritten with it.
    virtual bool Seek(std::span<std::uint8_t> key);
    virtual bool SeekNext(std::span<std::uint8_t> key);
    // length bytes of the value from offset; fails unless offset + length <= used length and
    // buffer holds length bytes.
    virtual bool ReadPart(KeyView key, std::span<std::uint8_t> buffer, std::uint16_t offset,
                          std::uint16_t length);
    // Overwrites part of the value in place; the lengths do not change.
    virtual bool WritePart(KeyView key, std::span<const std::uint8_t> data, std::uint16_t offset);
    // Fails when newKey exists or oldKey does not.
    virtual bool Rename(KeyView oldKey, KeyView newKey);
    virtual bool First(std::span<std::uint8_t> key);
    virtual bool Next(std::span<std::uint8_t> key);

    // Walks all records with MoveRecord and cuts the file behind the last. Not crash-safe:
    // records are overwritten while they move. No part of the program calls it.
    bool Compact();

    bool IsOpen() const { return file_ != nullptr; }
    // True after a failed append could not be cut back: the file's end is no longer known, so
    // nothing more is written this session.
    bool WritesRefused() const { return writesRefused_; }
    StoreProblem LastProblem() const { return problem_; }
    ScanDamage DamageKind() const { return damage_.damage; }
    std::uint64_t DamageOffset() const { return damage_.offset; }
    const std::string& Path() const { return path_; }
    // Earlier live duplicates found at open and not yet freed.
    std::size_t ShadowedCount() const;
    const CRecordIndex* Index() const { return index_.get(); }
    const FileHeaderBytes& Header() const { return header_; }
    std::uint8_t KeyLength() const { return keyLength_; }

private:
    bool CanRead(KeyView key) const;
    bool CanChange(KeyView key) const;
    bool Fail(StoreProblem problem);
    const CRecordIndex::Entry* Lookup(KeyView key);
    bool StoreValue(KeyView key, const std::uint8_t* data, std::uint16_t length);
    bool RewriteInPlace(CRecordIndex::Entry& entry, const std::uint8_t* data, std::uint16_t length);
    bool InPlaceWriteSpansPages(const CRecordIndex::Entry& entry, const std::uint8_t* data,
                                std::uint16_t length) const;
    void TakeLengthFromFile(CRecordIndex::Entry& entry);
    bool Append(KeyView key, const std::uint8_t* data, std::uint16_t length,
                std::optional<std::uint32_t> oldPosition);
    bool FreeRecord(std::uint32_t offset);
    bool FreeShadows(KeyView key);
    bool ForgetShadowsOnMove(KeyView key, std::uint32_t destination);
    bool WriteSynced(std::uint64_t offset, std::span<const std::uint8_t> bytes);
    bool BuildIndex(std::uint64_t fileSize);
    void SetCountHint();
    StoreKey MakeStoreKey(KeyView key) const;

    RandomAccessFiles& files_; // not owned
    std::unique_ptr<RandomAccessFile> file_;
    std::unique_ptr<CRecordIndex> index_;
    FileHeaderBytes header_{};
    std::string path_;
    std::uint8_t keyLength_ = 0;
    std::uint64_t end_ = 0; // where the next record goes
    bool writesRefused_ = false;
    StoreProblem problem_ = StoreProblem::None;
    ScanResult damage_;
    std::map<StoreKey, std::vector<std::uint32_t>> shadows_; // key -> earlier live offsets
};

} // namespace qvr
