#pragma once
// Verifies a folder of book files against what the program relies on: counts, records inside
// their files, the chapter tree's fields, titles, outlines and the sections they reach,
// previews and tips.

#include <string>
#include <string_view>
#include <vector>

namespace qvr {
class FileSystem;
}

namespace qvr::book {

// Every problem found, one line each; empty when the book is sound.
std::vector<std::string> CheckBook(const std::string& folder, const FileSystem& files);

// The "Quick Find:" entries the topic window makes of an outline: the title is skipped up to
// the first "\r", every text before a further "\r" is an entry (the first shown as
// "Introduction"), and the rest gives a last entry when it holds "\m0".
std::vector<std::string> OutlineEntries(std::string_view outline);

// The section numbers that the raw text's \S marks set, in text order.
std::vector<int> SectionMarks(std::string_view raw);

} // namespace qvr::book
