#pragma once
// Cutting a line of text into lines no wider than a width, for the printed title and notes.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qvr {

// Lines of text, each at most maxWidth wide by width(character) and at most maxCharacters long.
// A line that grows too wide is cut just after its last character that isBreak accepts; one
// without such a character is cut before the character that would pass the width, so no line is
// ever wider than maxWidth unless it is a single character. Nothing is lost or repeated: the
// lines joined give the text back.
std::vector<std::string> WrapToWidth(std::string_view text, int maxWidth,
                                     const std::function<int(unsigned char)>& width,
                                     const std::function<bool(unsigned char)>& isBreak,
                                     std::size_t maxCharacters = std::string::npos);

} // namespace qvr
