#pragma once
// The lines and blanks of the program's own text files (settings, tips, help lists, the book's
// source) and of stored titles: one rule for each, so every reader splits and trims alike.

#include <string_view>

namespace qvr {

// The blanks a line may carry at its ends: space, tab, and the CR of a line ended CR LF.
constexpr bool IsAsciiBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// text without the blanks at either end.
std::string_view TrimBlanks(std::string_view text);

// text without the spaces at its end: a stored title is padded with them.
std::string_view WithoutTrailingSpaces(std::string_view text);

// Takes the first line off text and returns it: the bytes before its line feed, less a CR just
// before it, so that files saved with either line end read the same. text keeps what follows;
// it is empty after the last line.
std::string_view TakeLine(std::string_view& text);

} // namespace qvr
