#pragma once
// A read-only record file of the book, held whole in memory.
//
// Two layouts share the class. A paired file is a data file (.MED) of records, each a 16-bit
// length word followed by its bytes, plus an offset file (.MDX) of 32-bit signed little-endian
// offsets, one per record. A fixed-size file is one data file of R-byte records back to back.
//
// Nothing here trusts the contents: a record that would reach outside the image is no record,
// and a text without its closing zero byte stops at the end of the image.

#include "platform/FileSystem.h"
#include "platform/SystemInfo.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qvr {

// How a record file holds its images: a private copy, read whole at open, or a read-only
// mapping, which costs neither the copy's time nor its memory. What is done to a mapped file
// while it is open reaches the reader: the program guards against a file cut short (zero bytes
// instead of a fault) and asks ImageChanged before it opens a topic.
enum class ImageMode { Copy, Map };

class CRecordFile {
public:
    using Bytes = std::span<const std::uint8_t>;

    // files and system must outlive this object.
    CRecordFile(FileSystem& files, const SystemInfo& system);
    CRecordFile(const CRecordFile&) = delete;
    CRecordFile& operator=(const CRecordFile&) = delete;

    // The virtual operations keep the order of the record file's operation table.
    virtual std::int32_t DataSize() const;
    virtual std::int32_t RecordCount() const;
    // Record n counting from 1. A paired file answers record 0 with record 1; numbers below 0
    // or above the count are no record. A paired record is its bytes after the length word up
    // to, not including, the first zero byte; the length word does not bound it, because texts
    // beyond 64 KB carry a saturated 0xFFFF there.
    virtual std::optional<Bytes> Record(std::int32_t n) const;
    virtual bool CopyRecord(std::int32_t n, std::span<std::uint8_t> buffer) const;
    // The record whose length word (paired) or first byte (fixed-size) lies at offset.
    virtual std::optional<Bytes> RecordAtOffset(std::int32_t offset) const;
    // Paired: the record's bytes and its zero byte, cut to the buffer and always zero-terminated
    // when the buffer holds at least one byte. Fixed-size: the R bytes, false when the buffer is
    // smaller than R. False whenever there is no record; never writes past the buffer.
    virtual bool CopyAtOffset(std::int32_t offset, std::span<std::uint8_t> buffer) const;
    // Data offset of record n; -1 when the file holds no records or n is outside 0..count.
    // A fixed-size file gives -R for record 0, which is no record.
    virtual std::int32_t OffsetOf(std::int32_t n) const;
    virtual ~CRecordFile();

    // Reads both files whole. On failure nothing stays allocated and the file is closed.
    bool OpenPaired(const std::string& dataPath, const std::string& offsetPath);
    // Reads the data file whole as records of recordSize bytes; a size of 0 is refused.
    bool OpenFixedSize(const std::string& dataPath, std::uint16_t recordSize);
    void Close();

    // Takes effect at the next open; the default is Copy. Map falls back to Copy where the
    // file system cannot map.
    void SetImageMode(ImageMode mode) { imageMode_ = mode; }

    bool IsOpen() const { return open_; }
    // Whether a mapped file was written over in place since it was opened; a copy never
    // changes.
    bool ImageChanged() const;
    bool IsFixedSize() const { return fixedSize_; }
    std::uint16_t RecordSize() const { return recordSize_; }
    std::int32_t IndexSize() const { return static_cast<std::int32_t>(offsets_.size()); }
    const std::string& DataPath() const { return dataPath_; }
    const std::string& OffsetPath() const { return offsetPath_; }

    // Record n of a paired file as text; nothing for a fixed-size file or no record.
    std::optional<std::string_view> RecordText(std::int32_t n) const;
    // Record n of a paired file from its first byte to the end of the data image, unmeasured:
    // the record is this span up to its first zero byte. Lets a reader that stops early, such
    // as the search, skip the pass that finds the record's end.
    std::optional<Bytes> RecordToEnd(std::int32_t n) const;

private:
    // A whole file in memory: a private copy, or a read-only mapping.
    struct Image {
        std::unique_ptr<std::uint8_t[]> copy; // never zero-filled: read over whole at once
        std::unique_ptr<MappedFile> mapping;
        std::span<const std::uint8_t> bytes;
    };

    bool ReadImage(const std::string& path, Image& image) const;
    std::optional<Bytes> PairedAt(std::int32_t offset) const;
    std::optional<Bytes> FixedAt(std::int32_t offset) const;

    FileSystem& files_;        // not owned
    const SystemInfo& system_; // not owned; asked for free memory before each image is copied
    std::int32_t recordCount_ = 0;
    bool fixedSize_ = false;
    std::uint16_t recordSize_ = 0;
    bool open_ = false;
    ImageMode imageMode_ = ImageMode::Copy;
    Image dataImage_;
    Image offsetImage_;
    std::span<const std::uint8_t> data_;    // the whole data file
    std::span<const std::uint8_t> offsets_; // the whole offset file (paired only)
    std::string dataPath_;
    std::string offsetPath_;
};

} // namespace qvr
