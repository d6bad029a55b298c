/*
 * Holds whole files as byte vectors in a public map that both the tests and the code under test
 * work on. Put, Text and Exists are shortcuts for tests, while the overrides report a missing file
 * as nullopt or false.
 */
#pragma once
// An in-memory file system for tests, with failures the test switches on.

#include "platform/FileSystem.h"

#include <map>
#include <string>

namespace qvr::test {

class MemoryFileSystem final : public FileSystem {
public:
    std::map<std::string, std::vector<std::uint8_t>> files;
    bool failReplace = false; // every ReplaceAtomically fails and changes nothing
    int replaceCount = 0;     // successful replaces so far

    void Put(const std::string& path, std::string_view text) {
        files[path] = std::vector<std::uint8_t>(text.begin(), text.end());
    }
    std::string Text(const std::string& path) const {
        const auto it = files.find(path);
        // Missing and empty files both read as an empty string.
        return it == files.end() ? std::string()
                                 : std::string(it->second.begin(), it->second.end());
    }
    bool Exists(const std::string& path) const { return files.count(path) != 0; }

    std::optional<std::uint64_t> FileSize(const std::string& path) const override {
        const auto it = files.find(path);
        if (it == files.end()) {
            return std::nullopt;
        }
        // An empty file gives 0, a missing one nullopt.
        return it->second.size();
    }
    bool ReadWhole(const std::string& path, std::uint64_t expectedSize,
                   std::vector<std::uint8_t>& bytes) const override {
        const auto it = files.find(path);
        // The size must match exactly: expecting 10 bytes of a 12-byte file fails. On failure the
        // caller's vector is left unchanged.
        if (it == files.end() || it->second.size() != expectedSize) {
            return false;
        }
        bytes = it->second;
        return true;
    }
    bool ReplaceAtomically(const std::string& path, std::span<const std::uint8_t> bytes) override {
        // Checked before anything is touched, so a failed replace keeps the old contents and the
        // count.
        if (failReplace || path.empty()) {
            return false;
        }
        files[path] = std::vector<std::uint8_t>(bytes.begin(), bytes.end());
        ++replaceCount;
        return true;
    }
    bool Remove(const std::string& path) override { return files.erase(path) != 0; }
    // The same 1 GiB for every path, however much is stored.
    std::optional<std::uint64_t> FreeSpace(const std::string&) const override { return 1ull << 30; }
};

} // namespace qvr::test
