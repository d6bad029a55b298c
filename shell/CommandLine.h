#pragma once
// The arguments that ask only for a text (the usage or the version): the program answers them
// before it opens a window or looks for a running copy, so they work without a display.

#include <string>
#include <vector>

namespace qvr {

enum class InfoRequest { None, Help, Version };

// The first --help (or -h) or --version among the arguments after the program name; the value
// of "--ini PATH" is a path, never a request.
InfoRequest FindInfoRequest(const std::vector<std::string>& arguments);

// What the program prints for the request: the usage with its options, or its name and version.
std::string InfoText(InfoRequest request);

} // namespace qvr
