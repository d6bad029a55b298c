#include "search/TextMatcher.h"

#include "platform/AnsiText.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace qvr {
namespace {

constexpr std::uint8_t kBackslash = '\\';

// How often a lowered byte turns up in the book's English text and markup: lower is rarer.
// Letters by their frequency in English, then digits and punctuation; blanks and the markup's
// backslash are the most common. Bytes above 0x7F are the rarest.
int Commonness(std::uint8_t byte) {
    static constexpr std::string_view kLettersByFrequency = "zqxjkvbpygfwmucldrhsnioate";
    if (byte >= 0x80) {
        return 0;
    }
    if (byte >= 'a' && byte <= 'z') {
        return 40 + static_cast<int>(kLettersByFrequency.find(static_cast<char>(byte)));
    }
    if (byte == ' ' || byte == kBackslash) {
        return 100;
    }
    if (byte == '.' || byte == ',' || byte == '\r' || byte == '\n') {
        return 50;
    }
    return 10;
}

} // namespace

CTextMatcher::CTextMatcher(std::string_view query, WordRule rule) : rule_(rule) {
    const std::string_view text = query.substr(0, query.find('\0'));
    for (const char c : text) {
        const std::uint8_t lowered = AnsiLower(static_cast<std::uint8_t>(c));
        query_.push_back(lowered);
        foldMask_.push_back(lowered >= 'a' && lowered <= 'z' ? 0x20 : 0);
    }
    if (query_.empty()) {
        return;
    }
    std::vector<std::size_t> order(query_.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
        return Commonness(query_[a]) < Commonness(query_[b]);
    });
    first_ = order[0];
    second_ = order.size() > 1 ? order[1] : order[0];
    // A second byte equal to the first filters nothing when both sit side by side in a run of
    // that byte; take a different byte when there is one.
    for (std::size_t i = 1; i < order.size(); ++i) {
        if (query_[order[i]] != query_[first_]) {
            second_ = order[i];
            break;
        }
    }
}

bool CTextMatcher::Matches(Text text) const {
    if (query_.empty()) {
        return false;
    }
    std::size_t from = 0;
    while (const auto at = Find(text, from)) {
        if (rule_ == WordRule::Anywhere || IsWholeWordAt(text, *at)) {
            return true;
        }
        from = *at + query_.size();
    }
    return false;
}

bool CTextMatcher::IsAt(const std::uint8_t* start) const {
    for (std::size_t i = 0; i < query_.size(); ++i) {
        if ((start[i] | foldMask_[i]) != query_[i]) {
            return false;
        }
    }
    return true;
}

bool CTextMatcher::IsWholeWordAt(Text text, std::size_t at) const {
    const std::size_t end = at + query_.size();
    const bool letterAfter = end < text.size() && IsAsciiLetter(text[end]);
    if (letterAfter) {
        return false;
    }
    const bool letterBefore = at >= 1 && IsAsciiLetter(text[at - 1]);
    const bool backslashTwoBefore = at >= 2 && text[at - 2] == kBackslash;
    return !letterBefore || backslashTwoBefore;
}

std::optional<std::size_t> CTextMatcher::Find(Text text, std::size_t from) const {
    const std::size_t length = query_.size();
    if (length == 0 || text.size() < length || from > text.size() - length) {
        return std::nullopt;
    }
    const std::size_t last = text.size() - length; // the last possible start
    std::size_t start = from;
    if (const auto found = FindInBlocks(text, start, last)) {
        return found;
    }
    return FindScalar(text, start, last);
}

#if defined(__x86_64__) && defined(__GNUC__)
namespace {

const bool kHasAvx2 = __builtin_cpu_supports("avx2");

} // namespace

// Each block tests the starts start .. start+31 by loading the 32 bytes under the first and
// under the second chosen query byte; both loads stay inside the text.
__attribute__((target("avx2"))) std::optional<std::size_t>
CTextMatcher::FindInBlocks32(Text text, std::size_t& start, std::size_t last) const {
    const std::size_t reach = std::max(first_, second_) + 32;
    if (text.size() < reach) {
        return std::nullopt;
    }
    const __m256i firstByte = _mm256_set1_epi8(static_cast<char>(query_[first_]));
    const __m256i firstMask = _mm256_set1_epi8(static_cast<char>(foldMask_[first_]));
    const __m256i secondByte = _mm256_set1_epi8(static_cast<char>(query_[second_]));
    const __m256i secondMask = _mm256_set1_epi8(static_cast<char>(foldMask_[second_]));
    const std::uint8_t* base = text.data();
    const std::size_t lastBlock = text.size() - reach;
    for (; start <= lastBlock; start += 32) {
        const __m256i a =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + start + first_));
        const __m256i b =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + start + second_));
        const __m256i hits =
            _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_or_si256(a, firstMask), firstByte),
                             _mm256_cmpeq_epi8(_mm256_or_si256(b, secondMask), secondByte));
        auto bits = static_cast<std::uint32_t>(_mm256_movemask_epi8(hits));
        while (bits != 0) {
            const std::size_t candidate = start + static_cast<std::size_t>(__builtin_ctz(bits));
            if (candidate <= last && IsAt(base + candidate)) {
                return candidate;
            }
            bits &= bits - 1;
        }
    }
    return std::nullopt;
}

// The same sixteen starts at a time, on every x86-64 processor.
std::optional<std::size_t> CTextMatcher::FindInBlocks16(Text text, std::size_t& start,
                                                        std::size_t last) const {
    const std::size_t reach = std::max(first_, second_) + 16;
    if (text.size() < reach) {
        return std::nullopt;
    }
    const __m128i firstByte = _mm_set1_epi8(static_cast<char>(query_[first_]));
    const __m128i firstMask = _mm_set1_epi8(static_cast<char>(foldMask_[first_]));
    const __m128i secondByte = _mm_set1_epi8(static_cast<char>(query_[second_]));
    const __m128i secondMask = _mm_set1_epi8(static_cast<char>(foldMask_[second_]));
    const std::uint8_t* base = text.data();
    const std::size_t lastBlock = text.size() - reach;
    for (; start <= lastBlock; start += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + start + first_));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + start + second_));
        const __m128i hits = _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(a, firstMask), firstByte),
                                           _mm_cmpeq_epi8(_mm_or_si128(b, secondMask), secondByte));
        auto bits = static_cast<unsigned>(_mm_movemask_epi8(hits));
        while (bits != 0) {
            const std::size_t candidate = start + static_cast<std::size_t>(__builtin_ctz(bits));
            if (candidate <= last && IsAt(base + candidate)) {
                return candidate;
            }
            bits &= bits - 1;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> CTextMatcher::FindInBlocks(Text text, std::size_t& start,
                                                      std::size_t last) const {
    if (kHasAvx2) {
        if (const auto found = FindInBlocks32(text, start, last)) {
            return found;
        }
    }
    return FindInBlocks16(text, start, last);
}
#else
std::optional<std::size_t> CTextMatcher::FindInBlocks(Text, std::size_t&, std::size_t) const {
    return std::nullopt;
}
#endif

std::optional<std::size_t> CTextMatcher::FindScalar(Text text, std::size_t from,
                                                    std::size_t last) const {
    const std::uint8_t* base = text.data();
    const std::uint8_t firstByte = query_[first_];
    const std::uint8_t firstMask = foldMask_[first_];
    for (std::size_t start = from; start <= last; ++start) {
        if ((base[start + first_] | firstMask) == firstByte && IsAt(base + start)) {
            return start;
        }
    }
    return std::nullopt;
}

} // namespace qvr
