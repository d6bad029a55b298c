#pragma once
// Reads a fuzz input as a stream of small values, and writes seed inputs in the same form.
//
// Reading never fails: past the end every value is zero and every chunk empty, so a target can
// ask for whatever it needs whatever the input's length. The same bytes always give the same
// values, which keeps every target deterministic.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qvr::fuzz {

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : bytes_(data, size) {}

    bool Empty() const { return position_ >= bytes_.size(); }
    std::size_t Remaining() const { return bytes_.size() - position_; }

    std::uint8_t Byte() { return Empty() ? 0 : bytes_[position_++]; }
    bool Bool() { return (Byte() & 1) != 0; }
    std::uint16_t Word16() {
        const auto low = Byte();
        return static_cast<std::uint16_t>(low | (Byte() << 8));
    }
    std::uint32_t Word32() {
        const std::uint32_t low = Word16();
        return low | (std::uint32_t{Word16()} << 16);
    }
    std::int32_t Int32() { return static_cast<std::int32_t>(Word32()); }
    // A value in 0 .. count - 1 (0 when count is 0).
    std::uint32_t Below(std::uint32_t count) { return count == 0 ? 0 : Byte() % count; }

    // A number worth trying against something of the given size: small ones around 0, ones
    // around size, the extremes of the 32-bit range, or any 32-bit value.
    std::int32_t Interesting(std::int64_t size) {
        const std::uint8_t kind = Byte();
        const int delta = static_cast<int>(Byte() % 16) - 8;
        switch (kind % 5) {
        case 0:
            return delta;
        case 1:
            return Clamp(size + delta);
        case 2:
            return kind & 8 ? std::numeric_limits<std::int32_t>::min() + (delta + 8)
                            : std::numeric_limits<std::int32_t>::max() - (delta + 8);
        case 3:
            return Clamp(static_cast<std::int64_t>(Word16()) % (size + 1 > 0 ? size + 1 : 1));
        default:
            return Int32();
        }
    }

    // A length word, then up to that many bytes (fewer at the end of the input).
    std::vector<std::uint8_t> Chunk() {
        std::size_t length = Word16();
        length = length < Remaining() ? length : Remaining();
        std::vector<std::uint8_t> out(bytes_.begin() + static_cast<std::ptrdiff_t>(position_),
                                      bytes_.begin() +
                                          static_cast<std::ptrdiff_t>(position_ + length));
        position_ += length;
        return out;
    }
    std::string Text() {
        const auto chunk = Chunk();
        return std::string(chunk.begin(), chunk.end());
    }
    // Everything not read yet.
    std::span<const std::uint8_t> Rest() {
        const auto rest = bytes_.subspan(position_);
        position_ = bytes_.size();
        return rest;
    }

private:
    static std::int32_t Clamp(std::int64_t value) {
        return static_cast<std::int32_t>(value < std::numeric_limits<std::int32_t>::min()
                                             ? std::numeric_limits<std::int32_t>::min()
                                         : value > std::numeric_limits<std::int32_t>::max()
                                             ? std::numeric_limits<std::int32_t>::max()
                                             : value);
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

// Builds an input that FuzzInput reads back value by value.
class SeedWriter {
public:
    SeedWriter& Byte(std::uint8_t value) {
        bytes_.push_back(value);
        return *this;
    }
    SeedWriter& Word16(std::uint16_t value) {
        return Byte(static_cast<std::uint8_t>(value & 0xFF))
            .Byte(static_cast<std::uint8_t>(value >> 8));
    }
    SeedWriter& Word32(std::uint32_t value) {
        return Word16(static_cast<std::uint16_t>(value & 0xFFFF))
            .Word16(static_cast<std::uint16_t>(value >> 16));
    }
    SeedWriter& Chunk(std::span<const std::uint8_t> chunk) {
        Word16(static_cast<std::uint16_t>(chunk.size()));
        bytes_.insert(bytes_.end(), chunk.begin(), chunk.end());
        return *this;
    }
    SeedWriter& Text(std::string_view text) {
        return Chunk(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    }
    SeedWriter& Raw(std::span<const std::uint8_t> bytes) {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
        return *this;
    }
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

} // namespace qvr::fuzz

namespace qvr::fuzz {

// Stops the run when a target's own check fails, so that libFuzzer keeps the input as a crash.
[[noreturn]] void Fail(const char* what);
inline void Require(bool condition, const char* what) {
    if (!condition) {
        Fail(what);
    }
}

} // namespace qvr::fuzz
