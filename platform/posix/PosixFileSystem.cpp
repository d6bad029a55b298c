#include "platform/posix/PosixFileSystem.h"

#include "platform/posix/BookFaultGuard.h"
#include "platform/posix/FileDescriptor.h"
#include "platform/posix/LinkWalk.h"
#include "platform/posix/PosixCalls.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <string_view>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utility>

namespace qvr {
namespace {

// The process number of a temporary's name suffix (decimal digits only); nothing otherwise.
std::optional<pid_t> PidOf(std::string_view digits) {
    if (digits.empty() || digits.size() > 10) {
        return std::nullopt;
    }
    long long value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    if (value <= 0 || value > INT_MAX) {
        return std::nullopt;
    }
    return static_cast<pid_t>(value);
}

bool ProcessIsGone(pid_t pid) {
    // EPERM means it exists under another user; only "no such process" lets a file go.
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ActivePosixCalls().write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A file is writable when its mode grants write to someone and the process may write it; the
// mode is asked too because the superuser may write even a file its owner made read-only.
bool IsWritable(int folder, const std::string& name, const struct stat& info) {
    return (info.st_mode & 0222) != 0 && ::faccessat(folder, name.c_str(), W_OK, 0) == 0;
}

std::string RandomSuffix() {
    std::uint64_t value = 0;
    if (::getrandom(&value, sizeof value, 0) != static_cast<ssize_t>(sizeof value)) {
        // No entropy source: the exclusive create still refuses whatever is planted.
        value = static_cast<std::uint64_t>(
                    std::chrono::steady_clock::now().time_since_epoch().count()) *
                0x9E3779B97F4A7C15ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// Creates "<name>.tmp<pid>.<random>" in folder exclusively, never through a link, and names it
// in created; -1 when no fresh name could be made.
int CreateTemporary(int folder, const std::string& name, std::string& created) {
    const std::string stem = name + ".tmp" + std::to_string(::getpid()) + ".";
    for (int attempt = 0; attempt < 16; ++attempt) {
        created = stem + RandomSuffix();
        const int fd = ActivePosixCalls().openat(
            folder, created.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

// What tells a file rewritten in place from the one that was mapped: its size and the time of
// its last write. A file replaced by rename keeps the old one open, so it never shows a change.
struct FileStamp {
    off_t size = 0;
    struct timespec modified {};
    bool operator==(const FileStamp& other) const {
        return size == other.size && modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec;
    }
};

FileStamp StampOf(const struct stat& info) {
    return FileStamp{info.st_size, info.st_mtim};
}

class PosixMappedFile final : public MappedFile {
public:
    // Keeps fd open, so that the file can be asked about later.
    PosixMappedFile(void* address, std::size_t size, FileDescriptor fd, FileStamp stamp)
        : address_(address), size_(size), fd_(std::move(fd)), stamp_(stamp) {
        if (address_ != nullptr) {
            (void)GuardMapping(address_, size_);
        }
    }
    PosixMappedFile(const PosixMappedFile&) = delete;
    PosixMappedFile& operator=(const PosixMappedFile&) = delete;
    ~PosixMappedFile() override {
        if (address_ != nullptr) {
            UnguardMapping(address_);
            ::munmap(address_, size_);
        }
    }
    std::span<const std::uint8_t> Bytes() const override {
        return {static_cast<const std::uint8_t*>(address_), size_};
    }
    bool ChangedSinceMapped() const override {
        struct stat info {};
        return ::fstat(fd_.Get(), &info) != 0 || !(StampOf(info) == stamp_);
    }

private:
    void* address_; // null for an empty file, which cannot be mapped
    std::size_t size_;
    FileDescriptor fd_;
    FileStamp stamp_; // the file as it was mapped
};

} // namespace

std::unique_ptr<MappedFile> PosixFileSystem::MapReadOnly(const std::string& path,
                                                         std::uint64_t expectedSize) const {
    FileDescriptor fd(OpenRegularFile(path.c_str(), O_RDONLY));
    struct stat info {};
    if (!fd.Valid() || ::fstat(fd.Get(), &info) != 0 ||
        static_cast<std::uint64_t>(info.st_size) != expectedSize) {
        return nullptr;
    }
    void* address = nullptr;
    const auto size = static_cast<std::size_t>(expectedSize);
    if (size != 0) {
        // Not populated: a search that stops early in each record reads only part of the
        // book, and even one that reads every page measured 3 % slower with the mapping
        // populated up front (MAP_POPULATE or MADV_POPULATE_READ) than with the kernel's
        // fault-around, 17 % slower for a common word.
        address = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd.Get(), 0);
        if (address == MAP_FAILED) {
            return nullptr;
        }
    }
    return std::make_unique<PosixMappedFile>(address, size, std::move(fd), StampOf(info));
}

std::optional<std::uint64_t> PosixFileSystem::FileSize(const std::string& path) const {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(info.st_size);
}

bool PosixFileSystem::ReadWhole(const std::string& path, std::uint64_t expectedSize,
                                std::vector<std::uint8_t>& bytes) const {
    std::vector<std::uint8_t> image;
    try {
        image.resize(static_cast<std::size_t>(expectedSize));
    } catch (...) {
        return false;
    }
    if (!ReadWholeInto(path, image)) {
        return false;
    }
    bytes = std::move(image);
    return true;
}

bool PosixFileSystem::ReadWholeInto(const std::string& path, std::span<std::uint8_t> buffer) const {
    FileDescriptor fd(OpenRegularFile(path.c_str(), O_RDONLY));
    if (!fd.Valid()) {
        return false;
    }
    std::size_t done = 0;
    while (done < buffer.size()) {
        const ssize_t n = ::read(fd.Get(), buffer.data() + done, buffer.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    // One more byte would mean the file grew since its size was taken.
    std::uint8_t extra = 0;
    ssize_t n = 0;
    do {
        n = ::read(fd.Get(), &extra, 1);
    } while (n < 0 && errno == EINTR);
    return n == 0;
}

bool PosixFileSystem::ReplaceAtomically(const std::string& path,
                                        std::span<const std::uint8_t> bytes) {
    // A link is written through (its target is replaced, so the link keeps pointing at the new
    // contents) only when no other account could have planted it.
    LinkWalk walk = WalkToWritableName(path);
    if (walk.outcome == LinkWalkOutcome::UntrustedLink) {
        if (untrustedLink_) {
            untrustedLink_(path);
        }
        return false;
    }
    if (walk.outcome != LinkWalkOutcome::Found) {
        return false;
    }
    const int folder = walk.folder.Get();
    const std::string& name = walk.name;
    mode_t mode = newFileMode_;
    struct stat old {};
    if (::fstatat(folder, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0) {
        // Only a regular file is ever replaced, and never one its owner made read-only.
        if (!S_ISREG(old.st_mode) || !IsWritable(folder, name, old)) {
            return false;
        }
        mode = old.st_mode & 0777;
    } else if (errno != ENOENT) {
        return false;
    }
    mode &= ~static_cast<mode_t>(022); // group and others never gain write access here
    // A handle that can be read and synced, on the very folder the walk checked.
    FileDescriptor listing(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    RemoveStaleTemporariesOnce(path, listing.Get(), name);
    auto& calls = ActivePosixCalls();
    std::string temporary;
    FileDescriptor fd(CreateTemporary(folder, name, temporary));
    if (!fd.Valid()) {
        return false;
    }
    if (::fchmod(fd.Get(), mode) != 0 || !WriteAll(fd.Get(), bytes) || calls.fsync(fd.Get()) != 0 ||
        !fd.Close()) {
        ::unlinkat(folder, temporary.c_str(), 0);
        return false;
    }
    if (calls.renameat(folder, temporary.c_str(), folder, name.c_str()) != 0) {
        ::unlinkat(folder, temporary.c_str(), 0);
        return false;
    }
    // The rename itself reaches the disk only with its folder.
    if (listing.Valid()) {
        (void)calls.fsync(listing.Get());
    }
    return true;
}

void PosixFileSystem::RemoveStaleTemporariesOnce(const std::string& path, int folder,
                                                 const std::string& name) {
    if (folder < 0) {
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(sweptMutex_);
        if (!swept_.insert(path).second) {
            return;
        }
    }
    const int listed = ::dup(folder); // closedir closes what fdopendir was given
    const std::unique_ptr<DIR, int (*)(DIR*)> entries(listed >= 0 ? ::fdopendir(listed) : nullptr,
                                                      ::closedir);
    if (!entries) {
        if (listed >= 0) {
            ::close(listed);
        }
        return;
    }
    const std::string prefix = name + ".tmp";
    const pid_t self = ::getpid();
    while (const dirent* entry = ::readdir(entries.get())) {
        const std::string_view entryName(entry->d_name);
        if (!entryName.starts_with(prefix)) {
            continue;
        }
        // "<file>.tmp<pid>.<random>", or "<file>.tmp<pid>" as older writers named it.
        std::string_view suffix = entryName.substr(prefix.size());
        suffix = suffix.substr(0, suffix.find('.'));
        const auto pid = PidOf(suffix);
        if (pid && *pid != self && ProcessIsGone(*pid)) {
            (void)::unlinkat(folder, entry->d_name, 0);
        }
    }
}

bool PosixFileSystem::Remove(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

std::optional<std::uint64_t> PosixFileSystem::FreeSpace(const std::string& path) const {
    struct statvfs info {};
    if (::statvfs(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
}

} // namespace qvr
