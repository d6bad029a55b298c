#pragma once
// The file system of this machine.

#include "platform/FileSystem.h"

#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <sys/types.h>

namespace qvr {

class PosixFileSystem final : public FileSystem {
public:
    // Files that ReplaceAtomically creates get newFileMode (private by default: the settings
    // file and the user's files); a file it replaces keeps its own mode. Neither ever grants
    // write access to group or others.
    explicit PosixFileSystem(mode_t newFileMode = 0600) : newFileMode_(newFileMode) {}

    std::optional<std::uint64_t> FileSize(const std::string& path) const override;
    bool ReadWhole(const std::string& path, std::uint64_t expectedSize,
                   std::vector<std::uint8_t>& bytes) const override;
    bool ReadWholeInto(const std::string& path, std::span<std::uint8_t> buffer) const override;
    std::unique_ptr<MappedFile> MapReadOnly(const std::string& path,
                                            std::uint64_t expectedSize) const override;
    bool ReplaceAtomically(const std::string& path, std::span<const std::uint8_t> bytes) override;
    bool Remove(const std::string& path) override;
    std::optional<std::uint64_t> FreeSpace(const std::string& path) const override;

    // Called with the path whenever a replace is refused because a link on the way could be
    // another account's (see LinkWalk.h); nothing is written then.
    void OnUntrustedLink(std::function<void(const std::string&)> notify) {
        untrustedLink_ = std::move(notify);
    }

private:
    // A writer killed between creating its temporary and renaming it leaves
    // "path.tmp<pid>.<random>" behind, under a new name each run. The first replace of each path in
    // this process removes those whose process is gone.
    // folder is a readable handle on the folder holding name; path names the file for the sweep's
    // record.
    void RemoveStaleTemporariesOnce(const std::string& path, int folder, const std::string& name);

    mode_t newFileMode_;
    std::mutex sweptMutex_;
    std::set<std::string> swept_; // paths already cleared this run
    std::function<void(const std::string&)> untrustedLink_;
};

} // namespace qvr
