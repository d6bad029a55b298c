#pragma once
// The personal-data tool: list, export, check and repair a USER.DAT.

#include "platform/FileSystem.h"
#include "platform/RandomAccessFile.h"
#include "platform/SystemInfo.h"

#include <ostream>
#include <string>
#include <vector>

namespace qvr {

// How `export --book DIR` reads the book's files; both must outlive the call.
struct BookAccess {
    FileSystem& files;
    const SystemInfo& system;
};

// Runs one command; returns the exit status (0 sound or done, 1 damage or refusal, 2 usage or
// an unreadable file). Without book, `export --book` is refused.
int RunQvrdat(const std::vector<std::string>& args, RandomAccessFiles& files, std::ostream& out,
              std::ostream& err, const BookAccess* book = nullptr);

} // namespace qvr
