#pragma once
// The list model's sources over the content store: the chapter tree and a list filter read
// through record file sets, and the titles file.

#include "content/RecordFile.h"
#include "content/RecordFileSet.h"
#include "navigation/EntrySources.h"

namespace qvr {

// Entries of a set of 4-byte records: entry e is record e + 1. The set is not owned.
class RecordSetEntries final : public ChapterEntrySource {
public:
    explicit RecordSetEntries(const CRecordFileSet& set) : set_(set) {}
    std::uint32_t Count() const override;
    std::uint32_t Entry(std::uint32_t e) const override;
    // From one span of the set when one file holds the entries asked for.
    void CopyEntries(std::uint32_t first, std::span<std::uint32_t> out) const override;

private:
    const CRecordFileSet& set_;
};

// Words of a set of 2-byte records: word e is record e + 1. The set is not owned.
class RecordSetFilter final : public FilterSource {
public:
    explicit RecordSetFilter(const CRecordFileSet& set) : set_(set) {}
    std::uint32_t Count() const override;
    std::uint16_t Word(std::uint32_t e) const override;

private:
    const CRecordFileSet& set_;
};

// Titles from the titles file; empty without one. The file is not owned.
class RecordFileTitles final : public TitleSource {
public:
    explicit RecordFileTitles(const CRecordFile* titles) : titles_(titles) {}
    std::string Title(std::uint32_t recordKey) const override;

private:
    const CRecordFile* titles_;
};

} // namespace qvr
