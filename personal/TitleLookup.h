#pragma once
// Where the personal lists get a record's title: the book's titles file in the program, a
// small table in tests.

#include <cstdint>
#include <string>
#include <string_view>

namespace qvr {

class TitleLookup {
public:
    virtual ~TitleLookup() = default;
    // The stored title of the record, blanks and all; empty when there is none.
    virtual std::string Title(std::uint16_t recordNumber) const = 0;
};

// The personal lists' rule for a stored title's trailing blanks: they are removed one by one
// while the title is longer than two characters. Elsewhere a title loses all of them
// (WithoutTrailingSpaces).
inline std::string TrimTitleToTwo(std::string title) {
    while (title.size() > 2 && title.back() == ' ') {
        title.pop_back();
    }
    return title;
}

inline std::string LookUpTitle(const TitleLookup* titles, std::uint16_t recordNumber) {
    return titles ? TrimTitleToTwo(titles->Title(recordNumber)) : std::string();
}

} // namespace qvr
