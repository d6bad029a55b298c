#pragma once
// Inspecting and mending a personal data file outside the store: the walk behind
// `qvrdat list`, `check` and `repair`.
//
// Repair mends what a crash leaves behind (a last record cut short, a header cut short while
// the file was being created, earlier live duplicates of a key) and a last record whose
// allocated length runs past the end although its value is whole. Other damage inside the
// records is salvaged: after a synced backup, the file is rewritten with every record that can
// still be read, finding the records behind a damaged one by their marker and those hidden in
// a record's slack by a damaged allocated length, and what was dropped (bytes and keys) is
// listed. A file that is not a personal data file (a foreign header) is left as it is.

#include "personal/UserDataLayout.h"
#include "platform/RandomAccessFile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qvr {

struct RecordInfo {
    std::uint64_t offset = 0;
    RecordHeader header;
    bool shadowed = false; // live, but a later record has the same key
};

// A stretch of the file that salvage leaves out.
struct DroppedPart {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
    ScanDamage damage = ScanDamage::None; // why the record there could not be read
    std::string key; // the key the header there holds, when it reads as one of the program's
};

// The records salvage keeps (sound ones, in file order, free ones left out) and what it drops.
struct SalvagePlan {
    // False when the file could not be read whole (or is past the 4 GB a store can address):
    // nothing is known of what lies behind the damage, and repair refuses.
    bool possible = false;
    std::vector<RecordInfo> kept;
    std::vector<DroppedPart> dropped;
};

// A sound record whose value the program cannot use as what its key says it is.
struct UnusableRecord {
    std::uint64_t offset = 0;
    RecordHeader header;
    std::string problem;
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
    // The last record runs past the end of the file, but every byte of its value is there:
    // only its allocated length is wrong, and repair shrinks it to the bytes present.
    bool lastValueWhole = false;
    std::uint64_t bytesPresent = 0; // data bytes behind the last record's header
    // Damage that is not a torn tail: what repair would keep and drop.
    SalvagePlan salvage;
    // Live records of the program's kinds that the program cannot read.
    std::vector<UnusableRecord> unusable;
    // What the program reads differently from what is stored, though it reads the record: a
    // note slot it takes for no note, a table count it recounts, a note text no used slot
    // shows. The program opens such a file; these do not make it unsound.
    std::vector<UnusableRecord> readAsNoNote;
};

// Reads only. The file must have the program's signature, version and key length.
FileCheck CheckUserDataFile(RandomAccessFile& file);

// The used bytes of a sound record's value; nothing when they cannot be read.
std::optional<std::vector<std::uint8_t>> ReadRecordValue(RandomAccessFile& file,
                                                         const RecordInfo& record);

// True when a running program holds the file (its lock is taken for an instant to find out).
bool HeldByProgram(RandomAccessFiles& files, const std::string& path);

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
    bool shrunk = false;     // the last record's allocated length was shrunk
    bool salvaged = false;   // the file was rewritten from the records salvage kept
};

RepairResult RepairUserDataFile(RandomAccessFiles& files, const std::string& path);

} // namespace qvr
