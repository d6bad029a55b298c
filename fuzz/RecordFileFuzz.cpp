// The book's record files on random images: a paired .MED/.MDX file or a fixed-size file, then
// a run of lookups by random record numbers and offsets.

#include "content/RecordFile.h"
#include "fuzz/FuzzInput.h"
#include "tests/support/FakeSystemInfo.h"
#include "tests/support/MemoryFileSystem.h"

#include <cstring>
#include <vector>

namespace {

using qvr::CRecordFile;
using qvr::fuzz::FuzzInput;
using qvr::fuzz::Require;

// A lookup that finds nothing passes. For a record that is found, only the length is checked, not
// its place in the file.
void CheckRecordInside(const CRecordFile& file, std::optional<CRecordFile::Bytes> record) {
    if (record) {
        Require(record->size() <= static_cast<std::size_t>(file.DataSize()),
                "a record is no longer than its file");
    }
}

// Copies either record n or the record at offset, as byOffset says, and the other number goes
// unused. A room of 0 leaves an empty span between the two guard bytes, so even a single written
// byte shows.
void CheckCopy(const CRecordFile& file, std::int32_t n, std::int32_t offset, std::size_t room,
               bool byOffset) {
    // Guard bytes on both sides show a copy that strays outside its buffer.
    std::vector<std::uint8_t> buffer(room + 2, 0xA5);
    const std::span<std::uint8_t> inside(buffer.data() + 1, room);
    const bool copied = byOffset ? file.CopyAtOffset(offset, inside) : file.CopyRecord(n, inside);
    Require(buffer.front() == 0xA5 && buffer.back() == 0xA5, "a copy stays in its buffer");
    // Fixed-size records need no closing zero, and a room of 0 has no place for one. The buffer
    // was filled with 0xA5, so a zero found here was put there by the copy.
    if (copied && !file.IsFixedSize() && room > 0) {
        Require(std::memchr(inside.data(), 0, room) != nullptr, "a paired copy ends with zero");
    }
}

// Both numbers are drawn on each step, whichever lookup is then chosen. The file may be closed or
// never opened, so every check must accept an empty answer.
void Lookups(const CRecordFile& file, FuzzInput& in) {
    for (int step = 0; step < 64 && !in.Empty(); ++step) {
        const std::int32_t n = in.Interesting(file.RecordCount());
        const std::int32_t offset = in.Interesting(file.DataSize());
        switch (in.Below(6)) {
        case 0:
            CheckRecordInside(file, file.Record(n));
            break;
        case 1:
            CheckRecordInside(file, file.RecordAtOffset(offset));
            break;
        case 2:
            CheckCopy(file, n, offset, in.Byte(), false);
            break;
        case 3:
            CheckCopy(file, n, offset, in.Byte(), true);
            break;
        case 4: {
            // A paired file's offsets come from its .MDX and may point anywhere.
            CheckRecordInside(file, file.RecordAtOffset(file.OffsetOf(n)));
            break;
        }
        default: {
            const auto text = file.RecordText(n);
            Require(!text || text->find('\0') == std::string_view::npos, "a text has no zero");
            break;
        }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    qvr::test::MemoryFileSystem files;
    qvr::test::FakeSystemInfo system;
    // Bit 1 opens a fixed-size file, bit 2 takes a full 16-bit record size, bit 4 removes the .MDX
    // and bit 8 maps the image. A mode of 0x0B is a mapped fixed-size file with a 16-bit size.
    const std::uint8_t mode = in.Byte();
    // Without bit 2 the size is 0 to 8, so a byte of 20 gives 2. Zero is allowed on purpose of the
    // test, and the size is read even when a paired file is opened.
    const std::uint16_t recordSize =
        (mode & 2) ? in.Word16() : static_cast<std::uint16_t>(in.Byte() % 9);
    files.files["/book/DATA.MED"] = in.Chunk();
    files.files["/book/DATA.MDX"] = in.Chunk();
    if (mode & 4) {
        files.files.erase("/book/DATA.MDX");
    }

    CRecordFile file(files, system);
    file.SetImageMode((mode & 8) ? qvr::ImageMode::Map : qvr::ImageMode::Copy);
    const bool opened = (mode & 1) ? file.OpenFixedSize("/book/DATA.MED", recordSize)
                                   : file.OpenPaired("/book/DATA.MED", "/book/DATA.MDX");
    // A failed open does not end the run, so the lookups below also meet a file that is not open.
    Require(opened == file.IsOpen(), "open reports what it did");
    Lookups(file, in);
    // The second round uses only the input left by the first. If the first stopped because the
    // input ran out, the second does nothing.
    file.Close();
    Lookups(file, in); // a closed file answers every lookup with nothing
    return 0;
}
