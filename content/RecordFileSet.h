#pragma once
// A chain of fixed-size record files read as one sequence of records, numbered straight through
// from the first file to the last. The chapter tree and the list filter files are read this way,
// usually as a chain of one file.

#include "content/RecordFile.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qvr {

class CRecordFileSet {
public:
    using Bytes = CRecordFile::Bytes;

    // Makes an empty set, or nothing when free memory is below the program's object floor.
    // files and system must outlive the set.
    static std::unique_ptr<CRecordFileSet> Create(FileSystem& files, const SystemInfo& system);

    CRecordFileSet(FileSystem& files, const SystemInfo& system);
    CRecordFileSet(const CRecordFileSet&) = delete;
    CRecordFileSet& operator=(const CRecordFileSet&) = delete;

    // The virtual operations keep the order of the set's operation table. Numbers and offsets
    // are set-wide; each is handed, made local, to the file that holds it.
    virtual std::int32_t DataSize() const;
    virtual std::int32_t RecordCount() const;
    // Record 0 and negative numbers are answered by the first file, where they are no record.
    virtual std::optional<Bytes> Record(std::int32_t n) const;
    virtual bool CopyRecord(std::int32_t n, std::span<std::uint8_t> buffer) const;
    virtual std::optional<Bytes> RecordAtOffset(std::int32_t offset) const;
    virtual bool CopyAtOffset(std::int32_t offset, std::span<std::uint8_t> buffer) const;
    // Set-wide data offset of record n; -1 when there is no such record.
    virtual std::int32_t OffsetOf(std::int32_t n) const;
    // Makes the record file for the next addition and room for it in the chain, so that the
    // append itself cannot fail. False when either cannot be had.
    virtual bool PrepareAddition();
    virtual ~CRecordFileSet();

    // Opens path as a fixed-size file of recordSize-byte records and appends it. On failure the
    // chain is left as it was. A file that would take the set past 32-bit sizes or counts, or
    // the chain past its 16-bit file count, is refused.
    bool AddFile(const std::string& path, std::uint16_t recordSize);

    // Records first .. first + count - 1 back to back, count times the record size, when one
    // file of the chain holds them all; nothing otherwise, and the caller asks record by record.
    std::optional<Bytes> RecordRun(std::int32_t first, std::int32_t count) const;

    std::int16_t FileCount() const { return static_cast<std::int16_t>(files_.size()); }
    // The file added last; nullptr while the set is empty.
    const CRecordFile* LastFile() const { return files_.empty() ? nullptr : files_.back().get(); }

private:
    // The file holding set-wide record n, with n made local to it; nullptr when none does.
    const CRecordFile* FileOfRecord(std::int32_t& n, std::int32_t& sizeBefore) const;
    const CRecordFile* FileOfOffset(std::int32_t& offset) const;

    FileSystem& fileSystem_;                          // not owned
    const SystemInfo& system_;                        // not owned
    std::vector<std::unique_ptr<CRecordFile>> files_; // the chain, in the order of addition
    std::unique_ptr<CRecordFile> pending_;            // empty between additions
    std::int32_t dataSize_ = 0;
    std::int32_t recordCount_ = 0;
};

} // namespace qvr
