// qvr_search_texts DIR FILE: writes the texts the search reads with every area on (records 1,
// 4, 7 and 10 to N of the topic text file, N the titles file's record count) into FILE, one
// record per line, for a comparison with a line-oriented search tool.

#include "content/ContentSet.h"
#include "platform/posix/PosixFileSystem.h"
#include "platform/posix/PosixSystemInfo.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: qvr_search_texts DIR FILE\n";
        return 2;
    }
    std::string folder = argv[1];
    if (folder.back() != '/') {
        folder += '/';
    }
    qvr::PosixFileSystem files;
    qvr::PosixSystemInfo system;
    qvr::CContentSet book(files, system, folder);
    if (!book.Open()) {
        std::cerr << "qvr_search_texts: cannot open the book files in " << argv[1] << "\n";
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    const std::int32_t count = book.TitlesFile()->RecordCount();
    for (std::int32_t record = 1; record <= count; ++record) {
        if (record < 10 && record != 1 && record != 4 && record != 7) {
            continue;
        }
        const auto text = book.TopicTextFile()->RecordText(record);
        if (text) {
            out << *text;
        }
        out << '\n';
    }
    return out ? 0 : 1;
}
