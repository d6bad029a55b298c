#pragma once
// qvrbook lint: reads a book source the way an editor would and warns about what compiles but
// reads wrongly (escapes that swallow text, long sentences, headings the Quick Find list cuts,
// "Hello, Doctor?" sections without their levels, pointers to topics that do not exist). It
// also gathers the warning signs every "Hello, Doctor?" names, with the level it gives them.

#include "tools/qvrbook/BookError.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace qvr {
class FileSystem;
class Folders;
} // namespace qvr

namespace qvr::book {

// The three levels of a "Hello, Doctor?" section, most urgent first, each a line of its own
// followed by a list.
enum class Urgency { Emergency = 0, Today = 1, Doctor = 2 };
inline constexpr std::string_view kUrgencyLines[] = {
    "Call your emergency number now if:", "Get medical help today if:", "See a doctor if:"};

// Longest sentence, in words, that the lint lets pass.
inline constexpr std::size_t kMaxSentenceWords = 30;
// Longest part heading the 200-pixel Quick Find list shows whole.
inline constexpr std::size_t kMaxHeadingLength = 26;

struct LintWarning {
    SourcePlace place;
    std::string message;
};

// One item of a "Hello, Doctor?" list, under the level that introduced it.
struct RedFlagLine {
    Urgency level = Urgency::Doctor;
    SourcePlace place;
    std::string text; // the item without its dash or markup
};

struct LintFindings {
    std::vector<LintWarning> warnings;
    std::vector<RedFlagLine> redFlags;
    // Each topic's "Hello, Doctor?" as plain prose for a readability tool: one paragraph a
    // topic, every line (a level, a sign) a sentence of its own starting with a capital.
    std::vector<std::string> helloProse;
};

// Lints one source file. titles holds every topic title of the book in upper case, for the
// "See the topic on" check; topic says whether the file is a topic (with sections) or front
// matter.
void LintSourceFile(std::string_view fileText, const std::string& fileName, bool topic,
                    const std::set<std::string>& titles, LintFindings& findings);

// Lints every file of the source folder, then compiles it and adds the compiler's complaint, if
// any, as one more warning. Warnings come in file order, then line order.
LintFindings LintBookSource(const std::string& folder, const FileSystem& files,
                            const Folders& folders);

// The words of a sentence that count: blank-separated runs holding a letter or a digit.
std::size_t CountWords(std::string_view sentence);

} // namespace qvr::book
