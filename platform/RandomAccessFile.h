#pragma once
// A file read and written at explicit offsets, for stores that change a file in place.
//
// Every call is positional: there is no shared file position, so a failed call never leaves a
// cursor somewhere unexpected. A write either writes all its bytes or reports failure; after a
// failure an unknown prefix of the bytes may have reached the file.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace qvr {

class RandomAccessFile {
public:
    virtual ~RandomAccessFile() = default;

    // Reads up to buffer.size() bytes at offset; the number read is smaller only at the end of
    // the file. Nothing on an error.
    virtual std::optional<std::size_t> ReadAt(std::uint64_t offset,
                                              std::span<std::uint8_t> buffer) = 0;

    // Writes all of bytes at offset, growing the file when offset + size passes its end.
    virtual bool WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) = 0;

    virtual std::optional<std::uint64_t> Size() = 0;

    // Waits until the data written so far (and the size) is on the disk.
    virtual bool Sync() = 0;

    // Cuts the file to size bytes (or extends it with zero bytes).
    virtual bool Truncate(std::uint64_t size) = 0;

    // Takes an advisory, exclusive lock on the whole file without waiting; false when another
    // open file holds it. The lock ends when this object is destroyed.
    virtual bool TryLock() = 0;

    // The permission bits (owner, group, others); nothing when the file system has none.
    virtual std::optional<std::uint32_t> Permissions() { return std::nullopt; }
    virtual bool SetPermissions(std::uint32_t mode) {
        (void)mode;
        return true;
    }
};

enum class FileAccess { ReadOnly, ReadWrite };

// Opens and creates random-access files; tests inject one that fails on purpose.
class RandomAccessFiles {
public:
    virtual ~RandomAccessFiles() = default;

    // An existing file; nothing when it does not exist or cannot be opened. A file whose mode
    // grants write to no one is not opened for writing, whoever the process runs as.
    virtual std::unique_ptr<RandomAccessFile> OpenExisting(const std::string& path,
                                                           FileAccess access) = 0;

    // A new, empty file opened for reading and writing, readable and writable by its owner
    // only; nothing when a file or link of that name exists already (it is never truncated or
    // followed) or it cannot be made.
    virtual std::unique_ptr<RandomAccessFile> CreateExclusive(const std::string& path) = 0;

    // A new file beside path, created as CreateExclusive does, under a name that starts with
    // path and cannot be guessed; created receives the name.
    virtual std::unique_ptr<RandomAccessFile> CreateTemporary(const std::string& path,
                                                              std::string& created) = 0;

    // Gives the file `from` the name `to` in one step; fails, changing nothing, when `to`
    // exists already.
    virtual bool RenameNoReplace(const std::string& from, const std::string& to) = 0;

    // Makes the folder entry of a file just created or removed reach the disk.
    virtual bool SyncFolderOf(const std::string& path) = 0;

    virtual bool Exists(const std::string& path) = 0;

    // Where path points when it is a symbolic link; nothing for anything else.
    virtual std::optional<std::string> LinkTarget(const std::string& path) {
        (void)path;
        return std::nullopt;
    }
    virtual bool Remove(const std::string& path) = 0;
};

} // namespace qvr
