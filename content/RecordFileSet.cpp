/*
 * Joins fixed-size record files into one run of records and one run of bytes. A look-up walks the
 * chain from the front, taking off the count or size of each file it passes, and hands what is
 * left to the file where it stops. The two totals are raised in AddFile just before the append,
 * once nothing can fail any more, so they agree with the chain.
 */
#include "content/RecordFileSet.h"

#include "platform/ObjectFactory.h"

#include <limits>
#include <new>

namespace qvr {

std::unique_ptr<CRecordFileSet> CRecordFileSet::Create(FileSystem& files,
                                                       const SystemInfo& system) {
    return MakeProgramObject<CRecordFileSet>(system, files, system);
}

CRecordFileSet::CRecordFileSet(FileSystem& files, const SystemInfo& system)
    : fileSystem_(files), system_(system) {}

CRecordFileSet::~CRecordFileSet() = default;

std::int32_t CRecordFileSet::DataSize() const {
    return dataSize_;
}

std::int32_t CRecordFileSet::RecordCount() const {
    return recordCount_;
}

std::optional<CRecordFileSet::Bytes> CRecordFileSet::Record(std::int32_t n) const {
    std::int32_t sizeBefore = 0;
    // The call rewrites n as the number within the file found, so the next line already passes a
    // local number.
    const CRecordFile* file = FileOfRecord(n, sizeBefore);
    return file ? file->Record(n) : std::nullopt;
}

bool CRecordFileSet::CopyRecord(std::int32_t n, std::span<std::uint8_t> buffer) const {
    std::int32_t sizeBefore = 0;
    const CRecordFile* file = FileOfRecord(n, sizeBefore);
    return file && file->CopyRecord(n, buffer);
}

std::optional<CRecordFileSet::Bytes> CRecordFileSet::RecordAtOffset(std::int32_t offset) const {
    const CRecordFile* file = FileOfOffset(offset);
    return file ? file->RecordAtOffset(offset) : std::nullopt;
}

bool CRecordFileSet::CopyAtOffset(std::int32_t offset, std::span<std::uint8_t> buffer) const {
    const CRecordFile* file = FileOfOffset(offset);
    return file && file->CopyAtOffset(offset, buffer);
}

std::int32_t CRecordFileSet::OffsetOf(std::int32_t n) const {
    std::int32_t sizeBefore = 0;
    const CRecordFile* file = FileOfRecord(n, sizeBefore);
    if (!file) {
        return -1;
    }
    // With four-byte records, three in the first file and two in the second, record 4 becomes
    // local record 1 with 12 bytes before it, so its set-wide offset is 12.
    const std::int32_t local = file->OffsetOf(n);
    // A negative local offset (record 0 of a fixed-size file) is no record; adding it to the
    // sizes before would land inside an earlier file.
    return local < 0 ? -1 : sizeBefore + local;
}

bool CRecordFileSet::PrepareAddition() {
    pending_.reset();
    try {
        files_.reserve(files_.size() + 1);
        pending_ = std::make_unique<CRecordFile>(fileSystem_, system_);
    } catch (const std::bad_alloc&) {
        pending_.reset();
        return false;
    }
    return true;
}

bool CRecordFileSet::AddFile(const std::string& path, std::uint16_t recordSize) {
    // The cap on the chain's length keeps FileCount within its 16-bit result.
    if (files_.size() >= static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max()) ||
        !PrepareAddition()) {
        return false;
    }
    // From here a local owns the new file, so an early return frees it with its image and leaves
    // pending_ empty.
    std::unique_ptr<CRecordFile> file = std::move(pending_);
    if (!file->OpenFixedSize(path, recordSize)) {
        return false;
    }
    constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max();
    // Added in 64 bits so that the sum can be compared with the limit before it is narrowed; in 32
    // bits it could overflow first.
    const std::int64_t size = std::int64_t{dataSize_} + file->DataSize();
    const std::int64_t count = std::int64_t{recordCount_} + file->RecordCount();
    if (size > kLimit || count > kLimit) {
        return false;
    }
    dataSize_ = static_cast<std::int32_t>(size);
    recordCount_ = static_cast<std::int32_t>(count);
    files_.push_back(std::move(file)); // cannot throw: room was reserved
    return true;
}

std::optional<CRecordFileSet::Bytes> CRecordFileSet::RecordRun(std::int32_t first,
                                                               std::int32_t count) const {
    // FileOfRecord would hand numbers below 1 to the first file, so they are refused before it is
    // asked.
    if (first < 1 || count < 1) {
        return std::nullopt;
    }
    std::int32_t local = first;
    std::int32_t sizeBefore = 0;
    const CRecordFile* file = FileOfRecord(local, sizeBefore);
    // Compares count with the records left from local on, which avoids a sum that could overflow.
    // In a file of five records, local 4 allows a run of 5 - 4 + 1 = 2.
    if (file == nullptr || count > file->RecordCount() - local + 1) {
        return std::nullopt;
    }
    const auto head = file->Record(local);
    if (!head) {
        return std::nullopt;
    }
    // A fixed-size file holds its records back to back in one image.
    return Bytes(head->data(), static_cast<std::size_t>(count) * file->RecordSize());
}

const CRecordFile* CRecordFileSet::FileOfRecord(std::int32_t& n, std::int32_t& sizeBefore) const {
    for (const auto& file : files_) {
        const std::int32_t count = file->RecordCount();
        // Numbers start at 1, so a file's last record equals its count and belongs to it. Zero and
        // negative numbers stop at the first file, while an empty file is passed over for any
        // number from 1 up.
        if (count >= n) {
            return file.get();
        }
        sizeBefore += file->DataSize();
        n -= count;
    }
    return nullptr;
}

const CRecordFile* CRecordFileSet::FileOfOffset(std::int32_t& offset) const {
    for (const auto& file : files_) {
        const std::int32_t size = file->DataSize();
        // Offsets start at 0, so one equal to the size is already byte 0 of the next file. A
        // negative offset stops at the first file, which finds no record there.
        if (size > offset) {
            return file.get();
        }
        offset -= size;
    }
    return nullptr;
}

} // namespace qvr
