// A chain of fixed-size record files on random images and record sizes, then random set-wide
// record numbers and offsets.

#include "content/RecordFileSet.h"
#include "fuzz/FuzzInput.h"
#include "tests/support/FakeSystemInfo.h"
#include "tests/support/MemoryFileSystem.h"

#include <string>
#include <vector>

namespace {

using qvr::CRecordFileSet;
using qvr::fuzz::FuzzInput;
using qvr::fuzz::Require;

// Works on any chain, including one with no files, so each check has to hold when the counts are
// zero.
void Lookups(const CRecordFileSet& set, FuzzInput& in) {
    for (int step = 0; step < 64 && !in.Empty(); ++step) {
        const std::int32_t n = in.Interesting(set.RecordCount());
        const std::int32_t offset = in.Interesting(set.DataSize());
        switch (in.Below(5)) {
        case 0: {
            const auto record = set.Record(n);
            Require(!record || record->size() <= static_cast<std::size_t>(set.DataSize()),
                    "a record lies inside the set");
            break;
        }
        case 1:
            (void)set.RecordAtOffset(offset);
            break;
        // Two of the five cases lead here, which gives copies twice the share of the other
        // lookups. The room is 0 to 31 bytes, and 0 leaves just the two guard bytes.
        case 2:
        case 3: {
            const std::size_t room = in.Byte() % 32;
            std::vector<std::uint8_t> buffer(room + 2, 0x5A);
            const std::span<std::uint8_t> inside(buffer.data() + 1, room);
            (void)(in.Bool() ? set.CopyRecord(n, inside) : set.CopyAtOffset(offset, inside));
            Require(buffer.front() == 0x5A && buffer.back() == 0x5A, "a copy stays in its buffer");
            break;
        }
        default: {
            const std::int32_t at = set.OffsetOf(n);
            // In a set with no data no offset can be inside, so -1 is then the one answer that
            // passes.
            Require(at == -1 || (at >= 0 && at < set.DataSize()), "an offset is -1 or inside");
            if (at != -1) {
                // Ties the two lookups together: an offset given for a record must be accepted by
                // the lookup that goes the other way. The records themselves are not compared.
                Require(set.RecordAtOffset(at).has_value(), "the offset of a record finds it");
            }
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
    const auto set = CRecordFileSet::Create(files, system);
    // Create gives a pointer, so this must hold before the set is used below.
    Require(set != nullptr, "a set is made with enough memory");

    // A count of 0 leaves the set empty, and the lookups then run on it as it is.
    const int count = static_cast<int>(in.Below(5));
    for (int f = 0; f < count; ++f) {
        const std::string path = "/book/PART" + std::to_string(f) + ".MED";
        // The high bit selects a full 16-bit record size; otherwise the size is 0 to 8. A byte of
        // 0x14 gives 20 % 9 = 2.
        const std::uint8_t sizeByte = in.Byte();
        const std::uint16_t recordSize =
            (sizeByte & 0x80) ? in.Word16() : static_cast<std::uint16_t>(sizeByte % 9);
        files.files[path] = in.Chunk();
        const std::int32_t before = set->RecordCount();
        // No image is ever stored under MISSING.MED, so this path tests a file that cannot be
        // found. The loop goes on after a refusal, so later files may still join the chain.
        const bool added = set->AddFile(in.Bool() ? path : "/book/MISSING.MED", recordSize);
        Require(added || set->RecordCount() == before, "a refused file leaves the chain");
    }
    Lookups(*set, in);
    return 0;
}
