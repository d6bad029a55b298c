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

// Creates folder and any missing parents for the user alone: each folder made here is 0700
// whatever the umask; folders that exist keep their mode. True when folder exists afterwards.
bool CreatePrivateFolders(const std::string& folder);

// Whether files can be made in folder, and if not, why.
enum class FolderUse { Usable, Missing, DanglingLink, NotAFolder, ReadOnly };
// A folder its owner made read-only is ReadOnly even for the superuser, who could still write it.
FolderUse CheckWritableFolder(const std::string& folder);

// True when path names a folder (following links).
bool IsFolder(const std::string& path);

} // namespace qvr
