/*
 * Splits text into lines by adding one character at a time and cutting as soon as the running
 * width or length passes its limit.
 */
#include "textengine/PrintWrap.h"

namespace qvr {

std::vector<std::string> WrapToWidth(std::string_view text, int maxWidth,
                                     const std::function<int(unsigned char)>& width,
                                     const std::function<bool(unsigned char)>& isBreak,
                                     std::size_t maxCharacters) {
    std::vector<std::string> lines;
    std::string line;
    int lineWidth = 0;
    auto measure = [&](std::string_view s) {
        int w = 0;
        for (const char c : s) {
            w += width(static_cast<unsigned char>(c));
        }
        return w;
    };
    for (const char c : text) {
        line.push_back(c);
        lineWidth += width(static_cast<unsigned char>(c));
        // What remains after a cut can still be too wide, hence a loop; it stops at one character,
        // which is kept however wide it is.
        while (line.size() > 1 && (lineWidth > maxWidth || line.size() > maxCharacters)) {
            // The last break before the character just added, so the cut keeps at least one.
            std::size_t cut = std::string::npos;
            // With characters 10 wide, maxWidth 30 and the space as a break, "ab c" measures 40:
            // the space at 2 gives cut 3, so "ab " is finished and "c" goes on.
            for (std::size_t i = line.size() - 1; i-- > 0;) {
                if (isBreak(static_cast<unsigned char>(line[i]))) {
                    cut = i + 1;
                    break;
                }
            }
            if (cut == std::string::npos) {
                cut = line.size() - 1;
            }
            lines.push_back(line.substr(0, cut));
            line.erase(0, cut);
            lineWidth = measure(line);
        }
    }
    // Empty text still yields one empty line.
    if (!line.empty() || lines.empty()) {
        lines.push_back(line);
    }
    return lines;
}

} // namespace qvr
