/*
 * Turns a list's filter words or its chapter tree entries into one byte image and puts that on
 * disk in a single atomic replace. Both writers finish the image in memory first, so the file on
 * disk is not touched while bytes are still being gathered. A failed replace, a record of the
 * wrong size or a lack of memory all end the same way: the file is removed and the answer is
 * false.
 */
#include "content/ListFiles.h"

#include "content/ChapterTree.h"

#include <new>

namespace qvr {
namespace {

bool ReplaceOrRemove(FileSystem& files, const std::string& path,
                     std::span<const std::uint8_t> bytes) {
    if (files.ReplaceAtomically(path, bytes)) {
        return true;
    }
    (void)files.Remove(path);
    return false;
}

} // namespace

std::string SavedListFileName(int desktopEntry) {
    return "Generic." + std::to_string(desktopEntry);
}

std::vector<std::uint8_t> EncodeListFilter(ListKind kind, std::span<const std::uint16_t> words) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(words.size() * kListFilterWordSize);
    for (std::size_t e = 0; e < words.size(); ++e) {
        // words[0] is never read, as the kind takes its place; no words give no bytes, not even a
        // kind. SearchResult with {7, 0x0102} becomes 01 00 02 01.
        const std::uint16_t word = e == 0 ? static_cast<std::uint16_t>(kind) : words[e];
        bytes.push_back(static_cast<std::uint8_t>(word & 0xFFu));
        bytes.push_back(static_cast<std::uint8_t>(word >> 8));
    }
    return bytes;
}

bool WriteListFilter(FileSystem& files, const std::string& path, ListKind kind,
                     std::span<const std::uint16_t> words) {
    try {
        return ReplaceOrRemove(files, path, EncodeListFilter(kind, words));
    } catch (const std::bad_alloc&) {
        (void)files.Remove(path);
        return false;
    }
}

bool WriteSavedList(FileSystem& files, const std::string& path, const CRecordFileSet& entries) {
    try {
        std::vector<std::uint8_t> bytes;
        const std::int32_t count = entries.RecordCount();
        bytes.reserve(static_cast<std::size_t>(count) * kChapterTreeEntrySize);
        for (std::int32_t k = 1; k <= count; ++k) {
            const auto record = entries.Record(k);
            if (!record || record->size() != kChapterTreeEntrySize) {
                (void)files.Remove(path);
                return false;
            }
            bytes.insert(bytes.end(), record->begin(), record->end());
        }
        return ReplaceOrRemove(files, path, bytes);
    } catch (const std::bad_alloc&) {
        (void)files.Remove(path);
        return false;
    }
}

} // namespace qvr
