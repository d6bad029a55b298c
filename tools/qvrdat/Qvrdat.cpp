#include "tools/qvrdat/Qvrdat.h"

#include "personal/RecordKinds.h"
#include "personal/UserDataCheck.h"
#include "personal/UserDataFile.h"
#include "tools/qvrdat/QvrdatExport.h"

namespace qvr {
namespace {

constexpr const char* kUsage = "usage: qvrdat list USER.DAT\n"
                               "       qvrdat export USER.DAT [--book DIR] --format md|json\n"
                               "       qvrdat check USER.DAT\n"
                               "       qvrdat repair USER.DAT\n";

std::string HeaderProblem(const FileCheck& check) {
    if (check.headerShort) {
        return "the header is shorter than 85 bytes";
    }
    switch (check.header) {
    case HeaderCheck::Sound:
        return "";
    case HeaderCheck::WrongSignature:
        return "the signature is not \"KBX FOR WINDOWS\"";
    case HeaderCheck::WrongVersion:
        return "the format version is not 2";
    case HeaderCheck::WrongKeyLength:
        return "the key length is not 8";
    }
    return "";
}

bool Inspect(RandomAccessFiles& files, const std::string& path, FileCheck& check,
             std::ostream& err) {
    auto file = files.OpenExisting(path, FileAccess::ReadOnly);
    if (!file) {
        err << "qvrdat: cannot open " << path << "\n";
        return false;
    }
    check = CheckUserDataFile(*file);
    if (!check.readable) {
        err << "qvrdat: cannot read " << path << "\n";
        return false;
    }
    return true;
}

int List(RandomAccessFiles& files, const std::string& path, std::ostream& out, std::ostream& err) {
    FileCheck check;
    if (!Inspect(files, path, check, err)) {
        return 2;
    }
    if (!HeaderProblem(check).empty()) {
        err << "qvrdat: " << path << ": " << HeaderProblem(check) << "\n";
        return 1;
    }
    out << "offset\tkey\tkind\tallocated\tused\tstate\n";
    for (const auto& record : check.records) {
        const std::span<const std::uint8_t> key(record.header.key.data(), kUserDataKeyLength);
        const char* state = record.header.used == 0 ? "free"
                            : record.shadowed       ? "live (shadowed)"
                                                    : "live";
        out << record.offset << "\t" << KeyText(key) << "\t" << KindName(KindOf(key)) << "\t"
            << record.header.allocated << "\t" << record.header.used << "\t" << state << "\n";
    }
    if (check.scan.damage != ScanDamage::None) {
        out << "damage at offset " << check.scan.offset << ": " << DamageName(check.scan.damage)
            << "\n";
        return 1;
    }
    return 0;
}

int Check(RandomAccessFiles& files, const std::string& path, std::ostream& out, std::ostream& err) {
    FileCheck check;
    if (!Inspect(files, path, check, err)) {
        return 2;
    }
    if (!HeaderProblem(check).empty()) {
        out << path << ": damaged at offset 0: " << HeaderProblem(check) << "\n";
        if (check.headerShort && check.tornTail) {
            out << "the file was cut short while being created; qvrdat repair completes it\n";
        }
        return 1;
    }
    std::size_t live = 0;
    for (const auto& record : check.records) {
        live += record.header.used != 0 && !record.shadowed ? 1 : 0;
    }
    for (const auto& record : check.records) {
        if (record.shadowed) {
            out << "duplicate live key "
                << KeyText(std::span(record.header.key.data(), kUserDataKeyLength)) << " at offset "
                << record.offset << " (a later record wins; qvrdat repair frees this one)\n";
        }
    }
    if (check.scan.damage != ScanDamage::None) {
        out << path << ": damaged at offset " << check.scan.offset << ": "
            << DamageName(check.scan.damage) << "\n";
        out << (check.tornTail ? "the last record was cut short; qvrdat repair can mend this\n"
                               : "qvrdat repair does not mend this damage\n");
        return 1;
    }
    out << path << ": sound, " << live << " live records, " << check.size << " bytes\n";
    return 0;
}

int Repair(RandomAccessFiles& files, const std::string& path, std::ostream& out,
           std::ostream& err) {
    const RepairResult result = RepairUserDataFile(files, path);
    switch (result.outcome) {
    case RepairOutcome::AlreadySound:
        out << path << ": sound; nothing changed\n";
        return 0;
    case RepairOutcome::Repaired:
        out << path << ": repaired; the original is kept as " << result.backupPath << "\n";
        if (result.cutAt != 0) {
            out << "cut a torn last record at offset " << result.cutAt << "\n";
        }
        if (result.freed != 0) {
            out << "freed " << result.freed << " earlier duplicate record(s)\n";
        }
        return 0;
    case RepairOutcome::Refused:
        out << path << ": not repaired, nothing written: damage at offset "
            << result.before.scan.offset << " ("
            << (HeaderProblem(result.before).empty()
                    ? std::string(DamageName(result.before.scan.damage))
                    : HeaderProblem(result.before))
            << ") is not a torn last record\n";
        return 1;
    case RepairOutcome::Locked:
        err << "qvrdat: " << path << " is in use by a running program; close it first\n";
        return 1;
    case RepairOutcome::CannotOpen:
        err << "qvrdat: cannot open " << path << "\n";
        return 2;
    case RepairOutcome::Failed:
        err << "qvrdat: " << path << ": the repair could not be written"
            << (result.backupPath.empty() ? " (no backup could be made; nothing changed)"
                                          : "; the original is kept as " + result.backupPath)
            << "\n";
        return 1;
    }
    return 1;
}

} // namespace

int RunQvrdat(const std::vector<std::string>& args, RandomAccessFiles& files, std::ostream& out,
              std::ostream& err, const BookAccess* book) {
    if (args.size() < 2) {
        err << kUsage;
        return 2;
    }
    const std::string& command = args[0];
    const std::string& path = args[1];
    if (command == "list" && args.size() == 2) {
        return List(files, path, out, err);
    }
    if (command == "check" && args.size() == 2) {
        return Check(files, path, out, err);
    }
    if (command == "repair" && args.size() == 2) {
        return Repair(files, path, out, err);
    }
    if (command == "export") {
        ExportRequest request{path, {}, std::nullopt};
        for (std::size_t i = 2; i < args.size(); ++i) {
            if (args[i] == "--format" && i + 1 < args.size()) {
                request.format = args[++i];
            } else if (args[i] == "--book" && i + 1 < args.size()) {
                request.bookFolder = args[++i];
            } else {
                request.format.clear();
                break;
            }
        }
        if (request.format == "md" || request.format == "json") {
            return ExportUserData(request, files, book, out, err);
        }
    }
    err << kUsage;
    return 2;
}

} // namespace qvr
