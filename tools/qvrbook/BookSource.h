#pragma once
// The book's source as the compiler reads it: one file per topic, three front-matter files and
// a tips file (the format is described in book/README.md).

#include "tools/qvrbook/BookError.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace qvr {
class FileSystem;
class Folders;
} // namespace qvr

namespace qvr::book {

// Most parts a topic may have: the engine's section table has 45 entries.
inline constexpr std::size_t kMaxParts = 45;
inline constexpr std::size_t kMinParts = 2;
// The program shows a section's button only when its text is longer than this.
inline constexpr std::size_t kMinSectionLength = 66;

struct SourcePart {
    std::string heading;
    std::string body; // raw text
    SourcePlace place;
};

struct SourceTopic {
    std::string name; // the file name without ".txt"
    std::string title;
    int icon = 1;
    std::string summary; // raw text
    std::vector<SourcePart> parts;
    std::string hello; // raw text of "Hello, Doctor?"; empty for front matter
    std::string extra; // raw text of "Extra! Extra!"; empty for front matter
    SourcePlace place; // the title line
};

enum class SourceKind { Topic, FrontMatter };

// Parses one topic or front-matter file; throws BookError with the file and line of the fault.
SourceTopic ParseTopic(std::string_view fileText, const std::string& fileName, SourceKind kind);

// Longest tip text the welcome window shows without cutting it.
inline constexpr std::size_t kMaxTipLength = 250;

struct SourceTip {
    std::string topic; // a topic's file name (with or without ".txt") or its title
    std::string text;
    SourcePlace place;
};

struct SourceTips {
    std::string sentence; // string 50, with its one %s
    SourcePlace sentencePlace;
    std::vector<SourceTip> tips;
};

SourceTips ParseTips(std::string_view fileText, const std::string& fileName);

// Front matter in record order: publication credits, advisors, foreword.
inline constexpr std::array<std::string_view, 3> kFrontMatterFiles = {"credits.txt", "advisors.txt",
                                                                      "foreword.txt"};

struct BookSource {
    std::array<SourceTopic, 3> front;
    std::vector<SourceTopic> topics;
    SourceTips tips;
};

// Reads folder/front/*.txt, folder/topics/*.txt and folder/tips.txt. Messages name files by
// their path below the folder.
BookSource ReadBookSource(const std::string& folder, const FileSystem& files,
                          const Folders& folders);

} // namespace qvr::book
