#pragma once
// `qvrdat export`: the notes and highlights of a USER.DAT as Markdown or JSON, grouped by the
// record they belong to, with titles and the highlighted passages when the book is given.

#include "tools/qvrdat/Qvrdat.h"

#include <optional>
#include <ostream>
#include <string>

namespace qvr {

struct ExportRequest {
    std::string path;   // the USER.DAT
    std::string format; // "md" or "json"
    std::optional<std::string> bookFolder;
};

// Exit status as RunQvrdat's.
int ExportUserData(const ExportRequest& request, RandomAccessFiles& files, const BookAccess* book,
                   std::ostream& out, std::ostream& err);

} // namespace qvr
