#include "personal/UserDataCheck.h"

#include "personal/RecordKinds.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <new>

namespace qvr {
namespace {

// The marker as it lies in the file, for searching raw bytes; decoded headers are compared with
// kRecordMarker instead.
constexpr std::uint8_t kMarkerBytes[4] = {0xCD, 0xAB, 0x34, 0x12};

FileHeaderBytes ProgramHeader() {
    return BuildFileHeader(kUserDataSignature, kUserDataVersion, kUserDataKeyLength);
}

// Bytes [from, size) of the file; empty when they cannot be read.
std::vector<std::uint8_t> ReadTail(RandomAccessFile& file, std::uint64_t from, std::uint64_t size) {
    // from must not exceed size, or the unsigned difference wraps. An empty result also comes from
    // from == size, so a caller that must tell this from a failed read has to compare the two
    // itself.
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
        // With fewer than four bytes left, only those present are compared: a two-byte tail needs
        // to match just the first two marker bytes.
        const std::size_t n = std::min<std::size_t>(tail.size(), 4);
        return !tail.empty() && std::equal(tail.begin(), tail.begin() + static_cast<long>(n),
                                           std::begin(kMarkerBytes));
    }
    if (scan.damage == ScanDamage::PastEnd) {
        const auto tail = ReadTail(file, scan.offset + headerSize, size);
        // A file that ends right behind the header has no data to search, and ReadTail would
        // return the same empty result as for a failed read, so this case is tested first.
        return size == scan.offset + headerSize || (!tail.empty() && !HoldsMarker(tail));
    }
    return false;
}

// One pass in file order, with the map holding the latest live copy seen so far. If a key is live
// at indexes 0, 3 and 5, then 0 and 3 become shadowed and duplicates grows by 2. Free records
// (used length 0) take no part, so a freed later copy does not hide an earlier live one.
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

// A record header at offset that the walk could go on from.
bool SoundHeaderAt(std::span<const std::uint8_t> image, std::uint64_t offset,
                   RecordHeader& header) {
    const std::size_t headerSize = RecordHeaderSize(kUserDataKeyLength);
    // Must come before the subspan, which needs the whole header to lie inside the image.
    if (offset + headerSize > image.size()) {
        return false;
    }
    // header is filled in even when the result is false, so callers may use it only after true.
    header = DecodeRecordHeader(image.subspan(static_cast<std::size_t>(offset), headerSize),
                                kUserDataKeyLength);
    return header.marker == kRecordMarker && header.used <= header.allocated &&
           offset + headerSize + header.allocated <= image.size();
}

bool MarkerAt(std::span<const std::uint8_t> image, std::uint64_t offset) {
    return offset + 4 <= image.size() &&
           std::equal(std::begin(kMarkerBytes), std::end(kMarkerBytes),
                      image.begin() + static_cast<std::ptrdiff_t>(offset));
}

// The first offset from from on where a sound record header starts; the image's size when none.
std::uint64_t NextSoundHeader(std::span<const std::uint8_t> image, std::uint64_t from) {
    RecordHeader header;
    for (std::uint64_t next = from; next < image.size(); ++next) {
        if (MarkerAt(image, next) && SoundHeaderAt(image, next, header)) {
            return next;
        }
    }
    return image.size();
}

// The bytes [offset, next) dropped: why the record at offset cannot be read, and the key its
// header holds when that still reads as one of the program's keys.
DroppedPart DescribeDamage(std::span<const std::uint8_t> image, std::uint64_t offset,
                           std::uint64_t next) {
    const std::size_t headerSize = RecordHeaderSize(kUserDataKeyLength);
    DroppedPart part{offset, next - offset, ScanDamage::TornHeader, {}};
    if (image.size() - offset < headerSize) {
        return part;
    }
    const RecordHeader partial = DecodeRecordHeader(
        image.subspan(static_cast<std::size_t>(offset), headerSize), kUserDataKeyLength);
    part.damage = ScanDamage::BadMarker;
    if (partial.marker == kRecordMarker) {
        part.damage =
            partial.used > partial.allocated ? ScanDamage::ImpossibleLength : ScanDamage::PastEnd;
    }
    const std::span<const std::uint8_t> key(partial.key.data(), kUserDataKeyLength);
    if (ParseUserDataKey(key)) {
        part.key = KeyText(key);
    }
    return part;
}

// Makes the dropped part that starts at from start at to instead, when it reaches that far;
// false when no dropped part starts at from or it ends before to.
bool TakeFromDroppedPart(std::span<const std::uint8_t> image, std::vector<DroppedPart>& dropped,
                         std::uint64_t from, std::uint64_t to) {
    const auto part = std::find_if(dropped.begin(), dropped.end(),
                                   [from](const DroppedPart& p) { return p.offset == from; });
    if (part == dropped.end() || part->offset + part->length < to) {
        return false;
    }
    const std::uint64_t end = part->offset + part->length;
    if (end == to) {
        dropped.erase(part);
    } else {
        *part = DescribeDamage(image, to, end);
    }
    return true;
}

// A flipped bit that makes a record's allocated length too large hides the records behind it in
// its slack (the bytes between its used and its allocated length), and the walk goes on from
// inside a later one. So the slack of every record walked, free or live, is searched for sound
// records that end inside it; one that runs on past the slack's end is kept when the walk
// dropped the bytes it covers there. Records found are searched in turn.
void RecoverRecordsInSlack(std::span<const std::uint8_t> image, std::vector<RecordInfo> walked,
                           SalvagePlan& plan) {
    const std::size_t headerSize = RecordHeaderSize(kUserDataKeyLength);
    for (std::size_t i = 0; i < walked.size(); ++i) {
        const RecordInfo outer = walked[i]; // a copy: walked grows below
        const std::uint64_t dataStart = outer.offset + headerSize;
        const std::uint64_t slackEnd = dataStart + outer.header.allocated;
        std::uint64_t at = dataStart + outer.header.used;
        while (at < slackEnd) {
            RecordHeader header;
            if (!MarkerAt(image, at) || !SoundHeaderAt(image, at, header)) {
                ++at;
                continue;
            }
            const std::uint64_t end = at + headerSize + header.allocated;
            if (end > slackEnd && !TakeFromDroppedPart(image, plan.dropped, slackEnd, end)) {
                ++at;
                continue;
            }
            walked.push_back({at, header, false});
            if (header.used != 0) {
                plan.kept.push_back({at, header, false});
            }
            at = end;
        }
    }
    std::sort(plan.kept.begin(), plan.kept.end(),
              [](const RecordInfo& a, const RecordInfo& b) { return a.offset < b.offset; });
}

// Walks past damage: from the damaged record on, the bytes up to the next marker that starts
// a sound record header are dropped, and the walk goes on from there. Then the records hidden
// in slack are found.
SalvagePlan PlanSalvage(RandomAccessFile& file, const FileCheck& check) {
    SalvagePlan plan;
    std::vector<RecordInfo> walked = check.records;
    for (const auto& record : check.records) {
        if (record.header.used != 0) {
            plan.kept.push_back(record);
        }
    }
    std::vector<std::uint8_t> image;
    try {
        image = ReadTail(file, 0, check.size);
    } catch (const std::bad_alloc&) {
        image.clear();
    }
    if (image.size() != check.size || check.scan.damage == ScanDamage::TooLarge ||
        check.scan.damage == ScanDamage::ReadFailed) {
        return plan;
    }
    const std::size_t headerSize = RecordHeaderSize(kUserDataKeyLength);
    std::uint64_t offset = check.scan.offset;
    ScanDamage damage = check.scan.damage; // what the scan found where it stopped
    while (offset < image.size()) {
        RecordHeader header;
        if (damage == ScanDamage::None && SoundHeaderAt(image, offset, header)) {
            walked.push_back({offset, header, false});
            if (header.used != 0) {
                plan.kept.push_back({offset, header, false});
            }
            offset += headerSize + header.allocated;
            continue;
        }
        const std::uint64_t next = NextSoundHeader(image, offset + 1);
        DroppedPart part = DescribeDamage(image, offset, next);
        if (damage != ScanDamage::None) {
            part.damage = damage;
        }
        plan.dropped.push_back(std::move(part));
        damage = ScanDamage::None;
        offset = next;
    }
    RecoverRecordsInSlack(image, std::move(walked), plan);
    plan.possible = true;
    FileCheck resolved;
    resolved.records = plan.kept;
    MarkDuplicates(resolved);
    plan.kept = std::move(resolved.records);
    return plan;
}

// Serves only the message text; a value too short to hold a count is reported as 0.
std::uint32_t CountOf(std::span<const std::uint8_t> value) {
    return value.size() >= 4 ? GetU32(value.first(4)) : 0;
}

// What the program would make of a live record of one of its own kinds.
std::optional<std::string> UnusableBecause(std::span<const std::uint8_t> key,
                                           std::span<const std::uint8_t> value) {
    const auto parsed = ParseUserDataKey(key);
    // Only the table kinds have a form that is tested here; note texts and foreign keys pass
    // without a finding.
    if (!parsed || parsed->kind != kTableKind) {
        return std::nullopt;
    }
    if (parsed->sub == kAnchorTableSub && !DecodeAnchorTable(value)) {
        return "a note anchor table of " + std::to_string(value.size()) +
               " bytes, not 800: the program cannot read this topic's notes";
    }
    if (parsed->sub == kHighlightTableSub && !ParseRanges(value)) {
        return "a highlight table of " + std::to_string(value.size()) + " bytes whose count says " +
               std::to_string(CountOf(value)) +
               " ranges: the program cannot read this topic's highlights";
    }
    return std::nullopt;
}

void FindUnusable(RandomAccessFile& file, FileCheck& check) {
    for (const auto& record : check.records) {
        // Free and shadowed records are skipped because their contents no longer count. This needs
        // MarkDuplicates to have run.
        if (record.header.used == 0 || record.shadowed) {
            continue;
        }
        const std::span<const std::uint8_t> key(record.header.key.data(), kUserDataKeyLength);
        const auto value = ReadRecordValue(file, record);
        if (!value) {
            check.unusable.push_back({record.offset, record.header, "its value cannot be read"});
        } else if (auto problem = UnusableBecause(key, *value)) {
            check.unusable.push_back({record.offset, record.header, std::move(*problem)});
        }
    }
}

// A free slot as the program writes it.
bool FreeAsWritten(const AnchorTableFields& stored, int k) {
    const auto i = static_cast<std::size_t>(k);
    return stored.number[i] == -1 && stored.anchor[i] == -1;
}

void NoteTableSlots(const RecordInfo& record, const AnchorTableFields& stored, FileCheck& check,
                    std::vector<int>& used) {
    // Slots are numbered from 1, and the same number indexes the stored arrays. The used slots
    // collected here are later matched against the sub-numbers of the note texts.
    for (int k = 1; k <= kMaxNotes; ++k) {
        const auto i = static_cast<std::size_t>(k);
        if (stored.Used(k)) {
            used.push_back(k);
        } else if (!FreeAsWritten(stored, k)) {
            check.readAsNoNote.push_back({record.offset, record.header,
                                          "note slot " + std::to_string(k) + " holds number " +
                                              std::to_string(stored.number[i]) + " and anchor " +
                                              std::to_string(stored.anchor[i]) +
                                              ": the program reads it as no note"});
        }
    }
    // Compared with the slots found rather than trusted: a stored count of 3 with two used slots
    // is reported, and used still holds just those two.
    if (stored.count != static_cast<std::int32_t>(used.size())) {
        check.readAsNoNote.push_back({record.offset, record.header,
                                      "its count says " + std::to_string(stored.count) +
                                          "; the program counts " + std::to_string(used.size()) +
                                          " used slot(s) and writes that count back"});
    }
}

// Slots and note texts as the program reads them, by the one rule of which slot is used.
void FindSlotsReadAsNoNote(RandomAccessFile& file, FileCheck& check) {
    // Two passes are needed because a note text may stand before its topic's table in the file.
    // The pointers in texts point into check.records, so that vector must not grow or be reordered
    // until the second pass ends.
    std::map<std::uint32_t, std::vector<int>> usedByRecord;
    std::vector<std::pair<const RecordInfo*, ParsedKey>> texts;
    for (const auto& record : check.records) {
        if (record.header.used == 0 || record.shadowed) {
            continue;
        }
        const auto parsed =
            ParseUserDataKey(std::span(record.header.key.data(), kUserDataKeyLength));
        if (parsed && parsed->kind == kNoteKind) {
            texts.emplace_back(&record, *parsed);
        }
        if (!parsed || parsed->kind != kTableKind || parsed->sub != kAnchorTableSub) {
            continue;
        }
        const auto value = ReadRecordValue(file, record);
        const auto stored = value ? StoredAnchorFields(*value) : std::nullopt;
        // A table that cannot be read or decoded leaves no entry, so the texts of that topic are
        // then listed as having no used slot.
        if (stored) {
            NoteTableSlots(record, *stored, check, usedByRecord[parsed->record]);
        }
    }
    for (const auto& [record, parsed] : texts) {
        const auto table = usedByRecord.find(parsed.record);
        // The topic needs a table entry, and the text's sub-number must be among its used slots:
        // text 3 is listed when only slots 1 and 2 are used.
        if (table == usedByRecord.end() || std::find(table->second.begin(), table->second.end(),
                                                     parsed.sub) == table->second.end()) {
            check.readAsNoNote.push_back(
                {record->offset, record->header,
                 "note text " + std::to_string(parsed.sub) +
                     " has no used slot in its topic's note table: the program does not show "
                     "it (qvrdat export lists its text)"});
        }
    }
}

} // namespace

std::optional<std::vector<std::uint8_t>> ReadRecordValue(RandomAccessFile& file,
                                                         const RecordInfo& record) {
    // Sized by the used length, so the slack up to the allocated length is not returned. A short
    // read counts as failure.
    std::vector<std::uint8_t> value(record.header.used);
    const auto n = file.ReadAt(record.offset + RecordHeaderSize(kUserDataKeyLength), value);
    if (!n || *n != value.size()) {
        return std::nullopt;
    }
    return value;
}

bool HeldByProgram(RandomAccessFiles& files, const std::string& path) {
    auto probe = files.OpenExisting(path, FileAccess::ReadOnly);
    // A file that cannot be opened is reported as not held.
    return probe && !probe->TryLock();
}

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
    if (check.scan.damage == ScanDamage::PastEnd && check.tornTail) {
        const std::uint64_t dataStart = check.scan.offset + RecordHeaderSize(kUserDataKeyLength);
        std::array<std::uint8_t, RecordHeaderSize(kUserDataKeyLength)> bytes{};
        const auto got = file.ReadAt(check.scan.offset, bytes);
        if (got && *got == bytes.size()) {
            const RecordHeader last = DecodeRecordHeader(bytes, kUserDataKeyLength);
            check.bytesPresent = *size - dataStart;
            check.lastValueWhole = last.used <= check.bytesPresent;
        }
    } else if (check.scan.damage != ScanDamage::None && !check.tornTail) {
        check.salvage = PlanSalvage(file, check);
    }
    FindUnusable(file, check);
    FindSlotsReadAsNoNote(file, check);
    return check;
}

namespace {

bool CopyWhole(RandomAccessFile& from, RandomAccessFile& to, std::uint64_t size) {
    std::vector<std::uint8_t> block(1 << 16);
    for (std::uint64_t offset = 0; offset < size;) {
        const auto n = from.ReadAt(offset, block);
        // Reading 0 bytes before size is reached means the file is shorter than expected; treating
        // that as failure also keeps the loop from spinning in place.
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
    // The copy's handle is given up before the file is renamed or removed.
    copy.reset();
    for (int attempt = 1; written && attempt < 1000; ++attempt) {
        const std::string name = path + ".bak" + (attempt == 1 ? "" : std::to_string(attempt));
        if (files.Exists(name)) {
            continue;
        }
        // The name may have been taken since the Exists test, so the rename itself must refuse to
        // replace. On failure the loop ends and the temporary file is removed.
        if (!files.RenameNoReplace(temporary, name)) {
            break;
        }
        // Without a synced folder the new name might not survive a crash, so the backup is
        // withdrawn and the empty result stops the repair.
        if (!files.SyncFolderOf(name)) {
            files.Remove(name);
            return {};
        }
        return name;
    }
    files.Remove(temporary);
    return {};
}

// The file rewritten in place from its header and the latest copy of every record salvage
// keeps, each without slack. It is never longer than the file, and the backup holds the
// original should this be interrupted.
bool WriteSalvaged(RandomAccessFile& file, const FileCheck& check) {
    const std::size_t headerSize = RecordHeaderSize(kUserDataKeyLength);
    // The whole new file is built in memory before anything is written: the records' offsets refer
    // to the old layout, and writing in place earlier would overwrite values still to be read. It
    // begins with the original file header.
    std::vector<std::uint8_t> image(kUserFileHeaderSize);
    if (file.ReadAt(0, image) != image.size()) {
        return false;
    }
    for (const auto& record : check.salvage.kept) {
        if (record.shadowed) {
            continue;
        }
        const auto value = ReadRecordValue(file, record);
        if (!value) {
            return false;
        }
        RecordHeader header = record.header;
        // Drops the slack: a record with 20 used and 32 allocated becomes 12 bytes shorter.
        header.allocated = header.used;
        const std::size_t at = image.size();
        image.resize(at + headerSize);
        EncodeRecordHeader(header, kUserDataKeyLength, std::span(image).subspan(at, headerSize));
        image.insert(image.end(), value->begin(), value->end());
    }
    // The truncation removes what is left of the old contents behind the shorter image, and the
    // sync comes last to cover both changes.
    return file.WriteAt(0, image) && file.Truncate(image.size()) && file.Sync();
}

} // namespace

// Works in a fixed order: open, lock, check, decide, back up, mend the damage, then free the
// duplicates. The outcomes before the backup return with the file untouched.
RepairResult RepairUserDataFile(RandomAccessFiles& files, const std::string& path) {
    RepairResult result;
    auto file = files.OpenExisting(path, FileAccess::ReadWrite);
    if (!file) {
        result.outcome = RepairOutcome::CannotOpen;
        return result;
    }
    // The lock comes before the check, so that the offsets and lengths found still hold when they
    // are used for writing.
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
    // Duplicates do not make a file unsound, but they still give repair something to do.
    if (check.Sound() && check.duplicates == 0) {
        result.outcome = RepairOutcome::AlreadySound;
        return result;
    }
    // True for damage that is not a torn tail. A short header with foreign bytes also lands here
    // and is refused just below.
    const bool salvage = !check.Sound() && !check.tornTail;
    if (salvage &&
        (check.headerShort || check.header != HeaderCheck::Sound || !check.salvage.possible)) {
        // Not a personal data file as far as we know, or one that cannot be read whole.
        result.outcome = RepairOutcome::Refused;
        return result;
    }
    result.backupPath = WriteBackup(files, *file, path, check.size);
    if (result.backupPath.empty()) {
        result.outcome = RepairOutcome::Failed;
        return result;
    }
    // When duplicates are the only finding, no branch below applies, and this initial value lets
    // the freeing loop run.
    bool mended = true;
    // The order of the branches matters: a whole last value also makes the file unsound, so it
    // must be tested before the final branch, which would cut that record away.
    if (salvage) {
        mended = WriteSalvaged(*file, check);
        result.salvaged = true;
    } else if (check.headerShort) {
        const FileHeaderBytes header = ProgramHeader();
        mended = file->WriteAt(0, header) && file->Sync();
    } else if (check.lastValueWhole) {
        // Only the allocated length is wrong: make it the bytes the file holds.
        std::uint8_t allocated[2];
        // The allocated length ran past the end of the file, so the bytes present are fewer than
        // it and fit in 16 bits.
        PutU16(allocated, static_cast<std::uint16_t>(check.bytesPresent));
        mended = file->WriteAt(check.scan.offset + 4, allocated) && file->Sync();
        result.shrunk = true;
    } else if (!check.Sound()) {
        // Cuts at the start of the torn record, so its header goes together with its partial data.
        mended = file->Truncate(check.scan.offset) && file->Sync();
        result.cutAt = check.scan.offset;
    }
    const std::uint8_t zero[2] = {0, 0};
    for (const auto& record : check.records) {
        // Salvage has already left the shadowed copies out, and the old offsets no longer apply to
        // the rewritten file. After a failed write, the remaining duplicates are left alone.
        if (mended && !salvage && record.shadowed) {
            // A used length of 0 marks the record as free. Its allocated length stays, so a walk
            // can still step over it to the next record. Each one is synced before it is counted.
            mended = file->WriteAt(record.offset + kUsedLengthOffset, zero) && file->Sync();
            result.freed += mended ? 1 : 0;
        }
    }
    result.outcome = mended ? RepairOutcome::Repaired : RepairOutcome::Failed;
    return result;
}

} // namespace qvr
