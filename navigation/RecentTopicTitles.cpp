/*
 * Checks a remembered title against the book's current one: the key leads to its topic's title,
 * and both titles lose their section part and trailing blanks before they are compared.
 */
#include "navigation/RecentTopicTitles.h"

#include "navigation/LineOpening.h"

namespace qvr {
namespace {

std::string_view WithoutTrailingBlanks(std::string_view text) {
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

bool BookRecentTitles::StillNamed(std::uint32_t key, std::string_view title) const {
    const auto topic = static_cast<std::uint32_t>(TopicKeyOfRecord(static_cast<std::int32_t>(key)));
    const std::string book =
        TopicTitleOf(titles_.Title(static_cast<std::uint16_t>(topic & 0xFFFF)));
    const std::string stored = TopicTitleOf(title);
    // Two empty titles would compare equal, so an empty book title is refused first.
    return !WithoutTrailingBlanks(book).empty() &&
           WithoutTrailingBlanks(book) == WithoutTrailingBlanks(stored);
}

} // namespace qvr
