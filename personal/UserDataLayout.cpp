/*
 * Converts the personal data file's headers to bytes and back, and walks the records that follow
 * the file header. The little-endian helpers carry each integer field, so the layout does not
 * depend on the machine's byte order. ScanRecords reads through a BlockReader, decodes one record
 * header at a time, checks it, hands it to the visitor and steps over the data. The walk ends at
 * the first damaged record, because the next record's place is known only from the lengths in the
 * current one.
 */
#include "personal/UserDataLayout.h"

#include <algorithm>
#include <vector>

namespace qvr {

void PutU16(std::span<std::uint8_t> out, std::uint16_t value) {
    out[0] = static_cast<std::uint8_t>(value & 0xFF);
    out[1] = static_cast<std::uint8_t>(value >> 8);
}

void PutU32(std::span<std::uint8_t> out, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        out[i] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
    }
}

std::uint16_t GetU16(std::span<const std::uint8_t> in) {
    return static_cast<std::uint16_t>(in[0] | (in[1] << 8));
}

// Each byte is widened to unsigned 32 bits before shifting; a plain in[3] << 24 would be done in
// signed int and could reach its sign bit.
std::uint32_t GetU32(std::span<const std::uint8_t> in) {
    return static_cast<std::uint32_t>(in[0]) | (static_cast<std::uint32_t>(in[1]) << 8) |
           (static_cast<std::uint32_t>(in[2]) << 16) | (static_cast<std::uint32_t>(in[3]) << 24);
}

FileHeaderBytes BuildFileHeader(std::string_view signature, std::uint16_t version,
                                std::uint8_t keyLength) {
    FileHeaderBytes header{};
    // At most 79 characters are copied, so a zero from header{} always ends the signature. The
    // count hint at offset 83 stays zero for the same reason.
    const std::size_t n = std::min(signature.size(), kSignatureSize - 1);
    std::copy_n(signature.begin(), n, header.begin());
    PutU16(std::span(header).subspan(kVersionOffset, 2), version);
    header[kKeyLengthOffset] = keyLength;
    return header;
}

HeaderCheck CheckFileHeader(const FileHeaderBytes& header, std::string_view signature,
                            std::uint16_t version, std::uint8_t keyLength) {
    // The length test must come first: it keeps both the comparison and the
    // header[signature.size()] read inside the 80-byte field. The zero-byte test rejects a header
    // whose signature merely begins with the given one.
    if (signature.size() >= kSignatureSize ||
        !std::equal(signature.begin(), signature.end(), header.begin()) ||
        header[signature.size()] != 0) {
        return HeaderCheck::WrongSignature;
    }
    if (GetU16(std::span(header).subspan(kVersionOffset, 2)) != version) {
        return HeaderCheck::WrongVersion;
    }
    if (header[kKeyLengthOffset] != keyLength) {
        return HeaderCheck::WrongKeyLength;
    }
    return HeaderCheck::Sound;
}

std::uint16_t CountHintOf(const FileHeaderBytes& header) {
    return GetU16(std::span(header).subspan(kCountHintOffset, 2));
}

// Needs keyLength + 8 bytes in out and a keyLength of at most 10, the size of the key array. The
// marker 0x1234ABCD is written as CD AB 34 12.
void EncodeRecordHeader(const RecordHeader& header, std::uint8_t keyLength,
                        std::span<std::uint8_t> out) {
    PutU32(out.subspan(0, 4), header.marker);
    PutU16(out.subspan(4, 2), header.allocated);
    PutU16(out.subspan(kUsedLengthOffset, 2), header.used);
    std::copy_n(header.key.begin(), keyLength, out.begin() + kKeyOffset);
}

RecordHeader DecodeRecordHeader(std::span<const std::uint8_t> bytes, std::uint8_t keyLength) {
    // Key bytes past keyLength keep the zeros of RecordHeader's initialiser, so equal short keys
    // compare equal as whole arrays.
    RecordHeader header;
    header.marker = GetU32(bytes.subspan(0, 4));
    header.allocated = GetU16(bytes.subspan(4, 2));
    header.used = GetU16(bytes.subspan(kUsedLengthOffset, 2));
    std::copy_n(bytes.begin() + kKeyOffset, keyLength, header.key.begin());
    return header;
}

namespace {

// Serves byte ranges of the file from one large block at a time.
class BlockReader {
public:
    BlockReader(RandomAccessFile& file, std::uint64_t fileSize) : file_(file), size_(fileSize) {}

    // The bytes [offset, offset + length), or an empty span when the file could not be read.
    std::span<const std::uint8_t> Get(std::uint64_t offset, std::size_t length) {
        if (offset < start_ || offset + length > start_ + block_.size()) {
            const std::size_t want =
                static_cast<std::size_t>(std::min<std::uint64_t>(kBlock, size_ - offset));
            block_.resize(std::max(want, length));
            const auto n = file_.ReadAt(offset, block_);
            if (!n || *n < length) {
                block_.clear();
                return {};
            }
            // A short read can still hold the requested range; trimming to the bytes read stops a
            // later call from being served the unread tail.
            block_.resize(*n);
            start_ = offset;
        }
        return std::span<const std::uint8_t>(block_).subspan(
            static_cast<std::size_t>(offset - start_), length);
    }

private:
    static constexpr std::size_t kBlock = 1 << 16;
    RandomAccessFile& file_;
    std::uint64_t size_;
    std::uint64_t start_ = 0;
    std::vector<std::uint8_t> block_;
};

} // namespace

ScanResult ScanRecords(RandomAccessFile& file, std::uint64_t fileSize, std::uint8_t keyLength,
                       const RecordVisitor& visit) {
    if (fileSize > kMaxFileSize) {
        return {ScanDamage::TooLarge, kMaxFileSize};
    }
    const std::size_t headerSize = RecordHeaderSize(keyLength);
    BlockReader reader(file, fileSize);
    std::uint64_t offset = kUserFileHeaderSize;
    while (offset < fileSize) {
        if (fileSize - offset < headerSize) {
            return {ScanDamage::TornHeader, offset};
        }
        const auto bytes = reader.Get(offset, headerSize);
        if (bytes.empty()) {
            return {ScanDamage::ReadFailed, offset};
        }
        const RecordHeader header = DecodeRecordHeader(bytes, keyLength);
        if (header.marker != kRecordMarker) {
            return {ScanDamage::BadMarker, offset};
        }
        if (header.used > header.allocated) {
            return {ScanDamage::ImpossibleLength, offset};
        }
        // The step uses the allocated length, not the used one, so unused room is skipped too.
        // With a 10-byte key the header takes 18 bytes, and a record at 85 with 100 allocated
        // bytes puts the next at 203. Ending exactly at fileSize is allowed.
        const std::uint64_t next = offset + headerSize + header.allocated;
        if (next > fileSize) {
            return {ScanDamage::PastEnd, offset};
        }
        // Free records reach the visitor as well, since a used length of 0 passes the checks
        // above.
        if (!visit(offset, header)) {
            return {ScanDamage::Stopped, offset};
        }
        offset = next;
    }
    return {};
}

std::string_view DamageName(ScanDamage damage) {
    switch (damage) {
    case ScanDamage::None:
        return "sound";
    case ScanDamage::ReadFailed:
        return "the file could not be read";
    case ScanDamage::TornHeader:
        return "record header cut short";
    case ScanDamage::BadMarker:
        return "bad record marker";
    case ScanDamage::ImpossibleLength:
        return "used length larger than allocated length";
    case ScanDamage::PastEnd:
        return "record runs past the end of the file";
    case ScanDamage::TooLarge:
        return "file larger than 4 GB";
    case ScanDamage::Stopped:
        return "stopped";
    }
    return "unknown";
}

} // namespace qvr
