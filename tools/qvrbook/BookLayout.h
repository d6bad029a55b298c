#pragma once
// Lays a parsed book out in records: numbering, titles, outlines, previews, the chapter tree and
// the tips. Everything the program relies on about the book's shape is decided here.

#include "tools/qvrbook/BookSource.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qvr::book {

// Chapter-tree record numbers are 16 bits wide.
inline constexpr std::size_t kMaxRecords = 65535;
inline constexpr std::size_t kFrontRecords = 9;
inline constexpr std::size_t kMaxTopics = (kMaxRecords - kFrontRecords) / 3; // 21,842
inline constexpr std::uint32_t kFirstTopicKey = 10;
inline constexpr std::size_t kTipCount = 36;
inline constexpr std::uint32_t kMaxTipKey = 999; // a tip carries its key in three digits

// Kinds of chapter-tree entries the book uses.
inline constexpr std::uint32_t kFrontMatterKind = 0;
inline constexpr std::uint32_t kTopicKind = 3; // bookmarkable

inline constexpr std::string_view kHelloSuffix = " - Hello, Doctor?";
inline constexpr std::string_view kExtraSuffix = " - Extra! Extra!";

struct ChapterEntry {
    std::uint32_t number = 0; // 16 bits
    std::uint32_t kind = 0;   // 4 bits
    std::uint32_t icon = 0;   // 5 bits
    std::uint32_t level = 0;  // 3 bits
    bool listable = false;
    bool iconVariant = false;

    friend bool operator==(const ChapterEntry&, const ChapterEntry&) = default;
};

std::uint32_t EncodeEntry(const ChapterEntry& entry);
ChapterEntry DecodeEntry(std::uint32_t value);

struct Tip {
    std::uint32_t key = 0; // the topic's Info record
    std::string text;
};

// The book as records. Record n of each paired file is element n - 1.
struct BookImage {
    std::vector<std::string> titles;
    std::vector<std::string> shortTexts;
    std::vector<std::string> topicTexts;
    std::vector<std::uint32_t> chapterTree; // one entry per record plus entry 0
    std::string tipSentence;
    std::vector<Tip> tips;
};

// Sorts the topics by their upper-cased titles and lays the book out; throws BookError for a
// book the program could not serve (duplicate titles, too many topics, tips that name no
// topic).
BookImage LayOutBook(BookSource source);

// The texts of one topic or front-matter entry, as LayOutBook stores them.
std::string InfoText(const SourceTopic& topic);
std::string OutlineText(const SourceTopic& topic);
std::string PreviewText(const SourceTopic& topic);
std::string ExtraPreviewText(const SourceTopic& topic);

} // namespace qvr::book
