#pragma once
// Folders of this machine.

#include "platform/Folders.h"

#include <string>

namespace qvr {

class PosixFolders final : public Folders {
public:
    std::optional<std::vector<std::string>> ListFiles(const std::string& folder) const override;
    bool Create(const std::string& folder) override;
};

// The folder of the running program file, ending with '/', as the bytes the file system holds
// (a name need not be UTF-8); empty when it cannot be found.
std::string ExecutableFolder();

// True when path names a folder (following links).
bool IsFolder(const std::string& path);

} // namespace qvr
