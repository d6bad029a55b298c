#pragma once
// A record file set of one fixed-size file, made from an image put into an in-memory file
// system: the chapter tree or a list filter as the list windows read them.

#include "content/RecordFileSet.h"
#include "tests/support/MemoryFileSystem.h"

#include <memory>
#include <string>
#include <vector>

namespace qvr::test {

// Nothing when the set cannot be made or the file not added.
inline std::unique_ptr<CRecordFileSet>
MakeRecordFileSet(MemoryFileSystem& files, const SystemInfo& system, const std::string& path,
                  const std::vector<std::uint8_t>& image, std::uint16_t recordSize) {
    files.files[path] = image;
    auto set = CRecordFileSet::Create(files, system);
    if (!set || !set->AddFile(path, recordSize)) {
        return nullptr;
    }
    return set;
}

} // namespace qvr::test
