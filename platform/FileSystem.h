#pragma once
// Whole-file access for the book files and the settings file.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qvr {

// A file's bytes mapped read-only into memory; unmapped when the object goes.
class MappedFile {
public:
    virtual ~MappedFile() = default;
    virtual std::span<const std::uint8_t> Bytes() const = 0;
    // Whether the file was written over in place since it was mapped (its size or the time
    // of its last write differ), so that its bytes may be a mix of two files. A file replaced
    // by rename is not a change: the old one stays mapped.
    virtual bool ChangedSinceMapped() const { return false; }
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Size of the file at path from its directory entry; nothing when it does not exist or is
    // not a regular file.
    virtual std::optional<std::uint64_t> FileSize(const std::string& path) const = 0;

    // Reads the whole file into bytes. Fails unless exactly expectedSize bytes were read, so a
    // file that changed since its size was taken is refused rather than half-read.
    virtual bool ReadWhole(const std::string& path, std::uint64_t expectedSize,
                           std::vector<std::uint8_t>& bytes) const = 0;

    // The same into memory the caller gives, exactly the file's expected size, so that a large
    // image need not be zero-filled before it is read over. On failure the buffer's contents
    // are unspecified.
    virtual bool ReadWholeInto(const std::string& path, std::span<std::uint8_t> buffer) const {
        std::vector<std::uint8_t> bytes;
        if (!ReadWhole(path, buffer.size(), bytes) || bytes.size() != buffer.size()) {
            return false;
        }
        std::copy(bytes.begin(), bytes.end(), buffer.begin());
        return true;
    }

    // Maps the whole file read-only, refused unless it holds exactly expectedSize bytes.
    // Nothing when the file system cannot map it; callers then read it whole instead. A mapped
    // file shows what is written over it in place (ChangedSinceMapped tells); a file cut short
    // under the mapping reads as zero bytes past its new end once the program has installed
    // the book fault handler (platform/posix/BookFaultGuard.h), and ends the process without.
    virtual std::unique_ptr<MappedFile> MapReadOnly(const std::string& path,
                                                    std::uint64_t expectedSize) const {
        (void)path;
        (void)expectedSize;
        return nullptr;
    }

    // Replaces the file's contents so that a reader sees either the old file or the new one,
    // never a mix: a temporary file beside it is written, flushed to disk and renamed over the
    // target. A symbolic link is written through to its target, but only one no other account
    // could have made or replaced; a write meeting any other link changes nothing. A file that
    // is not a regular
    // file, or that its owner made read-only, is not replaced. False when any step failed or
    // the file was not replaced; the old file is then left as it was.
    virtual bool ReplaceAtomically(const std::string& path,
                                   std::span<const std::uint8_t> bytes) = 0;

    virtual bool Remove(const std::string& path) = 0;

    // Free bytes on the file system holding path (a file or a folder).
    virtual std::optional<std::uint64_t> FreeSpace(const std::string& path) const = 0;
};

} // namespace qvr
