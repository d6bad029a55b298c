#pragma once
// What the list model reads: the chapter tree's 32-bit entries, a list filter's 16-bit words and
// the titles of record keys. In the program the content store's record file sets stand behind
// them (RecordSources.h); benchmarks and tests may use the in-memory forms below.

#include "content/ChapterTree.h"

#include <algorithm>
#include <cstdint>
#include <span>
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
    // Entries first, first + 1, ... into out, as Entry gives them; a source that holds them in
    // one piece copies them at once.
    virtual void CopyEntries(std::uint32_t first, std::span<std::uint32_t> out) const {
        for (std::size_t i = 0; i < out.size(); ++i) {
            out[i] = Entry(first + static_cast<std::uint32_t>(i));
        }
    }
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
    void CopyEntries(std::uint32_t first, std::span<std::uint32_t> out) const override {
        const std::size_t held = first < entries_.size() ? entries_.size() - first : 0;
        const std::size_t copied = std::min(held, out.size());
        std::copy_n(entries_.begin() + static_cast<std::ptrdiff_t>(first), copied, out.begin());
        std::fill(out.begin() + static_cast<std::ptrdiff_t>(copied), out.end(), 0u);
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
