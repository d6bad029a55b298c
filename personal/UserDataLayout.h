#pragma once
// The byte layout of the personal data file, and the walk over its records.
//
// A file is an 85-byte header followed by records back to back. A record is a header of
// key length + 8 bytes (marker, allocated length, used length, key) and its allocated data
// bytes. All integers are little-endian. Used length 0 marks a free record.

#include "platform/RandomAccessFile.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace qvr {

inline constexpr std::size_t kUserFileHeaderSize = 85;
inline constexpr std::size_t kSignatureSize = 80;
inline constexpr std::size_t kVersionOffset = 80;
inline constexpr std::size_t kKeyLengthOffset = 82;
inline constexpr std::size_t kCountHintOffset = 83;
inline constexpr std::uint32_t kRecordMarker = 0x1234ABCD;
inline constexpr std::size_t kMaxKeyLength = 10;
inline constexpr std::size_t kUsedLengthOffset = 6;
inline constexpr std::size_t kKeyOffset = 8;
// Offsets are 32-bit in the index, so no record may start or end beyond this.
inline constexpr std::uint64_t kMaxFileSize = 0xFFFFFFFFull;

constexpr std::size_t RecordHeaderSize(std::uint8_t keyLength) {
    return kKeyOffset + keyLength;
}

using StoreKey = std::array<std::uint8_t, kMaxKeyLength>; // key bytes, zero after key length

struct RecordHeader {
    std::uint32_t marker = kRecordMarker;
    std::uint16_t allocated = 0;
    std::uint16_t used = 0;
    StoreKey key{};
};

using FileHeaderBytes = std::array<std::uint8_t, kUserFileHeaderSize>;

// 85 zero bytes with the signature and its zero byte at 0, the version, the key length and a
// record-count hint of 0. The signature must be shorter than 80 characters.
FileHeaderBytes BuildFileHeader(std::string_view signature, std::uint16_t version,
                                std::uint8_t keyLength);

enum class HeaderCheck { Sound, WrongSignature, WrongVersion, WrongKeyLength };

// Compares the signature up to and including the given signature's zero byte; bytes after it
// are not compared.
HeaderCheck CheckFileHeader(const FileHeaderBytes& header, std::string_view signature,
                            std::uint16_t version, std::uint8_t keyLength);

std::uint16_t CountHintOf(const FileHeaderBytes& header);

void EncodeRecordHeader(const RecordHeader& header, std::uint8_t keyLength,
                        std::span<std::uint8_t> out);
RecordHeader DecodeRecordHeader(std::span<const std::uint8_t> bytes, std::uint8_t keyLength);

void PutU16(std::span<std::uint8_t> out, std::uint16_t value);
void PutU32(std::span<std::uint8_t> out, std::uint32_t value);
std::uint16_t GetU16(std::span<const std::uint8_t> in);
std::uint32_t GetU32(std::span<const std::uint8_t> in);

enum class ScanDamage {
    None,
    ReadFailed,       // the file could not be read
    TornHeader,       // fewer bytes than a record header remain at the offset
    BadMarker,        // the record at the offset does not start with the marker
    ImpossibleLength, // the record's used length exceeds its allocated length
    PastEnd,          // the record's data runs past the end of the file
    TooLarge,         // the file passes the size a 32-bit offset can reach
    Stopped,          // the visitor asked to stop
};

struct ScanResult {
    ScanDamage damage = ScanDamage::None;
    std::uint64_t offset = 0; // where the damage is
};

// Walks the records from offset 85 to fileSize, calling visit for each sound record header.
// Reads the file in large blocks, so opening a big store costs few calls.
using RecordVisitor = std::function<bool(std::uint64_t offset, const RecordHeader& header)>;
ScanResult ScanRecords(RandomAccessFile& file, std::uint64_t fileSize, std::uint8_t keyLength,
                       const RecordVisitor& visit);

std::string_view DamageName(ScanDamage damage);

} // namespace qvr
