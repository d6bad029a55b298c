/*
 * Opening loads one or two whole files as images, mapped or copied, and points data_ and offsets_
 * at their bytes. A look-up by number goes through OffsetOf to a byte offset; RecordAtOffset
 * checks that offset and hands it to PairedAt or FixedAt, which return views into the image. Such
 * a view holds good only until the next open or Close, since both drop the images. The copying
 * calls take the same path and add only the buffer handling.
 */
#include "content/RecordFile.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace qvr {
namespace {

constexpr std::size_t kLengthWordSize = 2;
constexpr std::size_t kOffsetEntrySize = 4;

// Built by shifts, so the file's byte order holds on any host and bytes need no alignment. FF FF
// FF FF gives -1, which RecordAtOffset refuses.
std::int32_t ReadInt32(const std::uint8_t* bytes) {
    const std::uint32_t value =
        static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
        (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
    return static_cast<std::int32_t>(value);
}

} // namespace

CRecordFile::CRecordFile(FileSystem& files, const SystemInfo& system)
    : files_(files), system_(system) {}

CRecordFile::~CRecordFile() = default;

std::int32_t CRecordFile::DataSize() const {
    return static_cast<std::int32_t>(data_.size());
}

std::int32_t CRecordFile::RecordCount() const {
    return recordCount_;
}

std::optional<CRecordFile::Bytes> CRecordFile::Record(std::int32_t n) const {
    return RecordAtOffset(OffsetOf(n));
}

bool CRecordFile::CopyRecord(std::int32_t n, std::span<std::uint8_t> buffer) const {
    return CopyAtOffset(OffsetOf(n), buffer);
}

std::optional<CRecordFile::Bytes> CRecordFile::RecordAtOffset(std::int32_t offset) const {
    // Offsets from an offset file arrive here unchecked, as does OffsetOf's -1. This test lets
    // PairedAt and FixedAt cast to an unsigned size and subtract it from the data size without
    // wrapping.
    if (offset < 0 || offset >= DataSize()) {
        return std::nullopt;
    }
    return fixedSize_ ? FixedAt(offset) : PairedAt(offset);
}

bool CRecordFile::CopyAtOffset(std::int32_t offset, std::span<std::uint8_t> buffer) const {
    const auto record = RecordAtOffset(offset);
    if (!record) {
        return false;
    }
    if (fixedSize_) {
        if (buffer.size() < record->size()) {
            return false;
        }
        std::copy(record->begin(), record->end(), buffer.begin());
        return true;
    }
    // An empty buffer must leave here, or the size() - 1 below would wrap.
    if (buffer.empty()) {
        return true;
    }
    // One byte is held back for the zero: a 10-byte text in a 4-byte buffer gives 3 bytes and the
    // zero.
    const std::size_t count = std::min(record->size(), buffer.size() - 1);
    std::copy_n(record->begin(), count, buffer.begin());
    buffer[count] = 0;
    return true;
}

std::int32_t CRecordFile::OffsetOf(std::int32_t n) const {
    // Without records there is no offset entry to read, so even record 0 is refused.
    if (recordCount_ == 0 || n < 0 || n > recordCount_) {
        return -1;
    }
    if (fixedSize_) {
        // count * R never exceeds the data size, so this stays within 32 bits.
        return (n - 1) * static_cast<std::int32_t>(recordSize_);
    }
    // Records 0 and 1 share the first entry; record 3 reads bytes 8 to 11 of the offset file.
    const std::size_t entry = n == 0 ? 0 : static_cast<std::size_t>(n - 1);
    return ReadInt32(offsets_.data() + entry * kOffsetEntrySize);
}

bool CRecordFile::OpenPaired(const std::string& dataPath, const std::string& offsetPath) {
    Close();
    // The data image may already be loaded when the offset file fails, so Close runs again to drop
    // it.
    if (!ReadImage(dataPath, dataImage_) || !ReadImage(offsetPath, offsetImage_)) {
        Close();
        return false;
    }
    data_ = dataImage_.bytes;
    offsets_ = offsetImage_.bytes;
    // The division drops an incomplete last entry: 10 bytes give 2 records, so OffsetOf never
    // reads past the image.
    recordCount_ = static_cast<std::int32_t>(offsets_.size() / kOffsetEntrySize);
    dataPath_ = dataPath;
    offsetPath_ = offsetPath;
    open_ = true;
    return true;
}

bool CRecordFile::OpenFixedSize(const std::string& dataPath, std::uint16_t recordSize) {
    Close();
    if (recordSize == 0 || !ReadImage(dataPath, dataImage_)) {
        Close();
        return false;
    }
    data_ = dataImage_.bytes;
    recordSize_ = recordSize;
    fixedSize_ = true;
    // Bytes after the last whole record are not counted: 100 bytes at 16 each give 6 records.
    recordCount_ = static_cast<std::int32_t>(data_.size() / recordSize);
    dataPath_ = dataPath;
    open_ = true;
    return true;
}

void CRecordFile::Close() {
    // Fresh images give the memory back; clear() would keep a copy's block.
    dataImage_ = Image();
    offsetImage_ = Image();
    data_ = {};
    offsets_ = {};
    recordCount_ = 0;
    fixedSize_ = false;
    recordSize_ = 0;
    open_ = false;
    dataPath_.clear();
    offsetPath_.clear();
}

bool CRecordFile::ImageChanged() const {
    // An image that was copied or never loaded has no mapping and counts as unchanged.
    const auto changed = [](const Image& image) {
        return image.mapping && image.mapping->ChangedSinceMapped();
    };
    return changed(dataImage_) || changed(offsetImage_);
}

std::optional<std::string_view> CRecordFile::RecordText(std::int32_t n) const {
    if (fixedSize_) {
        return std::nullopt;
    }
    const auto record = Record(n);
    if (!record) {
        return std::nullopt;
    }
    return std::string_view(reinterpret_cast<const char*>(record->data()), record->size());
}

bool CRecordFile::ReadImage(const std::string& path, Image& image) const {
    const auto size = files_.FileSize(path);
    // Offsets and sizes are 32-bit signed throughout, so a larger file cannot be addressed.
    if (!size || *size > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
        return false;
    }
    try {
        if (imageMode_ == ImageMode::Map) {
            image.mapping = files_.MapReadOnly(path, *size);
            // A mapping of any other length than the size just measured is dropped, and the file
            // is copied instead.
            if (image.mapping && image.mapping->Bytes().size() == *size) {
                image.bytes = image.mapping->Bytes();
                return true;
            }
            image.mapping.reset();
        }
        // Only a copy takes the memory up front; a mapping is read in as it is used.
        if (system_.FreeMemory() < *size) {
            return false;
        }
        const auto length = static_cast<std::size_t>(*size);
        image.copy = std::make_unique_for_overwrite<std::uint8_t[]>(length);
        if (!files_.ReadWholeInto(path, std::span(image.copy.get(), length))) {
            image.copy.reset();
            return false;
        }
        image.bytes = std::span<const std::uint8_t>(image.copy.get(), length);
        return true;
    } catch (const std::bad_alloc&) {
        // Running out of memory becomes an ordinary failed open.
        return false;
    }
}

std::optional<CRecordFile::Bytes> CRecordFile::RecordToEnd(std::int32_t n) const {
    const std::int32_t offset = OffsetOf(n);
    // This path does not pass through RecordAtOffset, so it makes the same range test itself.
    if (fixedSize_ || offset < 0 || offset >= DataSize()) {
        return std::nullopt;
    }
    const std::size_t start = static_cast<std::size_t>(offset);
    if (data_.size() - start < kLengthWordSize) {
        return std::nullopt;
    }
    return data_.subspan(start + kLengthWordSize);
}

std::optional<CRecordFile::Bytes> CRecordFile::PairedAt(std::int32_t offset) const {
    const std::size_t start = static_cast<std::size_t>(offset);
    // The length word must fit whole; a single byte left at the end is no record.
    if (data_.size() - start < kLengthWordSize) {
        return std::nullopt;
    }
    const std::size_t textStart = start + kLengthWordSize;
    const std::size_t available = data_.size() - textStart;
    const std::uint8_t* text = data_.data() + textStart;
    // A length word that ends the file is a record with empty text, which callers can tell from no
    // record.
    if (available == 0) {
        return Bytes(text, 0);
    }
    const void* zero = std::memchr(text, 0, available);
    const std::size_t length =
        zero ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - text) : available;
    return Bytes(text, length);
}

std::optional<CRecordFile::Bytes> CRecordFile::FixedAt(std::int32_t offset) const {
    const std::size_t start = static_cast<std::size_t>(offset);
    // The offset need not be a multiple of the record size; it is enough that a whole record
    // follows it.
    if (data_.size() - start < recordSize_) {
        return std::nullopt;
    }
    return Bytes(data_.data() + start, recordSize_);
}

} // namespace qvr
