// `qvrdat list`, `check` and `export` (Markdown and JSON, with and without a book) on a USER.DAT
// of random bytes, the book's topic texts random too.

#include "fuzz/FuzzInput.h"
#include "tests/support/BookFileBuilder.h"
#include "tests/support/FakeSystemInfo.h"
#include "tests/support/FaultyFiles.h"
#include "tests/support/MemoryFileSystem.h"
#include "tools/qvrdat/Qvrdat.h"

#include <sstream>
#include <string>
#include <vector>

namespace {

using qvr::fuzz::FuzzInput;
using qvr::fuzz::Require;

const std::string kPath = "/user/USER.DAT";

int Run(qvr::RandomAccessFiles& files, const std::vector<std::string>& args,
        const qvr::BookAccess* book) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = qvr::RunQvrdat(args, files, out, err, book);
    Require(status >= 0 && status <= 2, "an exit status is 0, 1 or 2");
    return status;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    qvr::test::FaultyFiles files;
    const auto image = in.Chunk();
    files.Put(kPath, image);

    // A book of a few records whose titles and topic texts come from the input.
    qvr::test::MemoryFileSystem bookFiles;
    qvr::test::FakeSystemInfo system;
    qvr::test::ContentSetFiles book;
    const int records = static_cast<int>(in.Below(8));
    for (int r = 0; r < records; ++r) {
        book.titles.AddText(in.Text());
        book.shortTexts.AddText("");
        book.topicTexts.AddText(in.Text());
    }
    book.PutInto(bookFiles, "/book/");
    const qvr::BookAccess access{bookFiles, system};

    Run(files, {"list", kPath}, nullptr);
    Run(files, {"check", kPath}, nullptr);
    Run(files, {"export", kPath, "--format", "md"}, nullptr);
    Run(files, {"export", kPath, "--format", "json"}, nullptr);
    Run(files, {"export", kPath, "--book", "/book/", "--format", in.Bool() ? "md" : "json"},
        &access);
    Require(files.ChangingCalls() == 0, "reading commands write nothing");
    Require(files.Bytes(kPath) == image, "the file is left as it was");
    return 0;
}
