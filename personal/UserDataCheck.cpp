#include "personal/UserDataCheck.h"

#include "personal/RecordKinds.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace qvr {
namespace {

constexpr std::uint8_t kMarkerBytes[4] = {0xCD, 0xAB, 0x34, 0x12};

FileHeaderBytes ProgramHeader() {
    return BuildFileHeader(kUserDataSignature, kUserDataVersion, kUserDataKeyLength);
}

// Bytes [from, size) of the file; empty when they cannot be read.
std::vector<std::uint8_t> ReadTail(RandomAccessFile& file, std::uint64_t from, std::uint64_t size) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size - from));
    const auto n = file.ReadAt(from, bytes);
    if (!n || *n != bytes.size()) {
        return {};
    }
    return bytes;
}

bool HoldsMarker(std::span<const std::uint8_t> bytes) {
    return std::search(bytes.begin(), bytes.end(), std::begin(kMarkerBytes),
                       std::end(kMarkerBytes)) != bytes.end();
}

// A torn append leaves a prefix of one record: a header prefix starting with the marker, or a
// whole header whose data stops early. A marker inside the data that follows would mean more
// records behind a damaged length, which is not a torn tail.
bool IsTornTail(RandomAccessFile& file, const ScanResult& scan, std::uint64_t size) {
    const std::size_t headerSize = RecordHeaderSize(kUserDataKeyLength);
    if (scan.damage == ScanDamage::TornHeader) {
        const auto tail = ReadTail(file, scan.offset, size);
        const std::size_t n = std::min<std::size_t>(tail.size(), 4);
        return !tail.empty() && std::equal(tail.begin(), tail.begin() + static_cast<long>(n),
                                           std::begin(kMarkerBytes));
    }
    if (scan.damage == ScanDamage::PastEnd) {
        const auto tail = ReadTail(file, scan.offset + headerSize, size);
        return size == scan.offset + headerSize || (!tail.empty() && !HoldsMarker(tail));
    }
    return false;
}

void MarkDuplicates(FileCheck& check) {
    std::map<StoreKey, std::size_t> latest; // key -> index of its latest live record
    for (std::size_t i = 0; i < check.records.size(); ++i) {
        auto& record = check.records[i];
        if (record.header.used == 0) {
            continue;
        }
        const auto [it, inserted] = latest.try_emplace(record.header.key, i);
        if (!inserted) {
            check.records[it->second].shadowed = true;
            ++check.duplicates;
            it->second = i;
        }
    }
}

} // namespace

FileCheck CheckUserDataFile(RandomAccessFile& file) {
    FileCheck check;
    const auto size = file.Size();
    if (!size) {
        return check;
    }
    check.readable = true;
    check.size = *size;
    FileHeaderBytes header{};
    const auto n = file.ReadAt(0, header);
    if (!n) {
        check.readable = false;
        return check;
    }
    if (*n < header.size()) {
        check.headerShort = true;
        const FileHeaderBytes expected = ProgramHeader();
        check.tornTail =
            std::equal(header.begin(), header.begin() + static_cast<long>(*n), expected.begin());
        return check;
    }
    check.header =
        CheckFileHeader(header, kUserDataSignature, kUserDataVersion, kUserDataKeyLength);
    if (check.header != HeaderCheck::Sound) {
        return check;
    }
    check.scan = ScanRecords(file, *size, kUserDataKeyLength,
                             [&](std::uint64_t offset, const RecordHeader& record) {
                                 check.records.push_back({offset, record, false});
                                 return true;
                             });
    check.tornTail = IsTornTail(file, check.scan, *size);
    MarkDuplicates(check);
    return check;
}

namespace {

bool CopyWhole(RandomAccessFile& from, RandomAccessFile& to, std::uint64_t size) {
    std::vector<std::uint8_t> block(1 << 16);
    for (std::uint64_t offset = 0; offset < size;) {
        const auto n = from.ReadAt(offset, block);
        if (!n || *n == 0 || !to.WriteAt(offset, std::span(block).first(*n))) {
            return false;
        }
        offset += *n;
    }
    return to.Sync();
}

// A copy beside the file under the first free name USER.DAT.bak, USER.DAT.bak2, …, with the
// original's permissions. It is written and synced under a temporary name first, so a backup
// name never holds a partial copy.
std::string WriteBackup(RandomAccessFiles& files, RandomAccessFile& file, const std::string& path,
                        std::uint64_t size) {
    std::string temporary;
    auto copy = files.CreateTemporary(path, temporary);
    if (!copy) {
        return {};
    }
    const auto mode = file.Permissions();
    bool written = CopyWhole(file, *copy, size) && (!mode || copy->SetPermissions(*mode));
    copy.reset();
    for (int attempt = 1; written && attempt < 1000; ++attempt) {
        const std::string name = path + ".bak" + (attempt == 1 ? "" : std::to_string(attempt));
        if (files.Exists(name)) {
            continue;
        }
        if (!files.RenameNoReplace(temporary, name)) {
            break;
        }
        if (!files.SyncFolderOf(name)) {
            files.Remove(name);
            return {};
        }
        return name;
    }
    files.Remove(temporary);
    return {};
}

} // namespace

RepairResult RepairUserDataFile(RandomAccessFiles& files, const std::string& path) {
    RepairResult result;
    auto file = files.OpenExisting(path, FileAccess::ReadWrite);
    if (!file) {
        result.outcome = RepairOutcome::CannotOpen;
        return result;
    }
    if (!file->TryLock()) {
        result.outcome = RepairOutcome::Locked;
        return result;
    }
    result.before = CheckUserDataFile(*file);
    const FileCheck& check = result.before;
    if (!check.readable) {
        result.outcome = RepairOutcome::CannotOpen;
        return result;
    }
    if (check.Sound() && check.duplicates == 0) {
        result.outcome = RepairOutcome::AlreadySound;
        return result;
    }
    if (!check.Sound() && !check.tornTail) {
        result.outcome = RepairOutcome::Refused;
        return result;
    }
    result.backupPath = WriteBackup(files, *file, path, check.size);
    if (result.backupPath.empty()) {
        result.outcome = RepairOutcome::Failed;
        return result;
    }
    bool mended = true;
    if (check.headerShort) {
        const FileHeaderBytes header = ProgramHeader();
        mended = file->WriteAt(0, header) && file->Sync();
    } else if (!check.Sound()) {
        mended = file->Truncate(check.scan.offset) && file->Sync();
        result.cutAt = check.scan.offset;
    }
    const std::uint8_t zero[2] = {0, 0};
    for (const auto& record : check.records) {
        if (mended && record.shadowed) {
            mended = file->WriteAt(record.offset + kUsedLengthOffset, zero) && file->Sync();
            result.freed += mended ? 1 : 0;
        }
    }
    result.outcome = mended ? RepairOutcome::Repaired : RepairOutcome::Failed;
    return result;
}

} // namespace qvr
