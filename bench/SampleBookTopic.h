#pragma once
// A long topic text for the layout and printing figures: the 65,638-byte first-aid topic of the
// sample book as it was compiled on 2027-01-02, kept as a fixture so that the figures stay
// comparable while the book itself is rewritten. Empty when the file cannot be read.

#include <fstream>
#include <iterator>
#include <string>

namespace qvr::bench {

inline std::string SampleBookLongestTopic() {
    std::ifstream file(QVR_BENCH_DATA_DIR "/long-first-aid-topic.raw", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace qvr::bench
