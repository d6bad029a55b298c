// The least a search of a file can cost as a whole process on this machine: map the file, test
// every byte once against one byte value, 32 bytes at a time, and print how many matched. No
// case folding, no second byte, no records, no book files. compare.sh times it beside ripgrep
// so that the ratio a full scan can reach at best is printed next to the ratios reached.
//
//   qvr_scan_floor FILE

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace {

// A byte that hardly occurs in English text, so the count stays small.
constexpr std::uint8_t kProbe = 0xE9;

std::size_t CountFrom(const std::uint8_t* bytes, std::size_t at, std::size_t size) {
    std::size_t count = 0;
    for (; at < size; ++at) {
        count += bytes[at] == kProbe ? 1 : 0;
    }
    return count;
}

#if defined(__x86_64__) && defined(__GNUC__)
// Whole 64-byte blocks; the rest is left to CountFrom.
__attribute__((target("avx2"))) std::size_t CountBlocks(const std::uint8_t* bytes, std::size_t size,
                                                        std::size_t& at) {
    const __m256i probe = _mm256_set1_epi8(static_cast<char>(kProbe));
    const auto bitsOf = [&](__m256i v) __attribute__((target("avx2"))) {
        return static_cast<std::size_t>(__builtin_popcount(
            static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, probe)))));
    };
    std::size_t count = 0;
    for (at = 0; at + 64 <= size; at += 64) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + at));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + at + 32));
        const __m256i any =
            _mm256_or_si256(_mm256_cmpeq_epi8(a, probe), _mm256_cmpeq_epi8(b, probe));
        if (!_mm256_testz_si256(any, any)) {
            count += bitsOf(a) + bitsOf(b);
        }
    }
    return count;
}
#endif

std::size_t Count(const std::uint8_t* bytes, std::size_t size) {
    std::size_t at = 0;
    std::size_t count = 0;
#if defined(__x86_64__) && defined(__GNUC__)
    if (__builtin_cpu_supports("avx2")) {
        count = CountBlocks(bytes, size, at);
    }
#endif
    return count + CountFrom(bytes, at, size);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: qvr_scan_floor FILE\n");
        return 2;
    }
    const int fd = ::open(argv[1], O_RDONLY | O_CLOEXEC);
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        std::perror(argv[1]);
        return 1;
    }
    const auto size = static_cast<std::size_t>(status.st_size);
    std::size_t count = 0;
    if (size > 0) {
        void* mapping = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapping == MAP_FAILED) {
            std::perror("mmap");
            return 1;
        }
        count = Count(static_cast<const std::uint8_t*>(mapping), size);
        ::munmap(mapping, size);
    }
    ::close(fd);
    std::printf("%zu\n", count);
    return 0;
}
