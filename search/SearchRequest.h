#pragma once
// What a search looks for and where: the query, the whole-word rule and the six areas.

#include <cstdint>
#include <string>

namespace qvr {

// Front matter: record 1 credits, 4 advisors, 7 foreword. Topic sections from record 10 on:
// 3k+1 Info (topics), 3k+2 "Hello, Doctor?" (hello), 3k+3 "Extra! Extra!" (extra).
struct SearchAreas {
    bool credits = false;
    bool advisors = false;
    bool foreword = false;
    bool topics = false;
    bool hello = false;
    bool extra = false;

    bool AnyFrontMatter() const { return credits || advisors || foreword; }
    bool AnyTopicSection() const { return topics || hello || extra; }
    bool Any() const { return AnyFrontMatter() || AnyTopicSection(); }
};

enum class WordRule { Anywhere, WholeWord };

struct SearchRequest {
    std::string query; // as typed; it ends at its first zero byte, if any
    WordRule wordRule = WordRule::Anywhere;
    SearchAreas areas;
};

} // namespace qvr
