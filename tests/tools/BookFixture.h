#pragma once
// Small, valid book sources written into a temporary folder, for the compiler's tests.

#include "platform/posix/PosixFileSystem.h"
#include "platform/posix/PosixFolders.h"
#include "tests/support/TempFolder.h"
#include "tools/qvrbook/Commands.h"

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace qvr::book::test {

inline std::string TopicSource(const std::string& title, int parts = 2) {
    std::string text =
        "@title " + title + "\n@icon 2\n@summary\nA short summary of " + title + ".\n@info\n";
    for (int p = 0; p < parts; ++p) {
        text += "== Part " + std::to_string(p + 1) + " of " + title + "\nSome text for part " +
                std::to_string(p + 1) + ".\n\n";
    }
    text += "@hello\nSee a doctor when the trouble lasts longer than a week or gets worse "
            "quickly.\n@extra\nBackground for " +
            title + ": why it happens and how to keep it from coming back again.\n";
    return text;
}

inline std::string FrontSource(const std::string& title) {
    return "@title " + title + "\n@summary\nAbout " + title +
           ".\n@info\n== Opening\nFirst part.\n== Closing\nSecond part.\n";
}

inline std::string TipsSource(const std::string& topic, int count = 36) {
    std::string text = "# tips\n@sentence Choose Goto Topic to read more about %s.\n";
    for (int t = 0; t < count; ++t) {
        text += topic + " | Tip number " + std::to_string(t + 1) + ".\n";
    }
    return text;
}

// A source tree: file path below the folder -> contents. Default: three front-matter files,
// topics "Alpha", "beta" and "Gamma" (in that file order: b.txt, a.txt, c.txt) and 36 tips
// naming "a".
inline std::map<std::string, std::string> SmallBook() {
    return {{"front/credits.txt", FrontSource("Publication Credits")},
            {"front/advisors.txt", FrontSource("Medical and Technical Advisors")},
            {"front/foreword.txt", FrontSource("Foreword")},
            {"topics/a.txt", TopicSource("Alpha", 3)},
            {"topics/b.txt", TopicSource("beta")},
            {"topics/c.txt", TopicSource("Gamma")},
            {"tips.txt", TipsSource("a")}};
}

inline void WriteSource(const qvr::test::TempFolder& folder,
                        const std::map<std::string, std::string>& files) {
    std::filesystem::create_directories(folder.File("front"));
    std::filesystem::create_directories(folder.File("topics"));
    for (const auto& [name, text] : files) {
        folder.Write(name, text);
    }
}

// What one run of qvrbook printed and answered.
struct Outcome {
    int status = 0;
    std::string out;
    std::string err;
};

// Runs qvrbook with these arguments on the real file system.
inline Outcome RunTool(const std::vector<std::string>& arguments) {
    PosixFileSystem files;
    PosixFolders folders;
    std::ostringstream out;
    std::ostringstream err;
    CommandContext context{files, folders, out, err};
    const int status = RunQvrbook(arguments, context);
    return {status, out.str(), err.str()};
}

} // namespace qvr::book::test
