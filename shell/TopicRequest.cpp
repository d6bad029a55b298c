/*
 * Builds a topic window's caption from the topic's title and the section shown.
 */
#include "shell/TopicRequest.h"

namespace qvr {

std::string TopicWindowCaption(std::string_view title, int section) {
    std::string caption(title);
    const auto addSuffix = [&caption](std::string_view mark) {
        // The mark may stand anywhere in the title, so a finished caption passed in again comes
        // back unchanged.
        if (caption.find(mark) == std::string::npos) {
            caption += ' ';
            caption += mark;
        }
    };
    if (section == kSectionHello) {
        addSuffix("- Hello, Doctor?");
    } else if (section == kSectionExtra) {
        addSuffix("- Extra! Extra!");
    }
    return caption;
}

} // namespace qvr
