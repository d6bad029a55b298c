// The search engine against the plain reference search, with both the book's texts and the
// query taken from the input. A text may be a piece repeated, so that front matter reaches past
// its 30,000-character parts without a huge input.

#include "fuzz/FuzzInput.h"
#include "search/ReferenceSearch.h"
#include "search/SearchEngine.h"
#include "tests/support/SearchTestBook.h"

#include <string>
#include <vector>

namespace {

using qvr::fuzz::FuzzInput;
using qvr::fuzz::Require;

std::string Text(FuzzInput& in) {
    const std::uint8_t repeat = in.Byte();
    const std::string piece = in.Text();
    if (repeat < 0xC0 || piece.empty()) {
        return piece;
    }
    const std::size_t times =
        std::min<std::size_t>(70000 / piece.size() + 1, 1 + (repeat & 0x3F) * 64);
    std::string text;
    for (std::size_t t = 0; t < times; ++t) {
        text += piece;
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    const std::uint8_t flags = in.Byte();
    qvr::SearchRequest request;
    request.wordRule = (flags & 0x40) ? qvr::WordRule::WholeWord : qvr::WordRule::Anywhere;
    request.areas = {(flags & 1) != 0, (flags & 2) != 0,  (flags & 4) != 0,
                     (flags & 8) != 0, (flags & 16) != 0, (flags & 32) != 0};
    request.query = in.Text();
    std::vector<std::string> texts(1 + in.Below(14));
    for (auto& text : texts) {
        text = Text(in);
    }
    const qvr::test::SearchTestBook book(texts);
    Require(book.Opened(), "the book opens");

    qvr::test::RecordingSearchCallback callback;
    const auto result = qvr::RunSearch(book.Set(), request, callback);
    const auto expected = qvr::ReferenceSearch(book.Set(), request);
    Require(result.hits.RecordCount() + 1 == static_cast<std::int32_t>(expected.size()),
            "both searches cover the same records");
    for (std::size_t r = 0; r < expected.size(); ++r) {
        Require(result.hits.Flag(static_cast<std::int64_t>(r)) == expected[r],
                "the engine finds what the plain search finds");
    }
    return 0;
}
