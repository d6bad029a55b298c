#pragma once
// A large made-up book for benchmarks and load tests: many topics with text lengths and markup
// like a real book's (some topics far beyond 64 KB), laid out by the same rules as the real one.
// Unlike a compiled book, its texts hold a few words with Windows-1252 letters above 0x7F, so
// that a search for such bytes has something to find (qvrbook check reports them).

#include "tools/qvrbook/BookSource.h"

#include <cstdint>

namespace qvr::book {

inline constexpr std::size_t kDefaultSynthTopics = 20000;

struct SynthOptions {
    std::size_t topics = kDefaultSynthTopics;
    std::uint32_t seed = 1;
};

// The same options always give the same book. Throws BookError for a topic count the book
// cannot hold (0, or more than 21842).
BookSource SynthesizeBook(const SynthOptions& options);

} // namespace qvr::book
