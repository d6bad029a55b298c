/*
 * Runs the commands that list, check, repair and export a personal data file, and turns their
 * results into text and an exit status. RunQvrdat picks the command from the arguments. List and
 * Check go through Inspect, which opens the file read-only and fills a FileCheck; they then judge
 * the header before they report records, since a bad header ends the command. Repair leaves the
 * work to RepairUserDataFile and words its outcome, while export only has its arguments parsed
 * here. Findings go to out; usage errors and files that cannot be opened or read go to err.
 */
#include "tools/qvrdat/Qvrdat.h"

#include "personal/RecordKinds.h"
#include "personal/UserDataCheck.h"
#include "personal/UserDataFile.h"
#include "shell/ProgramVersion.h"
#include "tools/qvrdat/QvrdatExport.h"

namespace qvr {
namespace {

// Printed to the error stream with status 2 when the arguments fit no command. A new command or
// option needs a line here, an entry in kHelp and a branch in RunQvrdat.
constexpr const char* kUsage = "usage: qvrdat list USER.DAT\n"
                               "       qvrdat export USER.DAT [--book DIR] --format md|json\n"
                               "       qvrdat check USER.DAT\n"
                               "       qvrdat repair USER.DAT\n"
                               "       qvrdat [COMMAND] --help\n"
                               "       qvrdat --version\n";

struct CommandHelp {
    const char* name;
    const char* text;
};

// Help prints these in table order, or the one whose name equals the command exactly. The texts
// end with a newline, so the full listing adds just one more to leave a blank line between them.
constexpr CommandHelp kHelp[] = {
    {"list", "qvrdat list USER.DAT\n"
             "  Lists every record of the personal data file in file order: offset, key, kind,\n"
             "  allocated and used length, and whether it is live, free or shadowed by a later\n"
             "  copy of its key. Reads only; works while the program runs.\n"},
    {"export",
     "qvrdat export USER.DAT [--book DIR] --format md|json\n"
     "  Writes the notes and highlights to standard output as Markdown or JSON, grouped\n"
     "  by the topic text's record number. With --book, the book in DIR gives the\n"
     "  titles and the highlighted passages. Reads only; works while the program runs.\n"},
    {"check", "qvrdat check USER.DAT\n"
              "  Checks the file's header and every record, names any damage and its offset, and\n"
              "  says what repair would do about it. Reports tables the program cannot use,\n"
              "  and note slots and note texts it reads as no note.\n"
              "  Reads only; works while the program runs. Exit status 0 when sound.\n"},
    {"repair", "qvrdat repair USER.DAT\n"
               "  Mends the file after writing a backup beside it (USER.DAT.bak, .bak2, ...):\n"
               "  cuts off a last record a crash left incomplete, frees earlier duplicates, and\n"
               "  otherwise salvages every record it can still read, listing what it dropped.\n"
               "  Needs the program closed.\n"},
};

// Returns 0 when help was printed and -1 for an unknown command. In the second case nothing has
// been written, so the caller can still fall back to the usage text.
int Help(const std::string& command, std::ostream& out) {
    if (command.empty()) {
        out << "qvrdat: inspect and mend Quillory's personal data file (USER.DAT).\n\n";
        for (const auto& help : kHelp) {
            out << help.text << "\n";
        }
        out << "Exit status: 0 sound or done, 1 damage or refusal, 2 usage or an unreadable "
               "file.\n";
        return 0;
    }
    for (const auto& help : kHelp) {
        if (command == help.name) {
            out << help.text;
            return 0;
        }
    }
    return -1;
}

// An empty result means the header is sound, and callers test for that. A short header is reported
// first, whatever check.header says, because fields that are not wholly there cannot be judged.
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

// What is known about damage at the last record, worded as what the bytes show.
std::string TailText(const FileCheck& check) {
    // The offset is where the incomplete record starts, so size minus offset is how much of its
    // header exists: a file of 1000 bytes with a torn record at 990 "ends 10 bytes into a record
    // header".
    if (check.scan.damage == ScanDamage::TornHeader) {
        return "the file ends " + std::to_string(check.size - check.scan.offset) +
               " bytes into a record header";
    }
    // Here only the allocated length is too large and the value itself is complete. This must be
    // told apart from a cut value, because repair shrinks the length in this case and removes the
    // record in the other.
    if (check.lastValueWhole) {
        return "the last record's allocated length runs past the end of the file, but its whole "
               "value is there (" +
               std::to_string(check.bytesPresent) + " data bytes)";
    }
    return "the last record runs past the end of the file; " + std::to_string(check.bytesPresent) +
           " bytes of its value are there";
}

std::string KeyOf(const RecordHeader& header) {
    return KeyText(std::span(header.key.data(), kUserDataKeyLength));
}

// On false the message is already written and the caller just returns 2. True means only that the
// file could be read: damage is not a failure here but is recorded in check for the caller to
// judge.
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
    // The record table is printed only after a sound header, so a file of another kind yields an
    // error line and no rows.
    if (!HeaderProblem(check).empty()) {
        err << "qvrdat: " << path << ": " << HeaderProblem(check) << "\n";
        return 1;
    }
    out << "offset\tkey\tkind\tallocated\tused\tstate\n";
    for (const auto& record : check.records) {
        const std::span<const std::uint8_t> key(record.header.key.data(), kUserDataKeyLength);
        // A used length of 0 marks a free record and is tested first, so such a record is shown as
        // free whatever its shadowed flag says.
        const char* state = record.header.used == 0 ? "free"
                            : record.shadowed       ? "live (shadowed)"
                                                    : "live";
        out << record.offset << "\t" << KeyText(key) << "\t" << KindName(KindOf(key)) << "\t"
            << record.header.allocated << "\t" << record.header.used << "\t" << state << "\n";
    }
    // The rows above hold what was found before this point, so a damaged file still gives a
    // partial table, followed by the reason it ends.
    if (check.scan.damage != ScanDamage::None) {
        // The same bytes mean two things: an incomplete last record is a write in progress while a
        // program holds the file, and damage when none does. The first returns 0, the second 1.
        // Damage elsewhere is reported without asking who holds the file.
        if (check.tornTail && HeldByProgram(files, path)) {
            out << "change in progress at offset " << check.scan.offset
                << ": the running program is writing this record\n";
            return 0;
        }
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
        // A header cut short gets a hint of its own, because here repair can complete the file;
        // the other header problems end with the bare message.
        if (check.headerShort && check.tornTail) {
            out << "the file was cut short while being created; qvrdat repair completes it\n";
        }
        return 1;
    }
    std::size_t live = 0;
    for (const auto& record : check.records) {
        // Free records and shadowed copies do not count. Of 10 records with one free and one
        // shadowed, 8 are live.
        live += record.header.used != 0 && !record.shadowed ? 1 : 0;
    }
    // Duplicates are listed but do not affect the exit status: with no other finding, the file
    // still ends as sound with 0.
    for (const auto& record : check.records) {
        if (record.shadowed) {
            out << "duplicate live key " << KeyOf(record.header) << " at offset " << record.offset
                << " (a later record wins; qvrdat repair frees this one)\n";
        }
    }
    for (const auto& record : check.unusable) {
        out << "record " << KeyOf(record.header) << " at offset " << record.offset << ": "
            << record.problem << "\n";
    }
    for (const auto& record : check.readAsNoNote) {
        out << "record " << KeyOf(record.header) << " at offset " << record.offset << ": "
            << record.problem << "\n";
    }
    // Only unusable records raise the status at this point. Entries in readAsNoNote are listed
    // above but leave it at 0, since the program still opens such a file.
    int status = check.unusable.empty() ? 0 : 1;
    if (check.scan.damage != ScanDamage::None) {
        // Returns status and not a plain 0, so that unusable records found earlier in the file
        // still give 1 while a write is going on.
        if (check.tornTail && HeldByProgram(files, path)) {
            // The program appends a record with one write; a reader can see it half done.
            out << path << ": a change in progress at offset " << check.scan.offset
                << " (a running program holds the file and is writing its last record); " << live
                << " live records before it are sound\n";
            return status;
        }
        out << path << ": damaged at offset " << check.scan.offset << ": "
            << DamageName(check.scan.damage) << "\n";
        // The advice follows the kind of damage. An incomplete last record is shrunk or cut off;
        // other damage needs a salvage, and where that is not possible repair leaves the file as
        // it is.
        if (check.tornTail) {
            out << TailText(check) << "; qvrdat repair "
                << (check.lastValueWhole ? "shrinks the allocated length to the bytes present\n"
                                         : "cuts the incomplete record off\n");
        } else if (!check.salvage.possible) {
            out << "the file cannot be read whole; qvrdat repair does not change it\n";
        } else {
            // Shadowed copies may be among the kept records, so they are left out to make the
            // number one of live records. Repair counts the same way, which lets its report agree
            // with this forecast.
            std::size_t kept = 0;
            for (const auto& record : check.salvage.kept) {
                kept += record.shadowed ? 0 : 1;
            }
            out << "qvrdat repair can salvage the rest: it keeps the " << kept
                << " live records it can still read and drops " << check.salvage.dropped.size()
                << " damaged part(s)\n";
        }
        return 1;
    }
    // Reached only when the scan found no damage. The list is not empty, so status is 1 here, and
    // the file is not called sound although its structure is.
    if (!check.unusable.empty()) {
        out << path << ": " << check.unusable.size()
            << " record(s) the program cannot use; repair does not change them\n";
        return status;
    }
    // This note does not end the check: the line calling the file sound still follows, with status
    // 0.
    if (!check.readAsNoNote.empty()) {
        out << path << ": " << check.readAsNoNote.size()
            << " place(s) the program reads otherwise than stored (listed above); it opens the "
               "file, and repair does not change them\n";
    }
    out << path << ": sound, " << live << " live records, " << check.size << " bytes\n";
    return 0;
}

// Translates the outcome of the repair into a report and an exit status. The fields under
// result.before describe the file as it was before the repair, so offsets and byte counts printed
// from them refer to the original, which the backup holds.
int Repair(RandomAccessFiles& files, const std::string& path, std::ostream& out,
           std::ostream& err) {
    const RepairResult result = RepairUserDataFile(files, path);
    switch (result.outcome) {
    case RepairOutcome::AlreadySound:
        out << path << ": sound; nothing changed\n";
        return 0;
    case RepairOutcome::Repaired:
        out << path << ": repaired; the original is kept as " << result.backupPath << "\n";
        // Zero can stand for "nothing was cut" because the file header occupies offset 0 and no
        // record starts there.
        if (result.cutAt != 0) {
            out << "cut an incomplete last record at offset " << result.cutAt << "\n";
        }
        // The cut, shrink, salvage and duplicate reports are tested separately, because one repair
        // may have done more than one of these things.
        if (result.shrunk) {
            out << "shrank the allocated length of the last record at offset "
                << result.before.scan.offset << " to the " << result.before.bytesPresent
                << " bytes present\n";
        }
        if (result.salvaged) {
            std::size_t kept = 0;
            for (const auto& record : result.before.salvage.kept) {
                kept += record.shadowed ? 0 : 1;
            }
            out << "salvaged " << kept << " live records; dropped:\n";
            for (const auto& part : result.before.salvage.dropped) {
                out << "  offset " << part.offset << ", " << part.length
                    << " bytes: " << DamageName(part.damage);
                // A damaged part may have no known key; it is then listed by offset and length
                // alone.
                if (!part.key.empty()) {
                    out << " (the record of key " << part.key << ")";
                }
                out << "\n";
            }
        }
        if (result.freed != 0) {
            out << "freed " << result.freed << " earlier duplicate record(s)\n";
        }
        return 0;
    case RepairOutcome::Refused:
        // A refusal has two wordings, chosen by whether the header was at fault. With a sound
        // header the scan's damage is named and the salvage called impossible; otherwise the
        // header problem is named. Both conditions must stay the same, or the two halves of the
        // sentence would not match.
        out << path << ": not repaired, nothing written: damage at offset "
            << result.before.scan.offset << " ("
            << (HeaderProblem(result.before).empty()
                    ? std::string(DamageName(result.before.scan.damage))
                    : HeaderProblem(result.before))
            << (HeaderProblem(result.before).empty()
                    ? ") cannot be salvaged: the file cannot be read whole\n"
                    : ") is not in a personal data file's records\n");
        return 1;
    case RepairOutcome::Locked:
        err << "qvrdat: " << path << " is in use by a running program; close it first\n";
        return 1;
    case RepairOutcome::CannotOpen:
        err << "qvrdat: cannot open " << path << "\n";
        return 2;
    case RepairOutcome::Failed:
        // An empty backup path means the repair stopped before a backup existed, so the file is
        // unchanged. Otherwise the user is told where the original can be found.
        err << "qvrdat: " << path << ": the repair could not be written"
            << (result.backupPath.empty() ? " (no backup could be made; nothing changed)"
                                          : "; the original is kept as " + result.backupPath)
            << "\n";
        return 1;
    }
    return 1;
}

} // namespace

// The order of the tests matters: version and help come before the check for two arguments, since
// "--help" may stand alone. A branch that does not recognise its arguments falls through to the
// usage text and status 2 at the end.
int RunQvrdat(const std::vector<std::string>& args, RandomAccessFiles& files, std::ostream& out,
              std::ostream& err, const BookAccess* book) {
    if (args.size() == 1 && args[0] == "--version") {
        out << ToolVersionLine("qvrdat");
        return 0;
    }
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h" || args[0] == "help")) {
        // "help check" prints the text for check, a lone "help" prints the whole table, and an
        // unknown name gives the usage text and 2.
        if (Help(args.size() > 1 ? args[1] : std::string(), out) == 0) {
            return 0;
        }
        err << kUsage;
        return 2;
    }
    // Catches the form "list --help" before "--help" could be taken for a file path. For an
    // unknown command Help prints nothing, and control runs on to the usage text.
    if (args.size() >= 2 && (args[1] == "--help" || args[1] == "-h")) {
        const int status = Help(args[0], out);
        if (status == 0) {
            return 0;
        }
    }
    if (args.size() < 2) {
        err << kUsage;
        return 2;
    }
    const std::string& command = args[0];
    const std::string& path = args[1];
    // The exact count makes surplus arguments a usage error, so "repair A B" changes neither file.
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
        // The format starts empty and doubles as the error mark. An unknown argument, or an option
        // without its value, clears it, so "--format md --other" ends in the usage text even
        // though a valid format came first. When an option is repeated, the last value wins.
        ExportRequest request{path, {}, std::nullopt};
        for (std::size_t i = 2; i < args.size(); ++i) {
            // The test on i + 1 guards the ++i below, which steps onto the value so that the loop
            // does not read it as another option.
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
