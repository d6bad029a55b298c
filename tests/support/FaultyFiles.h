#pragma once
// In-memory random-access files that fail or "die" where a test says.
//
// Faults: the Nth call of a kind fails once, or fails together with every later call of that
// kind; a failing write may first apply a prefix of its bytes (a short write). Crash mode: after
// N changing calls (write, sync, truncate, create, folder sync, remove) the process is taken to
// have died; the next write may still leave a prefix of its bytes, and from then on no call
// changes anything. What was applied is what the disk holds after the kill.

#include "platform/RandomAccessFile.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace qvr::test {

enum class FileOp { Read, Write, Sync, Truncate, Size, Create, FolderSync, Remove, Rename };

class FaultyFiles final : public RandomAccessFiles {
public:
    struct Call {
        FileOp op;
        std::string path;
        std::uint64_t offset = 0;
        std::uint64_t size = 0;
    };

    // The Nth call (1-based, counted from now) of kind op fails; with forever, so does every
    // later one. A failing write first applies keepBytes of its bytes.
    void FailNth(FileOp op, int nth, bool forever = false, std::size_t keepBytes = 0);

    // After `calls` more changing calls the process dies; the write that would come next
    // applies only its first tornBytes bytes (none when unset).
    void CrashAfter(int calls, std::optional<std::size_t> tornBytes = std::nullopt);
    bool Crashed() const { return crashed_; }
    // Lifts crash mode and every fault: the "next run" of the program starts.
    void Revive();

    // Files as the disk holds them.
    std::map<std::string, std::vector<std::uint8_t>> Snapshot() const;
    std::vector<std::uint8_t> Bytes(const std::string& path) const;
    void Put(const std::string& path, std::vector<std::uint8_t> bytes);

    // Makes TryLock fail on path, as if another process held the lock.
    void HoldLock(const std::string& path) { heldLocks_.insert(path); }

    // Permission bits a file was given (0600 when it was created here).
    std::uint32_t PermissionsOf(const std::string& path) const {
        const auto it = permissions_.find(path);
        return it == permissions_.end() ? 0600 : it->second;
    }
    void SetPermissionsOf(const std::string& path, std::uint32_t mode) {
        permissions_[path] = mode;
    }

    // File objects handed out and not yet destroyed.
    int OpenHandles() const { return openHandles_; }
    void HandleOpened() { ++openHandles_; }
    void HandleClosed() { --openHandles_; }

    const std::vector<Call>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }
    int ChangingCalls() const { return changingCalls_; }

    std::unique_ptr<RandomAccessFile> OpenExisting(const std::string& path,
                                                   FileAccess access) override;
    std::unique_ptr<RandomAccessFile> CreateExclusive(const std::string& path) override;
    std::unique_ptr<RandomAccessFile> CreateTemporary(const std::string& path,
                                                      std::string& created) override;
    bool RenameNoReplace(const std::string& from, const std::string& to) override;
    bool SyncFolderOf(const std::string& path) override;
    bool Exists(const std::string& path) override;
    bool Remove(const std::string& path) override;

    // Used by the file objects.
    struct Outcome {
        bool apply = true;         // the call takes effect
        bool fail = false;         // the call reports failure
        std::size_t keepBytes = 0; // for a write that is not applied: bytes that still land
    };
    Outcome Decide(FileOp op, const std::string& path, std::uint64_t offset, std::uint64_t size);
    std::shared_ptr<std::vector<std::uint8_t>> Data(const std::string& path) const;
    bool LockHeld(const std::string& path) const { return heldLocks_.count(path) != 0; }

private:
    struct Fault {
        FileOp op;
        int remaining; // calls of this kind until the failing one
        bool forever;
        std::size_t keepBytes;
        bool active = true;
    };

    std::map<std::string, std::shared_ptr<std::vector<std::uint8_t>>> files_;
    std::vector<Fault> faults_;
    std::vector<Call> calls_;
    std::set<std::string> heldLocks_;
    std::map<std::string, std::uint32_t> permissions_;
    int temporaries_ = 0;
    int changingCalls_ = 0;
    int openHandles_ = 0;
    std::optional<int> crashBudget_;
    std::optional<std::size_t> tornBytes_;
    bool crashed_ = false;
};

} // namespace qvr::test
