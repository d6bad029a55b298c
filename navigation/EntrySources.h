#pragma once
// What the list model reads: the chapter tree's 32-bit entries, a list filter's 16-bit words and
// the titles of record keys. In the program the content store's record file sets stand behind
// them (RecordSources.h); benchmarks and tests may use the in-memory forms below.

#include "content/ChapterTree.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qvr {

class ChapterEntrySource {
public:
    virtual ~ChapterEntrySource() = default;
    virtual std::uint32_t Count() const = 0;
    // Entry e, 0-based; 0 beyond the end.
    virtual std::uint32_t Entry(std::uint32_t e) const = 0;
};

class FilterSource {
public:
    virtual ~FilterSource() = default;
    virtual std::uint32_t Count() const = 0;
    // Word e, 0-based; 0 beyond the end.
    virtual std::uint16_t Word(std::uint32_t e) const = 0;
};

class TitleSource {
public:
    virtual ~TitleSource() = default;
    // The title of a record key; empty when there is none.
    virtual std::string Title(std::uint32_t recordKey) const = 0;
};

class VectorEntrySource final : public ChapterEntrySource {
public:
    explicit VectorEntrySource(std::vector<std::uint32_t> entries) : entries_(std::move(entries)) {}
    std::uint32_t Count() const override { return static_cast<std::uint32_t>(entries_.size()); }
    std::uint32_t Entry(std::uint32_t e) const override {
        return e < entries_.size() ? entries_[e] : 0;
    }

private:
    std::vector<std::uint32_t> entries_;
};

class VectorFilterSource final : public FilterSource {
public:
    explicit VectorFilterSource(std::vector<std::uint16_t> words) : words_(std::move(words)) {}
    std::uint32_t Count() const override { return static_cast<std::uint32_t>(words_.size()); }
    std::uint16_t Word(std::uint32_t e) const override { return e < words_.size() ? words_[e] : 0; }

private:
    std::vector<std::uint16_t> words_;
};

// Builds an entry value from its fields (tests, benchmarks, synthetic trees).
namespace chapter {
inline constexpr std::uint32_t Make(std::uint32_t key, int icon, int level, bool listable,
                                    bool variant = false) {
    return ChapterTreeEntry::Compose(
               ChapterTreeEntry::Fields{key, static_cast<std::uint8_t>(icon & 0x1F),
                                        static_cast<std::uint8_t>(level & 0x7), listable, variant})
        .Value();
}
} // namespace chapter

} // namespace qvr
