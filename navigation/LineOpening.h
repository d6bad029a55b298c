#pragma once
// Opening a line of a topic list: the request it hands the main frame (topic and section from
// the line's record number, the title without its section part, the list's own search), and
// the rules that say which of the list's commands a line allows.

#include "shell/TopicRequest.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace qvr {

class CTopicListModel;
class TitleSource;

inline constexpr std::string_view kHelloMark = "- Hello, Doctor?";
inline constexpr std::string_view kExtraMark = "- Extra! Extra!";

enum class TopicSection : int { Info = kSectionInfo, Hello = kSectionHello, Extra = kSectionExtra };

// The caption of a topic window for a section (TopicWindowCaption): every topic window, opened
// or restored, takes its caption from here, so the open-topic look-up finds it again.
inline std::string CaptionFor(std::string_view title, TopicSection section) {
    return TopicWindowCaption(title, static_cast<int>(section));
}

// The title cut before "- Hello, Doctor?" and before "- Extra! Extra!" when either occurs
// after the first character (the blank before it goes too).
std::string TopicTitleOf(std::string_view title);

struct RowRequest {
    CTopicRequest request; // topicKey 0 when the row names no record
    TopicSection section = TopicSection::Info;
};

// The request for row of a topic list: the row's record gives the topic and the section, the
// titles file the title; a search-result list passes its own query and whole-word rule.
RowRequest RequestForRow(const CTopicListModel& model, std::int32_t row, const TitleSource& titles,
                         std::string_view searchText, bool wholeWord);

// The commands of a topic list for its selected row.
struct ListCommandState {
    // cmd::kTopicInformation, also Enter, a double click and the preview's picture button.
    bool topicInformation = false;
    bool hello = false;    // cmd::kHelloDoctor
    bool extra = false;    // cmd::kExtraExtra
    bool bookmark = false; // cmd::kBookmark
};
ListCommandState CommandStateOf(const CTopicListModel& model, std::int32_t row,
                                bool haveBookmarkList);

} // namespace qvr
