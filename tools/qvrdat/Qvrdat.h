#pragma once
// The personal-data tool: list, export, check and repair a USER.DAT.

#include "platform/RandomAccessFile.h"

#include <ostream>
#include <string>
#include <vector>

namespace qvr {

// Runs one command; returns the exit status (0 sound or done, 1 damage or refusal, 2 usage or
// an unreadable file).
int RunQvrdat(const std::vector<std::string>& args, RandomAccessFiles& files, std::ostream& out,
              std::ostream& err);

} // namespace qvr
