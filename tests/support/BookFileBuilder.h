#pragma once
// Builders of small book files for tests: paired record files (.MED data with .MDX offsets) from
// texts or raw bytes, little-endian word arrays for chapter trees and list filters, and a whole
// content set put into a MemoryFileSystem or written to a TempFolder.
//
// Header-only, so that any test program can use it without a library of its own.

#include "tests/support/MemoryFileSystem.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qvr::test {

inline void AppendWord16(std::vector<std::uint8_t>& bytes, std::uint16_t word) {
    bytes.push_back(static_cast<std::uint8_t>(word & 0xFFu));
    bytes.push_back(static_cast<std::uint8_t>(word >> 8));
}

inline void AppendWord32(std::vector<std::uint8_t>& bytes, std::uint32_t word) {
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<std::uint8_t>((word >> shift) & 0xFFu));
    }
}

// Little-endian image of 16-bit words (a list filter file).
inline std::vector<std::uint8_t> Words16(std::span<const std::uint16_t> words) {
    std::vector<std::uint8_t> bytes;
    for (const auto word : words) {
        AppendWord16(bytes, word);
    }
    return bytes;
}
inline std::vector<std::uint8_t> Words16(std::initializer_list<std::uint16_t> words) {
    return Words16(std::span<const std::uint16_t>(words.begin(), words.size()));
}

// Little-endian image of 32-bit words (a chapter tree file, an offset file).
inline std::vector<std::uint8_t> Words32(std::span<const std::uint32_t> words) {
    std::vector<std::uint8_t> bytes;
    for (const auto word : words) {
        AppendWord32(bytes, word);
    }
    return bytes;
}
inline std::vector<std::uint8_t> Words32(std::initializer_list<std::uint32_t> words) {
    return Words32(std::span<const std::uint32_t>(words.begin(), words.size()));
}

inline std::vector<std::uint8_t> BytesOf(std::string_view text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// The data and offset images of one paired record file, built record by record.
class PairedFileBuilder {
public:
    PairedFileBuilder() = default;
    PairedFileBuilder(std::initializer_list<std::string_view> texts) {
        for (const auto text : texts) {
            AddText(text);
        }
    }
    explicit PairedFileBuilder(std::span<const std::string> texts) {
        for (const auto& text : texts) {
            AddText(text);
        }
    }

    // A text record as the book compiler writes it: the length word counts the text and its
    // closing zero byte, saturated at 0xFFFF for longer texts. Answers its record number.
    std::int32_t AddText(std::string_view text) {
        const std::size_t length = std::min<std::size_t>(text.size() + 1, 0xFFFF);
        const auto offset = static_cast<std::uint32_t>(data_.size());
        AppendWord16(data_, static_cast<std::uint16_t>(length));
        data_.insert(data_.end(), text.begin(), text.end());
        data_.push_back(0);
        return AddOffset(static_cast<std::int32_t>(offset));
    }

    // A record of exactly these bytes after the given length word; no zero byte is added.
    std::int32_t AddRaw(std::uint16_t lengthWord, std::string_view bytes) {
        const auto offset = static_cast<std::uint32_t>(data_.size());
        AppendWord16(data_, lengthWord);
        data_.insert(data_.end(), bytes.begin(), bytes.end());
        return AddOffset(static_cast<std::int32_t>(offset));
    }

    // An offset entry pointing anywhere, inside the data or not. Answers its record number.
    std::int32_t AddOffset(std::int32_t offset) {
        AppendWord32(offsets_, static_cast<std::uint32_t>(offset));
        return static_cast<std::int32_t>(offsets_.size() / 4);
    }

    // Bytes appended to the data without an offset entry.
    void AppendData(std::string_view bytes) {
        data_.insert(data_.end(), bytes.begin(), bytes.end());
    }

    std::int32_t RecordCount() const { return static_cast<std::int32_t>(offsets_.size() / 4); }
    std::vector<std::uint8_t>& Data() { return data_; }
    std::vector<std::uint8_t>& Offsets() { return offsets_; }
    const std::vector<std::uint8_t>& Data() const { return data_; }
    const std::vector<std::uint8_t>& Offsets() const { return offsets_; }

    // Stores base + ".MED" and base + ".MDX".
    void PutInto(MemoryFileSystem& files, const std::string& base) const {
        files.files[base + ".MED"] = data_;
        files.files[base + ".MDX"] = offsets_;
    }
    void WriteTo(const TempFolder& folder, std::string_view base) const {
        folder.Write(std::string(base) + ".MED", data_);
        folder.Write(std::string(base) + ".MDX", offsets_);
    }

private:
    std::vector<std::uint8_t> data_;
    std::vector<std::uint8_t> offsets_;
};

// The three paired files of a content set.
struct ContentSetFiles {
    PairedFileBuilder titles;     // CHTITLE
    PairedFileBuilder shortTexts; // KBXSmall
    PairedFileBuilder topicTexts; // KBXLarge

    // Stores the six files under folder, which ends with '/' (or is empty).
    void PutInto(MemoryFileSystem& files, const std::string& folder) const {
        titles.PutInto(files, folder + "CHTITLE");
        shortTexts.PutInto(files, folder + "KBXSmall");
        topicTexts.PutInto(files, folder + "KBXLarge");
    }
    void WriteTo(const TempFolder& folder) const {
        titles.WriteTo(folder, "CHTITLE");
        shortTexts.WriteTo(folder, "KBXSmall");
        topicTexts.WriteTo(folder, "KBXLarge");
    }
};

} // namespace qvr::test
