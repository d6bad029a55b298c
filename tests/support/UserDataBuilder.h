#pragma once
// Builds USER.DAT images byte by byte, independently of the store, for fixtures that are
// compared with what the store wrote.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qvr::test {

class UserDataBuilder {
public:
    explicit UserDataBuilder(std::string_view signature = "KBX FOR WINDOWS",
                             std::uint16_t version = 2, std::uint8_t keyLength = 8,
                             std::uint16_t countHint = 0)
        : keyLength_(keyLength) {
        bytes_.assign(85, 0);
        for (std::size_t i = 0; i < signature.size() && i < 79; ++i) {
            bytes_[i] = static_cast<std::uint8_t>(signature[i]);
        }
        bytes_[80] = static_cast<std::uint8_t>(version & 0xFF);
        bytes_[81] = static_cast<std::uint8_t>(version >> 8);
        bytes_[82] = keyLength;
        bytes_[83] = static_cast<std::uint8_t>(countHint & 0xFF);
        bytes_[84] = static_cast<std::uint8_t>(countHint >> 8);
    }

    // A record with the given lengths; data is padded with pad bytes (or cut) to allocated.
    UserDataBuilder& Record(std::string_view key, std::uint16_t allocated, std::uint16_t used,
                            std::string_view data, std::uint8_t pad = 0,
                            std::uint32_t marker = 0x1234ABCD) {
        for (int i = 0; i < 4; ++i) {
            bytes_.push_back(static_cast<std::uint8_t>((marker >> (8 * i)) & 0xFF));
        }
        Push16(allocated);
        Push16(used);
        for (std::size_t i = 0; i < keyLength_; ++i) {
            bytes_.push_back(i < key.size() ? static_cast<std::uint8_t>(key[i]) : 0);
        }
        for (std::size_t i = 0; i < allocated; ++i) {
            bytes_.push_back(i < data.size() ? static_cast<std::uint8_t>(data[i]) : pad);
        }
        return *this;
    }
    // A live record without slack.
    UserDataBuilder& Live(std::string_view key, std::string_view value) {
        const auto n = static_cast<std::uint16_t>(value.size());
        return Record(key, n, n, value);
    }
    UserDataBuilder& Raw(std::string_view bytes) {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
        return *this;
    }
    // Overwrites a 16-bit field in place, to damage a record that was built sound.
    UserDataBuilder& Patch16(std::size_t offset, std::uint16_t value) {
        bytes_[offset] = static_cast<std::uint8_t>(value & 0xFF);
        bytes_[offset + 1] = static_cast<std::uint8_t>(value >> 8);
        return *this;
    }
    UserDataBuilder& CutTo(std::size_t size) {
        bytes_.resize(size);
        return *this;
    }

    std::size_t Size() const { return bytes_.size(); }
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

private:
    void Push16(std::uint16_t value) {
        bytes_.push_back(static_cast<std::uint8_t>(value & 0xFF));
        bytes_.push_back(static_cast<std::uint8_t>(value >> 8));
    }

    std::uint8_t keyLength_;
    std::vector<std::uint8_t> bytes_;
};

inline std::vector<std::uint8_t> Bytes(std::string_view text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

} // namespace qvr::test
