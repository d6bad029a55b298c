/*
 * Declares the operations that work on paths; the open file itself is reached only through the
 * RandomAccessFile interface, which keeps the descriptor out of sight.
 */
#pragma once
// Random-access files of this machine: pread/pwrite, fdatasync, ftruncate, flock.

#include "platform/RandomAccessFile.h"

namespace qvr {

class PosixRandomAccessFiles final : public RandomAccessFiles {
public:
    std::unique_ptr<RandomAccessFile> OpenExisting(const std::string& path,
                                                   FileAccess access) override;
    std::unique_ptr<RandomAccessFile> CreateExclusive(const std::string& path) override;
    // On success created holds the full name chosen, which the caller needs to rename or remove
    // the file.
    std::unique_ptr<RandomAccessFile> CreateTemporary(const std::string& path,
                                                      std::string& created) override;
    // False when to already exists.
    bool RenameNoReplace(const std::string& from, const std::string& to) override;
    bool SyncFolderOf(const std::string& path) override;
    bool Exists(const std::string& path) override;
    std::optional<std::string> LinkTarget(const std::string& path) override;
    bool Remove(const std::string& path) override;
};

} // namespace qvr
