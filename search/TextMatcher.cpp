#include "search/TextMatcher.h"

#include "platform/AnsiText.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// The C library's header is written for C (it returns _Bool), which clang does not take in C++;
// a clang build asks the processor through its builtin instead.
#if __has_include(<sys/platform/x86.h>) && !defined(__clang__)
#include <sys/platform/x86.h>
#endif
#endif

namespace qvr {
namespace {

constexpr std::uint8_t kBackslash = '\\';

// The widest blocks the matchers use; tests narrow it.
std::size_t gWidestBlocks = 64;

// How often each byte, its ASCII letters lowered, turns up in the sample book's compiled topic
// text: 12 * log2(1 + occurrences per 2^20 bytes). A byte of weight w turns up about once in
// 2^(20 - w / 12) bytes. Blanks, 'e' and the markup's backslash are the most common; bytes
// above 0x7F and most punctuation hardly occur.
constexpr std::array<std::uint8_t, 256> kByteWeight = {
    123, 103, 95,  84,  78,  55,  48,  0,   0,   48,  0,   0,   37,  0,   0,   0,   //
    0,   0,   0,   0,   0,   0,   37,  0,   0,   0,   0,   0,   0,   0,   48,  0,   //
    207, 112, 82,  0,   0,   0,   0,   96,  85,  84,  0,   48,  163, 145, 159, 0,   //
    182, 140, 144, 92,  80,  75,  64,  67,  64,  120, 122, 130, 0,   0,   0,   103, //
    37,  0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   //
    0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   178, 0,   0,   0,   //
    0,   191, 162, 176, 177, 198, 175, 168, 182, 186, 119, 157, 180, 175, 189, 190, //
    168, 101, 192, 188, 191, 173, 154, 166, 124, 167, 115, 0,   0,   37,  37,  37,  //
    0,   0,   37,  0,   0,   0,   0,   48,  48,  48,  0,   0,   0,   48,  37,  37,  //
    37,  37,  0,   0,   0,   0,   37,  0,   37,  0,   37,  37,  37,  0,   0,   0,   //
    0,   0,   48,  37,  37,  0,   37,  48,  0,   0,   37,  48,  48,  0,   37,  37,  //
    0,   37,  0,   0,   0,   0,   37,  0,   0,   37,  0,   55,  0,   37,  37,  0,   //
    37,  37,  48,  0,   48,  0,   0,   55,  0,   0,   0,   0,   37,  48,  37,  37,  //
    0,   0,   37,  37,  0,   37,  37,  37,  37,  0,   0,   0,   0,   37,  0,   0,   //
    0,   0,   0,   0,   37,  0,   0,   37,  0,   0,   37,  0,   0,   0,   37,  37,  //
    0,   0,   37,  0,   0,   0,   0,   0,   0,   0,   0,   37,  0,   37,  37,  48,  //
};

// In units of 1/12 bit: how unlikely a byte is at a given text position.
int RarityOf(std::uint8_t byte) {
    return 20 * 12 - kByteWeight[byte];
}

// Probes are added until a chance position passes them all about once in 2^11 positions, so
// that checking candidates costs little beside the scan itself.
constexpr int kEnoughRarity = 9 * 12;

} // namespace

CTextMatcher::CTextMatcher(std::string_view query, WordRule rule) : rule_(rule) {
    const std::string_view text = query.substr(0, query.find('\0'));
    for (const char c : text) {
        const std::uint8_t lowered = AnsiLower(static_cast<std::uint8_t>(c));
        query_.push_back(lowered);
        foldMask_.push_back(IsAsciiLetter(lowered) ? 0x20 : 0);
    }
    if (!query_.empty()) {
        ChooseProbes();
    }
}

void CTextMatcher::ChooseProbes() {
    std::vector<std::size_t> order(query_.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
        return RarityOf(query_[a]) > RarityOf(query_[b]);
    });
    // A second byte equal to the first filters nothing in a run of that byte; take a different
    // byte second when there is one.
    const auto different = std::find_if(order.begin() + 1, order.end(), [&](std::size_t i) {
        return query_[i] != query_[order[0]];
    });
    if (different != order.end()) {
        std::rotate(order.begin() + 1, different, different + 1);
    }
    const std::size_t most = std::min(kMaxProbes, order.size());
    int rarity = 0;
    probeCount_ = 0;
    while (probeCount_ < most && (probeCount_ < 2 || rarity < kEnoughRarity)) {
        const std::size_t position = order[probeCount_];
        probes_[probeCount_++] = position;
        rarity += RarityOf(query_[position]);
    }
    reach_ = *std::max_element(probes_.begin(), probes_.begin() + probeCount_) + 1;
}

std::optional<std::size_t> CTextMatcher::FirstMatch(Text text) const {
    if (query_.empty()) {
        return std::nullopt;
    }
    std::size_t from = 0;
    while (const auto at = Find(text, from)) {
        if (Accepts(text, *at)) {
            return at;
        }
        from = *at + query_.size();
    }
    return std::nullopt;
}

bool CTextMatcher::IsAt(const std::uint8_t* start) const {
    for (std::size_t i = 0; i < query_.size(); ++i) {
        if ((start[i] | foldMask_[i]) != query_[i]) {
            return false;
        }
    }
    return true;
}

// The byte after a match is inside the span: the text's closing zero, which is no letter, or
// a byte of the text.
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

void CTextMatcher::LimitBlockWidth(std::size_t width) {
    gWidestBlocks = width;
}

std::optional<std::size_t> CTextMatcher::Find(Text text, std::size_t from) const {
    return FindFrom<true>(text, from);
}

std::optional<std::size_t> CTextMatcher::FindAcross(Text span, std::size_t from) const {
    return FindFrom<false>(span, from);
}

template <bool kStopsAtZero>
std::optional<std::size_t> CTextMatcher::FindFrom(Text text, std::size_t from) const {
    const std::size_t length = query_.size();
    if (length == 0 || text.size() < length || from > text.size() - length) {
        return std::nullopt;
    }
    const std::size_t last = text.size() - length; // the last possible start
    std::size_t start = from;
    bool ended = false;
    if (const auto found = FindInBlocks<kStopsAtZero>(text, start, last, ended)) {
        return found;
    }
    return ended ? std::nullopt : FindScalar<kStopsAtZero>(text, start, last);
}

#if defined(__x86_64__) && defined(__GNUC__)
namespace {

// The C library has asked the processor already; asking it again costs a trip to the
// hypervisor per question on a virtual machine, at every start of the program.
#ifdef CPU_FEATURE_ACTIVE
const bool kHasAvx2 = CPU_FEATURE_ACTIVE(AVX2);
const bool kHasAvx512 = CPU_FEATURE_ACTIVE(AVX512BW);
#else
const bool kHasAvx2 = __builtin_cpu_supports("avx2");
const bool kHasAvx512 = __builtin_cpu_supports("avx512bw");
#endif

// Candidates at or after the text's end are dropped; zeroBits marks the block's zero bytes.
__attribute__((target("avx2"))) std::uint32_t Bits32(__m256i bytes) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(bytes));
}

} // namespace

// Sixty-four starts a block with the byte tests' results in mask registers: the same tests as
// the 32-byte blocks in fewer instructions.
template <std::size_t K, bool kStopsAtZero>
__attribute__((target("avx512f,avx512bw"))) std::optional<std::size_t>
CTextMatcher::FindInBlocks64(Text text, std::size_t& start, std::size_t last, bool& ended) const {
    constexpr std::size_t kWidth = 64;
    if (text.size() < reach_ - 1 + kWidth || start > text.size() - (reach_ - 1) - kWidth) {
        return std::nullopt;
    }
    const auto probe = [this](std::size_t k) { return probes_[k < K ? k : 0]; };
    const std::size_t p0 = probe(0), p1 = probe(1), p2 = probe(2), p3 = probe(3);
    const __m512i byte0 = _mm512_set1_epi8(static_cast<char>(query_[p0]));
    const __m512i byte1 = _mm512_set1_epi8(static_cast<char>(query_[p1]));
    const __m512i byte2 = _mm512_set1_epi8(static_cast<char>(query_[p2]));
    const __m512i byte3 = _mm512_set1_epi8(static_cast<char>(query_[p3]));
    const __m512i mask0 = _mm512_set1_epi8(static_cast<char>(foldMask_[p0]));
    const __m512i mask1 = _mm512_set1_epi8(static_cast<char>(foldMask_[p1]));
    const __m512i mask2 = _mm512_set1_epi8(static_cast<char>(foldMask_[p2]));
    const __m512i mask3 = _mm512_set1_epi8(static_cast<char>(foldMask_[p3]));
    const std::uint8_t* base = text.data();
    const std::size_t lastBlock = text.size() - (reach_ - 1) - kWidth;
    std::optional<std::size_t> found;
    // After the first block the blocks start where the rarest probe's loads are aligned: a
    // load across two cache lines costs two. Starts tested twice are rejected twice.
    std::size_t step = kWidth - reinterpret_cast<std::uintptr_t>(base + start + p0) % kWidth;
    for (; start <= lastBlock; start += step, step = kWidth) {
        const std::uint8_t* block = base + start;
#define QVR_LOAD64(n) _mm512_or_si512(_mm512_loadu_si512(block + p##n), mask##n)
        __mmask64 hits = _mm512_cmpeq_epi8_mask(QVR_LOAD64(0), byte0);
        if constexpr (K > 1) {
            hits = _mm512_mask_cmpeq_epi8_mask(hits, QVR_LOAD64(1), byte1);
        }
        if constexpr (K > 2) {
            hits = _mm512_mask_cmpeq_epi8_mask(hits, QVR_LOAD64(2), byte2);
        }
        if constexpr (K > 3) {
            hits = _mm512_mask_cmpeq_epi8_mask(hits, QVR_LOAD64(3), byte3);
        }
#undef QVR_LOAD64
        __mmask64 zeros = 0;
        if constexpr (kStopsAtZero) {
            const __m512i own = _mm512_loadu_si512(block);
            zeros = _mm512_testn_epi8_mask(own, own);
        }
        if ((hits | zeros) == 0) {
            continue;
        }
        if (SettleBlock(text, start, last, hits, zeros, found, ended)) {
            return found;
        }
    }
    return std::nullopt;
}

// Each block tests the starts start .. start+31 by loading the 32 bytes under each probe and
// the 32 bytes of the block itself, to see whether the text ends there; every load stays
// inside the span.
template <std::size_t K, bool kStopsAtZero>
__attribute__((target("avx2"))) std::optional<std::size_t>
CTextMatcher::FindInBlocks32(Text text, std::size_t& start, std::size_t last, bool& ended) const {
    constexpr std::size_t kWidth = 32;
    if (text.size() < reach_ - 1 + kWidth || start > text.size() - (reach_ - 1) - kWidth) {
        return std::nullopt;
    }
    // Unused probes repeat the first; their tests are compiled out.
    const auto probe = [this](std::size_t k) { return probes_[k < K ? k : 0]; };
    const std::size_t p0 = probe(0), p1 = probe(1), p2 = probe(2), p3 = probe(3);
    const __m256i byte0 = _mm256_set1_epi8(static_cast<char>(query_[p0]));
    const __m256i byte1 = _mm256_set1_epi8(static_cast<char>(query_[p1]));
    const __m256i byte2 = _mm256_set1_epi8(static_cast<char>(query_[p2]));
    const __m256i byte3 = _mm256_set1_epi8(static_cast<char>(query_[p3]));
    const __m256i mask0 = _mm256_set1_epi8(static_cast<char>(foldMask_[p0]));
    const __m256i mask1 = _mm256_set1_epi8(static_cast<char>(foldMask_[p1]));
    const __m256i mask2 = _mm256_set1_epi8(static_cast<char>(foldMask_[p2]));
    const __m256i mask3 = _mm256_set1_epi8(static_cast<char>(foldMask_[p3]));
    const __m256i zero = _mm256_setzero_si256();
    const std::uint8_t* base = text.data();
    const std::size_t lastBlock = text.size() - (reach_ - 1) - kWidth;
#define QVR_PROBE32(block, n)                                                                      \
    _mm256_cmpeq_epi8(                                                                             \
        _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>((block) + p##n)),      \
                        mask##n),                                                                  \
        byte##n)
    const auto hitsAt = [&](const std::uint8_t* block) __attribute__((target("avx2"))) {
        __m256i hits = QVR_PROBE32(block, 0);
        if constexpr (K > 1) {
            hits = _mm256_and_si256(hits, QVR_PROBE32(block, 1));
        }
        if constexpr (K > 2) {
            hits = _mm256_and_si256(hits, QVR_PROBE32(block, 2));
        }
        if constexpr (K > 3) {
            hits = _mm256_and_si256(hits, QVR_PROBE32(block, 3));
        }
        return hits;
    };
#undef QVR_PROBE32
    const auto zerosAt = [&](const std::uint8_t* block) __attribute__((target("avx2"))) {
        if constexpr (kStopsAtZero) {
            return _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(block)),
                                     zero);
        } else {
            return zero;
        }
    };
    std::optional<std::size_t> found;
    // Two blocks a turn with one test for both: most turns find neither a candidate nor the
    // text's end.
    // After the first pair the pairs start where the rarest probe's loads are aligned.
    std::size_t step = 2 * kWidth - reinterpret_cast<std::uintptr_t>(base + start + p0) % kWidth;
    for (; lastBlock >= kWidth && start <= lastBlock - kWidth; start += step, step = 2 * kWidth) {
        const std::uint8_t* block = base + start;
        const __m256i hitsA = hitsAt(block);
        const __m256i hitsB = hitsAt(block + kWidth);
        const __m256i zerosA = zerosAt(block);
        const __m256i zerosB = zerosAt(block + kWidth);
        const __m256i any =
            _mm256_or_si256(_mm256_or_si256(hitsA, zerosA), _mm256_or_si256(hitsB, zerosB));
        if (_mm256_testz_si256(any, any)) {
            continue;
        }
        if (SettleBlock(text, start, last, Bits32(hitsA), Bits32(zerosA), found, ended) ||
            SettleBlock(text, start + kWidth, last, Bits32(hitsB), Bits32(zerosB), found, ended)) {
            return found;
        }
    }
    for (; start <= lastBlock; start += kWidth) {
        const __m256i hits = hitsAt(base + start);
        const __m256i zeros = zerosAt(base + start);
        if (SettleBlock(text, start, last, Bits32(hits), Bits32(zeros), found, ended)) {
            return found;
        }
    }
    return std::nullopt;
}

// The same sixteen starts at a time, on every x86-64 processor.
template <std::size_t K, bool kStopsAtZero>
std::optional<std::size_t> CTextMatcher::FindInBlocks16(Text text, std::size_t& start,
                                                        std::size_t last, bool& ended) const {
    constexpr std::size_t kWidth = 16;
    if (text.size() < reach_ - 1 + kWidth || start > text.size() - (reach_ - 1) - kWidth) {
        return std::nullopt;
    }
    const auto probe = [this](std::size_t k) { return probes_[k < K ? k : 0]; };
    const std::size_t p0 = probe(0), p1 = probe(1), p2 = probe(2), p3 = probe(3);
    const __m128i byte0 = _mm_set1_epi8(static_cast<char>(query_[p0]));
    const __m128i byte1 = _mm_set1_epi8(static_cast<char>(query_[p1]));
    const __m128i byte2 = _mm_set1_epi8(static_cast<char>(query_[p2]));
    const __m128i byte3 = _mm_set1_epi8(static_cast<char>(query_[p3]));
    const __m128i mask0 = _mm_set1_epi8(static_cast<char>(foldMask_[p0]));
    const __m128i mask1 = _mm_set1_epi8(static_cast<char>(foldMask_[p1]));
    const __m128i mask2 = _mm_set1_epi8(static_cast<char>(foldMask_[p2]));
    const __m128i mask3 = _mm_set1_epi8(static_cast<char>(foldMask_[p3]));
    const __m128i zero = _mm_setzero_si128();
    const std::uint8_t* base = text.data();
    std::optional<std::size_t> found;
    const std::size_t lastBlock = text.size() - (reach_ - 1) - kWidth;
    for (; start <= lastBlock; start += kWidth) {
        const std::uint8_t* block = base + start;
#define QVR_PROBE16(n)                                                                             \
    _mm_cmpeq_epi8(                                                                                \
        _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block + p##n)), mask##n),    \
        byte##n)
        __m128i hits = QVR_PROBE16(0);
        if constexpr (K > 1) {
            hits = _mm_and_si128(hits, QVR_PROBE16(1));
        }
        if constexpr (K > 2) {
            hits = _mm_and_si128(hits, QVR_PROBE16(2));
        }
        if constexpr (K > 3) {
            hits = _mm_and_si128(hits, QVR_PROBE16(3));
        }
#undef QVR_PROBE16
        std::uint32_t zeroBits = 0;
        if constexpr (kStopsAtZero) {
            const __m128i own = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
            zeroBits = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(own, zero)));
        }
        const auto hitBits = static_cast<std::uint32_t>(_mm_movemask_epi8(hits));
        if (SettleBlock(text, start, last, hitBits, zeroBits, found, ended)) {
            return found;
        }
    }
    return std::nullopt;
}

namespace {

// Calls call with the probe count as a constant, so each count gets its own compiled loop.
template <typename Call> auto WithProbeCount(std::size_t count, Call call) {
    switch (count) {
    case 1:
        return call(std::integral_constant<std::size_t, 1>{});
    case 2:
        return call(std::integral_constant<std::size_t, 2>{});
    case 3:
        return call(std::integral_constant<std::size_t, 3>{});
    default:
        return call(std::integral_constant<std::size_t, 4>{});
    }
}

} // namespace

template <bool kStopsAtZero>
std::optional<std::size_t> CTextMatcher::FindInBlocks(Text text, std::size_t& start,
                                                      std::size_t last, bool& ended) const {
    std::optional<std::size_t> found;
    // Sixty-four starts a block with the rarest probe's loads aligned beat two 32-byte blocks
    // for any number of probes (by 3-18 % over the whole book on one processor measured).
    if (kHasAvx512 && gWidestBlocks >= 64) {
        found = WithProbeCount(probeCount_, [&](auto k) {
            return FindInBlocks64<decltype(k)::value, kStopsAtZero>(text, start, last, ended);
        });
        if (found || ended) {
            return found;
        }
    }
    if (kHasAvx2 && gWidestBlocks >= 32) {
        found = WithProbeCount(probeCount_, [&](auto k) {
            return FindInBlocks32<decltype(k)::value, kStopsAtZero>(text, start, last, ended);
        });
        if (found || ended) {
            return found;
        }
    }
    return WithProbeCount(probeCount_, [&](auto k) {
        return FindInBlocks16<decltype(k)::value, kStopsAtZero>(text, start, last, ended);
    });
}
#else
template <bool kStopsAtZero>
std::optional<std::size_t> CTextMatcher::FindInBlocks(Text, std::size_t&, std::size_t,
                                                      bool&) const {
    return std::nullopt;
}
#endif

bool CTextMatcher::SettleBlock(Text text, std::size_t start, std::size_t last,
                               std::uint64_t hitBits, std::uint64_t zeroBits,
                               std::optional<std::size_t>& found, bool& ended) const {
    if (zeroBits != 0) {
        // Candidates at or after the text's closing zero are no occurrences.
        const auto end = static_cast<unsigned>(__builtin_ctzll(zeroBits));
        hitBits &= (std::uint64_t{1} << end) - 1;
    }
    while (hitBits != 0) {
        const std::size_t candidate = start + static_cast<std::size_t>(__builtin_ctzll(hitBits));
        if (candidate <= last && IsAt(text.data() + candidate)) {
            found = candidate;
            return true;
        }
        hitBits &= hitBits - 1;
    }
    ended = zeroBits != 0;
    return ended;
}

template <bool kStopsAtZero>
std::optional<std::size_t> CTextMatcher::FindScalar(Text text, std::size_t from,
                                                    std::size_t last) const {
    const std::uint8_t* base = text.data();
    const std::size_t probe = probes_[0];
    const std::uint8_t probeByte = query_[probe];
    const std::uint8_t probeMask = foldMask_[probe];
    for (std::size_t start = from; start <= last; ++start) {
        if (kStopsAtZero && base[start] == 0) {
            return std::nullopt;
        }
        if ((base[start + probe] | probeMask) == probeByte && IsAt(base + start)) {
            return start;
        }
    }
    return std::nullopt;
}

} // namespace qvr
