#pragma once
// The book compiler's synthetic book of a given number of topics, written into a folder: for
// the tests whose searches must run long enough to be interrupted.

#include "platform/posix/PosixFileSystem.h"
#include "platform/posix/PosixFolders.h"
#include "tools/qvrbook/Commands.h"

#include <sstream>
#include <string>
#include <vector>

namespace qvr::test {

// Empty when the book was written, else the compiler's error text.
inline std::string WriteSyntheticBook(const std::string& folder, int topics) {
    PosixFileSystem files;
    PosixFolders folders;
    std::ostringstream out;
    std::ostringstream err;
    book::CommandContext context{files, folders, out, err};
    const std::vector<std::string> synth{"synth", folder, "--topics", std::to_string(topics)};
    return book::RunQvrbook(synth, context) == 0 ? std::string() : "synth failed: " + err.str();
}

} // namespace qvr::test
