#pragma once
// The file system of this machine.

#include "platform/FileSystem.h"

namespace qvr {

class PosixFileSystem final : public FileSystem {
public:
    std::optional<std::uint64_t> FileSize(const std::string& path) const override;
    bool ReadWhole(const std::string& path, std::uint64_t expectedSize,
                   std::vector<std::uint8_t>& bytes) const override;
    std::unique_ptr<MappedFile> MapReadOnly(const std::string& path,
                                            std::uint64_t expectedSize) const override;
    bool ReplaceAtomically(const std::string& path, std::span<const std::uint8_t> bytes) override;
    bool Remove(const std::string& path) override;
    std::optional<std::uint64_t> FreeSpace(const std::string& path) const override;
};

} // namespace qvr
