/*
 * Splits and trims text without copying: the results are views into the caller's bytes and stay
 * valid only as long as those do.
 */
#include "platform/TextLines.h"

namespace qvr {

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsAsciiBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsAsciiBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string_view WithoutTrailingSpaces(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

std::string_view TakeLine(std::string_view& text) {
    const std::size_t end = text.find('\n');
    // Without a line feed, end is npos and substr takes all that is left; "a\r\nb" gives "a" and
    // leaves "b".
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return line;
}

} // namespace qvr
