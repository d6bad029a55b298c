#pragma once
// Listing and creating folders, for the tools that read a book's source tree and write a book.

#include <optional>
#include <string>
#include <vector>

namespace qvr {

class Folders {
public:
    virtual ~Folders() = default;

    // Names (not paths) of the regular files directly inside the folder, sorted by byte value so
    // that every run sees the same order; nothing when the folder cannot be read.
    virtual std::optional<std::vector<std::string>> ListFiles(const std::string& folder) const = 0;

    // Creates the folder and any missing parents; true when it exists afterwards.
    virtual bool Create(const std::string& folder) = 0;
};

} // namespace qvr
