/*
 * Opens, creates and renames files by path, and hands out descriptor-owning objects that read and
 * write at explicit offsets. Both the open and the create calls end in a PosixFile, which closes
 * its descriptor when destroyed. The calls that change file contents or create names go through
 * ActivePosixCalls, while most others go straight to the system. CreateTemporary, RenameNoReplace
 * and SyncFolderOf can be used in that order to put a finished file under its final name. Failures
 * come back as null, false or nullopt, and several steps here depend on errno still being that of
 * the call just made.
 */
#include "platform/posix/PosixRandomAccessFile.h"

#include "platform/posix/PosixCalls.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qvr {
namespace {

// Sole owner of an open descriptor. Copying is deleted because two owners would close the same
// number twice.
class PosixFile final : public RandomAccessFile {
public:
    explicit PosixFile(int fd) : fd_(fd) {}
    PosixFile(const PosixFile&) = delete;
    PosixFile& operator=(const PosixFile&) = delete;
    ~PosixFile() override { ::close(fd_); }

    // Loops because pread may return less than asked. The count falls short of the buffer only at
    // end of file: with 10 bytes in the file, offset 6 and a buffer of 8, the first pass reads 4,
    // the next reads 0, and the result is 4.
    std::optional<std::size_t> ReadAt(std::uint64_t offset,
                                      std::span<std::uint8_t> buffer) override {
        std::size_t done = 0;
        while (done < buffer.size()) {
            const ssize_t n = ::pread(fd_, buffer.data() + done, buffer.size() - done,
                                      static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                return std::nullopt;
            }
            if (n == 0) {
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        return done;
    }

    // Returns true only once all bytes are written. On failure an earlier pass may already have
    // changed part of the range.
    bool WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) override {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ActivePosixCalls().pwrite(
                fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            // Zero counts as failure too, since retrying without progress could loop forever.
            if (n <= 0) {
                return false;
            }
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

    std::optional<std::uint64_t> Size() override {
        struct stat info {};
        if (::fstat(fd_, &info) != 0) {
            return std::nullopt;
        }
        return static_cast<std::uint64_t>(info.st_size);
    }

    // fdatasync flushes the contents and the metadata needed to read them back, such as a changed
    // size, but may leave timestamps for later.
    bool Sync() override {
        int result = 0;
        do {
            result = ActivePosixCalls().fdatasync(fd_);
        } while (result != 0 && errno == EINTR);
        return result == 0;
    }

    bool Truncate(std::uint64_t size) override {
        int result = 0;
        do {
            result = ActivePosixCalls().ftruncate(fd_, static_cast<off_t>(size));
        } while (result != 0 && errno == EINTR);
        return result == 0;
    }

    // LOCK_NB makes a lock held elsewhere return false at once instead of waiting. The lock
    // belongs to the open file, so closing the descriptor in the destructor gives it up.
    bool TryLock() override { return ::flock(fd_, LOCK_EX | LOCK_NB) == 0; }

    std::optional<std::uint32_t> Permissions() override {
        struct stat info {};
        if (::fstat(fd_, &info) != 0) {
            return std::nullopt;
        }
        return static_cast<std::uint32_t>(info.st_mode & 0777);
    }

    bool SetPermissions(std::uint32_t mode) override {
        return ::fchmod(fd_, static_cast<mode_t>(mode & 0777)) == 0;
    }

private:
    int fd_;
};

// The folder part of a path for opening: "a/b" gives "a", "/b" gives "/", and a bare "b" gives
// ".".
std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

std::unique_ptr<RandomAccessFile> PosixRandomAccessFiles::OpenExisting(const std::string& path,
                                                                       FileAccess access) {
    const int fd =
        OpenRegularFile(path.c_str(), access == FileAccess::ReadWrite ? O_RDWR : O_RDONLY);
    if (fd < 0) {
        return nullptr;
    }
    struct stat info {};
    // A privileged process can open a file for writing although its mode has no write bit, so the
    // mode is checked as well and such a file is refused.
    if (::fstat(fd, &info) != 0 ||
        (access == FileAccess::ReadWrite && (info.st_mode & 0222) == 0)) {
        ::close(fd);
        // Set after close, which may itself change errno.
        errno = EACCES;
        return nullptr;
    }
    return std::make_unique<PosixFile>(fd);
}

std::unique_ptr<RandomAccessFile> PosixRandomAccessFiles::CreateExclusive(const std::string& path) {
    // O_EXCL refuses an existing name, a link included, so nothing planted is ever followed.
    const int fd = ActivePosixCalls().open(
        path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        return nullptr;
    }
    return std::make_unique<PosixFile>(fd);
}

std::unique_ptr<RandomAccessFile> PosixRandomAccessFiles::CreateTemporary(const std::string& path,
                                                                          std::string& created) {
    // Only a name that is already taken leads to another attempt; any other error would repeat, so
    // it ends the loop.
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::uint64_t value = 0;
        if (::getrandom(&value, sizeof value, 0) != static_cast<ssize_t>(sizeof value)) {
            return nullptr;
        }
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".tmp%d.%016llx", static_cast<int>(::getpid()),
                      static_cast<unsigned long long>(value));
        // The caller's string is set before the attempt, so after a failure it may hold a name
        // that was not created.
        created = path + suffix;
        if (auto file = CreateExclusive(created)) {
            return file;
        }
        // Reads the errno left by the open inside CreateExclusive, so no other call may come
        // between them.
        if (errno != EEXIST) {
            return nullptr;
        }
    }
    return nullptr;
}

bool PosixRandomAccessFiles::RenameNoReplace(const std::string& from, const std::string& to) {
    // A hard link never replaces an existing name; the old name goes once the new one stands.
    auto& calls = ActivePosixCalls();
    if (calls.link(from.c_str(), to.c_str()) == 0) {
        (void)::unlink(from.c_str());
        return true;
    }
    // A file system without hard links: rename, after making sure the name is still free.
    struct stat info {};
    // The order matters: errno still belongs to link in the first test, and to lstat in the last.
    // Only ENOENT shows that the name is free; any other lstat error refuses the rename.
    if ((errno == EPERM || errno == EOPNOTSUPP) && ::lstat(to.c_str(), &info) != 0 &&
        errno == ENOENT) {
        return calls.rename(from.c_str(), to.c_str()) == 0;
    }
    return false;
}

// A new or renamed entry is part of the folder's own data, so syncing the file alone need not make
// its name survive a crash.
bool PosixRandomAccessFiles::SyncFolderOf(const std::string& path) {
    const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

std::optional<std::string> PosixRandomAccessFiles::LinkTarget(const std::string& path) {
    std::string target(4096, '\0');
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    // A target that fills the buffer may have been cut short, so it is refused rather than
    // returned incomplete.
    if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) {
        return std::nullopt;
    }
    target.resize(static_cast<std::size_t>(n));
    return target;
}

bool PosixRandomAccessFiles::Exists(const std::string& path) {
    struct stat info {};
    // stat follows links, so a dangling link counts as absent here although CreateExclusive still
    // refuses its name.
    return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

bool PosixRandomAccessFiles::Remove(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

} // namespace qvr
