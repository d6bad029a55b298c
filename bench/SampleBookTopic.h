#pragma once
// The longest topic text of the sample book the build compiled beside the program; empty when
// the book is not built.

#include "content/ContentSet.h"
#include "platform/posix/PosixFileSystem.h"
#include "platform/posix/PosixSystemInfo.h"

#include <string>

namespace qvr::bench {

inline std::string SampleBookLongestTopic(const std::string& bookFolder) {
    PosixFileSystem files;
    PosixSystemInfo system;
    CContentSet book(files, system, bookFolder);
    std::string longest;
    if (book.Open()) {
        const std::int32_t count = book.TopicTextFile()->RecordCount();
        for (std::int32_t record = 1; record <= count; ++record) {
            const auto text = book.TopicText(static_cast<std::uint32_t>(record));
            if (text && text->size() > longest.size()) {
                longest = *text;
            }
        }
    }
    return longest;
}

} // namespace qvr::bench
