/*
 * Keeps files as byte vectors in a map and asks Decide, before most operations, whether the call
 * takes effect and what it reports. Decide logs the call, applies crash mode first and then the
 * counted faults, and its Outcome tells the operation what to do. File objects hold only a path
 * and a reference to the owning FaultyFiles, so that owner must outlive them. They look their
 * bytes up again on each call.
 */
#include "tests/support/FaultyFiles.h"

#include <algorithm>

namespace qvr::test {
namespace {

// The kinds that count towards a crash and are blocked after it. Read and Size are left out, so
// the surviving bytes can still be read once crashed.
bool IsChanging(FileOp op) {
    return op != FileOp::Read && op != FileOp::Size;
}

class FaultyFile final : public RandomAccessFile {
public:
    FaultyFile(FaultyFiles& owner, std::string path, FileAccess access)
        : owner_(owner), path_(std::move(path)), access_(access) {
        owner_.HandleOpened();
    }
    ~FaultyFile() override { owner_.HandleClosed(); }
    FaultyFile(const FaultyFile&) = delete;
    FaultyFile& operator=(const FaultyFile&) = delete;

    std::optional<std::size_t> ReadAt(std::uint64_t offset,
                                      std::span<std::uint8_t> buffer) override {
        const auto outcome = owner_.Decide(FileOp::Read, path_, offset, buffer.size());
        // Looked up by path each time, so a handle stops working once its file is removed or
        // renamed, and sees new contents after Put.
        const auto data = owner_.Data(path_);
        if (outcome.fail || !data) {
            return std::nullopt;
        }
        // Reading at or past the end succeeds with 0 bytes, unlike a failure, which gives nullopt.
        // It also keeps the subtraction below from wrapping round.
        if (offset >= data->size()) {
            return 0;
        }
        // A 4-byte read at offset 8 of a 10-byte file yields 2 bytes.
        const std::size_t n = std::min<std::size_t>(buffer.size(), data->size() - offset);
        std::copy_n(data->begin() + static_cast<std::ptrdiff_t>(offset), n, buffer.begin());
        return n;
    }

    bool WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) override {
        // Refused before Decide, so the attempt is neither logged nor counted against any fault.
        if (access_ == FileAccess::ReadOnly) {
            return false;
        }
        const auto outcome = owner_.Decide(FileOp::Write, path_, offset, bytes.size());
        const auto data = owner_.Data(path_);
        if (!data) {
            return false;
        }
        // A failing write can still leave a prefix: with keepBytes 3, an 8-byte write stores 3
        // bytes and returns false. The minimum guards against a keepBytes larger than the write.
        const std::size_t n =
            outcome.apply ? bytes.size() : std::min(outcome.keepBytes, bytes.size());
        if (n > 0) {
            if (data->size() < offset + n) {
                // A gap is filled with zeros: 2 bytes written at offset 6 of a 4-byte file make it
                // 8 long, with bytes 4 and 5 zero.
                data->resize(static_cast<std::size_t>(offset + n), 0);
            }
            std::copy_n(bytes.begin(), n, data->begin() + static_cast<std::ptrdiff_t>(offset));
        }
        return outcome.apply && !outcome.fail;
    }

    std::optional<std::uint64_t> Size() override {
        const auto outcome = owner_.Decide(FileOp::Size, path_, 0, 0);
        const auto data = owner_.Data(path_);
        if (outcome.fail || !data) {
            return std::nullopt;
        }
        return data->size();
    }

    // Writes land in the map at once, so there is nothing to flush; the call exists to be logged,
    // counted and failed.
    bool Sync() override {
        const auto outcome = owner_.Decide(FileOp::Sync, path_, 0, 0);
        return outcome.apply && !outcome.fail;
    }

    bool Truncate(std::uint64_t size) override {
        if (access_ == FileAccess::ReadOnly) {
            return false;
        }
        const auto outcome = owner_.Decide(FileOp::Truncate, path_, size, 0);
        const auto data = owner_.Data(path_);
        if (!outcome.apply || outcome.fail || !data) {
            return false;
        }
        // A size beyond the current end extends the file with zeros.
        data->resize(static_cast<std::size_t>(size), 0);
        return true;
    }

    // Takes no lock itself, so two handles on one path both succeed unless HoldLock named that
    // path.
    bool TryLock() override { return !owner_.LockHeld(path_); }

    std::optional<std::uint32_t> Permissions() override { return owner_.PermissionsOf(path_); }
    bool SetPermissions(std::uint32_t mode) override {
        owner_.SetPermissionsOf(path_, mode);
        return true;
    }

private:
    FaultyFiles& owner_;
    std::string path_;
    FileAccess access_;
};

} // namespace

void FaultyFiles::FailNth(FileOp op, int nth, bool forever, std::size_t keepBytes) {
    faults_.push_back(Fault{op, nth, forever, keepBytes});
}

void FaultyFiles::CrashAfter(int calls, std::optional<std::size_t> tornBytes) {
    crashBudget_ = calls;
    tornBytes_ = tornBytes;
    crashed_ = calls < 0;
}

// The files keep the bytes they had at the crash, which is what the next run finds.
void FaultyFiles::Revive() {
    crashBudget_.reset();
    tornBytes_.reset();
    crashed_ = false;
    faults_.clear();
}

std::map<std::string, std::vector<std::uint8_t>> FaultyFiles::Snapshot() const {
    std::map<std::string, std::vector<std::uint8_t>> copy;
    for (const auto& [path, data] : files_) {
        // Copies the bytes rather than the shared pointer, so later writes don't reach the
        // snapshot.
        copy[path] = *data;
    }
    return copy;
}

std::vector<std::uint8_t> FaultyFiles::Bytes(const std::string& path) const {
    const auto data = Data(path);
    // A missing file and an empty one both give an empty vector; Exists tells them apart.
    return data ? *data : std::vector<std::uint8_t>{};
}

// Bypasses Decide, so test setup is not logged and can't fail.
void FaultyFiles::Put(const std::string& path, std::vector<std::uint8_t> bytes) {
    files_[path] = std::make_shared<std::vector<std::uint8_t>>(std::move(bytes));
}

std::shared_ptr<std::vector<std::uint8_t>> FaultyFiles::Data(const std::string& path) const {
    const auto it = files_.find(path);
    return it == files_.end() ? nullptr : it->second;
}

FaultyFiles::Outcome FaultyFiles::Decide(FileOp op, const std::string& path, std::uint64_t offset,
                                         std::uint64_t size) {
    // Logged before the outcome is known, so failed calls appear too.
    calls_.push_back(Call{op, path, offset, size});
    Outcome outcome;
    if (IsChanging(op)) {
        if (crashed_) {
            // Returning here keeps blocked calls from using up the counted faults.
            return Outcome{false, true, 0};
        }
        if (crashBudget_ && changingCalls_ >= *crashBudget_) {
            crashed_ = true;
            return Outcome{false, true, op == FileOp::Write ? tornBytes_.value_or(0) : 0};
        }
        ++changingCalls_;
    }
    // Every matching fault counts down on the same call. With nth 3, remaining goes 3, 2, 1 and
    // the third call fails. A forever fault stays active at 1 and so fails each later call as
    // well. If several fire together, the last one added sets keepBytes.
    for (auto& fault : faults_) {
        if (!fault.active || fault.op != op) {
            continue;
        }
        if (fault.remaining > 1) {
            --fault.remaining;
            continue;
        }
        outcome = Outcome{false, true, fault.keepBytes};
        if (!fault.forever) {
            fault.active = false;
        }
    }
    return outcome;
}

std::unique_ptr<RandomAccessFile> FaultyFiles::OpenExisting(const std::string& path,
                                                            FileAccess access) {
    // Opening counts as a Read: a fault on the first Read fails the open, not the first ReadAt.
    const auto outcome = Decide(FileOp::Read, path, 0, 0);
    if (outcome.fail || !Data(path)) {
        return nullptr;
    }
    return std::make_unique<FaultyFile>(*this, path, access);
}

std::unique_ptr<RandomAccessFile> FaultyFiles::CreateExclusive(const std::string& path) {
    const auto outcome = Decide(FileOp::Create, path, 0, 0);
    if (!outcome.apply || outcome.fail || Data(path)) {
        return nullptr;
    }
    files_[path] = std::make_shared<std::vector<std::uint8_t>>();
    return std::make_unique<FaultyFile>(*this, path, FileAccess::ReadWrite);
}

std::unique_ptr<RandomAccessFile> FaultyFiles::CreateTemporary(const std::string& path,
                                                               std::string& created) {
    // The number rises with each attempt, so "a" gives "a.tmp1", then "a.tmp2". The name is set
    // even when the creation fails.
    created = path + ".tmp" + std::to_string(++temporaries_);
    return CreateExclusive(created);
}

bool FaultyFiles::RenameNoReplace(const std::string& from, const std::string& to) {
    // Logged under the new name, not the old one.
    const auto outcome = Decide(FileOp::Rename, to, 0, 0);
    if (!outcome.apply || outcome.fail || Data(to) || !Data(from)) {
        return false;
    }
    files_[to] = files_[from];
    files_.erase(from);
    if (const auto it = permissions_.find(from); it != permissions_.end()) {
        permissions_[to] = it->second;
        permissions_.erase(it);
    }
    return true;
}

bool FaultyFiles::SyncFolderOf(const std::string& path) {
    const auto outcome = Decide(FileOp::FolderSync, path, 0, 0);
    return outcome.apply && !outcome.fail;
}

bool FaultyFiles::Exists(const std::string& path) {
    return Data(path) != nullptr;
}

bool FaultyFiles::Remove(const std::string& path) {
    const auto outcome = Decide(FileOp::Remove, path, 0, 0);
    if (!outcome.apply || outcome.fail) {
        return false;
    }
    // Removing an absent file reports false, though the call was still logged and counted.
    return files_.erase(path) != 0;
}

} // namespace qvr::test
