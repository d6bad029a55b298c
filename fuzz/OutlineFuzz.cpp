// The "Quick Find:" entries made of a random outline, and the section marks of a random text.

#include "fuzz/FuzzInput.h"
#include "tools/qvrbook/BookCheck.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t total = 0;
    for (const auto& entry : qvr::book::OutlineEntries(text)) {
        total += entry.size();
    }
    qvr::fuzz::Require(total <= size + 16, "entries are made of the outline's own text");
    (void)qvr::book::SectionMarks(text);
    return 0;
}
