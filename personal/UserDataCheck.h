#pragma once
// Inspecting and mending a personal data file outside the store: the walk behind
// `qvrdat list`, `check` and `repair`.
//
// Repair mends only what a crash can leave behind: a last record cut short (its header or its
// data), a header cut short while the file was being created, and earlier live duplicates of a
// key. Anything else is reported and left exactly as it is.

#include "personal/UserDataLayout.h"
#include "platform/RandomAccessFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qvr {

struct RecordInfo {
    std::uint64_t offset = 0;
    RecordHeader header;
    bool shadowed = false; // live, but a later record has the same key
};

struct FileCheck {
    bool readable = false; // the file could be opened and its size read
    std::uint64_t size = 0;
    HeaderCheck header = HeaderCheck::Sound;
    bool headerShort = false;
    ScanResult scan;
    std::vector<RecordInfo> records; // every sound record before any damage, in file order
    std::size_t duplicates = 0;      // shadowed live records

    bool Sound() const {
        return readable && !headerShort && header == HeaderCheck::Sound &&
               scan.damage == ScanDamage::None;
    }
    // The damage is of the kind a crash leaves, which repair mends by cutting the file at
    // scan.offset (or, for a short header, by completing it).
    bool tornTail = false;
};

// Reads only. The file must have the program's signature, version and key length.
FileCheck CheckUserDataFile(RandomAccessFile& file);

enum class RepairOutcome {
    AlreadySound, // nothing written, not even a backup
    Repaired,
    Refused, // damage repair does not mend; nothing written
    Locked,  // a running program holds the file; nothing written
    CannotOpen,
    Failed, // the backup or a mending write failed
};

struct RepairResult {
    RepairOutcome outcome = RepairOutcome::Failed;
    std::string backupPath;
    FileCheck before;
    std::uint64_t cutAt = 0; // new size after cutting a torn tail, 0 when not cut
    std::size_t freed = 0;   // duplicates freed
};

RepairResult RepairUserDataFile(RandomAccessFiles& files, const std::string& path);

} // namespace qvr
