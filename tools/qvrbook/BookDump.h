#pragma once
// Prints a book file record by record: paired files with each record's offset, length word and
// text, the chapter tree with every field of every entry, the tips file entry by entry.

#include <iosfwd>
#include <string>

namespace qvr {
class FileSystem;
}

namespace qvr::book {

// False (with a message on err) when the file cannot be read or is of no known kind.
bool DumpFile(const std::string& path, const FileSystem& files, std::ostream& out,
              std::ostream& err);

} // namespace qvr::book
