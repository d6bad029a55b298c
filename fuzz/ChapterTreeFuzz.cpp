// The chapter tree and a list filter on random images, with a titles file, read entry by entry
// the way the topic list reads them.

#include "content/ChapterTree.h"
#include "fuzz/FuzzInput.h"
#include "navigation/RecordSources.h"
#include "navigation/TopicListModel.h"
#include "tests/support/FakeSystemInfo.h"
#include "tests/support/MemoryFileSystem.h"

#include <algorithm>
#include <vector>

namespace {

using qvr::CChapterTree;
using qvr::fuzz::FuzzInput;
using qvr::fuzz::Require;

// The entry may lie outside the tree; the limits checked here must hold for those numbers as well.
void ReadEntry(const CChapterTree& tree, std::int32_t entry, std::size_t room) {
    (void)tree.RecordKey(entry);
    (void)tree.Icon(entry);
    (void)tree.IconVariant(entry);
    (void)tree.Shown(entry);
    (void)tree.FilterWord(entry);
    const int level = tree.Level(entry);
    Require(level >= -1 && level <= 7, "a level is -1 to 7");
    (void)tree.Text(entry);
    // One guard byte stands on each side of the room handed out. With a room of 3 the buffer has 5
    // bytes: the title may use 1 to 3, while 0 and 4 must stay untouched.
    std::vector<char> buffer(room + 2, '\x7F');
    const std::size_t written = tree.CopyText(entry, std::span<char>(buffer.data() + 1, room));
    Require(buffer.front() == '\x7F' && buffer.back() == '\x7F', "a title stays in its buffer");
    // The count leaves out the closing zero, and the front guard shifts every position by one. A
    // room of 0 has no place for a zero, so it is excused.
    Require(room == 0 || (written < room && buffer[written + 1] == '\0'), "a title ends with zero");

    const std::int32_t parent = tree.Parent(entry);
    // Since a parent's number is strictly smaller, a walk up the parents must end.
    Require(parent == qvr::kNoEntry || (parent >= 1 && parent < entry), "a parent comes before");
    if (parent != qvr::kNoEntry) {
        Require(tree.Level(parent) == level - 1, "a parent is one level up");
    }
    for (const std::int32_t child : tree.Children(entry)) {
        Require(child > entry && child <= tree.EntryCount(), "a child follows in the tree");
        Require(tree.Level(child) == level + 1, "a child is one level down");
    }
}

// The topic list's rows over the same sets: texts, icons, parents and the letter search.
void ReadModel(const qvr::CRecordFileSet* entries, const qvr::CRecordFileSet* filter,
               const qvr::CRecordFile* titles, FuzzInput& in) {
    const qvr::RecordFileTitles titleSource(titles);
    qvr::CTopicListModel model(&titleSource);
    // A refusal does not end the reading: the calls below then run on a model without rows.
    if (!model.AttachSource(entries)) {
        Require(model.RowCount() == 0, "a refused source leaves no rows");
    }
    if (filter) {
        (void)model.AttachFilter(filter);
    }
    // The cap keeps a large image from making one run slow.
    const std::int32_t rows = std::min(model.RowCount(), 2048);
    std::string text;
    // Starts one before the first row and, unless capped, ends one past the last.
    for (std::int32_t row = -1; row <= rows; ++row) {
        model.TextOfRow(row, text);
        const int icon = model.IconOfRow(row);
        Require(icon >= -1 && icon < qvr::kIconTableSize, "an icon is in the table");
        const std::int32_t parent = model.ParentRow(row);
        Require(parent < model.RowCount(), "a parent is a row");
        (void)model.RowKey(row);
    }
    (void)model.TopLevelCount();
    (void)model.WidthInPixels(in.Interesting(2000));
    for (int search = 0; search < 4; ++search) {
        std::string prefix = in.Text();
        const std::int32_t found = model.FindRow(prefix);
        // -1 means nothing was found. The lower limit of 1 also lets 0 pass when there are no
        // rows.
        Require(found >= -1 && found < std::max(model.RowCount(), 1), "a found row exists");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    qvr::test::MemoryFileSystem files;
    qvr::test::FakeSystemInfo system;
    // Bit 0 gives the tree its entries, bit 1 its titles and bit 2 a filter; a cleared bit tests
    // the tree without that part.
    const std::uint8_t mode = in.Byte();
    const std::uint16_t mask = in.Word16();
    files.files["/book/ChptTree.MED"] = in.Chunk();
    files.files["/user/NORMAL.QVR"] = in.Chunk();
    files.files["/book/CHTITLE.MED"] = in.Chunk();
    files.files["/book/CHTITLE.MDX"] = in.Chunk();

    const auto entries = qvr::CRecordFileSet::Create(files, system);
    const auto filter = qvr::CRecordFileSet::Create(files, system);
    // Must come before the sets are used through their pointers. The results of adding and opening
    // files are ignored, since random images may be refused and the readers should run anyway.
    Require(entries && filter, "sets are made with enough memory");
    (void)entries->AddFile("/book/ChptTree.MED", qvr::kChapterTreeEntrySize);
    (void)filter->AddFile("/user/NORMAL.QVR", qvr::kListFilterWordSize);
    qvr::CRecordFile titles(files, system);
    (void)titles.OpenPaired("/book/CHTITLE.MED", "/book/CHTITLE.MDX");

    CChapterTree tree((mode & 1) ? entries.get() : nullptr, (mode & 2) ? &titles : nullptr);
    if (mode & 4) {
        const bool attached = tree.SetFilter(filter.get(), mask);
        Require(attached == tree.HasFilter(), "a refused filter leaves none");
    }
    // The model gets the entries and titles whatever bits 0 and 1 say, so it is exercised even
    // when the tree has neither.
    ReadModel(entries.get(), (mode & 4) ? filter.get() : nullptr, &titles, in);

    // Every entry, then random numbers around and outside the tree.
    const std::int32_t count = std::min(tree.EntryCount(), 2048);
    for (std::int32_t entry = 0; entry <= count + 1; ++entry) {
        // The room cycles through 0 to 39, so empty and tiny buffers come up regularly.
        ReadEntry(tree, entry, entry % 40);
    }
    // Each turn takes at least three bytes while they last, so the loop ends with the input.
    while (!in.Empty()) {
        ReadEntry(tree, in.Interesting(tree.EntryCount()), in.Byte() % 64);
    }
    return 0;
}
