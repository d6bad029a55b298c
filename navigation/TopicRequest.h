#pragma once
// Opening a topic: the request a list, a button or a personal list hands the main frame, the
// caption the topic window will have, and the rules that say which lines can be opened.

#include <cstdint>
#include <string>
#include <string_view>

namespace qvr {

class CTopicListModel;
class TitleSource;

inline constexpr std::string_view kHelloMark = "- Hello, Doctor?";
inline constexpr std::string_view kExtraMark = "- Extra! Extra!";
inline constexpr std::string_view kHelloSuffix = " - Hello, Doctor?";
inline constexpr std::string_view kExtraSuffix = " - Extra! Extra!";

enum class TopicSection : int { Info = 0, Hello = 1, Extra = 2 };

// What opening a topic needs: the topic's Info record, the title, and the search to mark.
struct CTopicRequest {
    std::uint32_t topicKey = 0;
    std::string title;
    std::string searchText;
    std::string sectionList;
    // The whole-word rule of the search the text came from.
    bool wholeWord = false;
    TopicSection section = TopicSection::Info;
};

// The title cut before "- Hello, Doctor?" and before "- Extra! Extra!" when either occurs
// after the first character (the blank before it goes too).
std::string TopicTitleOf(std::string_view title);

// The caption of the topic window for a section: the title with " - Hello, Doctor?" or
// " - Extra! Extra!" added unless the title already holds it. Every topic window, opened or
// restored, takes its caption from here, so the open-topic look-up finds it again.
std::string CaptionFor(std::string_view title, TopicSection section);

// The request for row of a topic list: the row's record gives the topic and the section, the
// titles file the title (without its section part); a search-result list passes its own query
// and whole-word rule. topicKey 0 when the row has no record.
CTopicRequest RequestForRow(const CTopicListModel& model, std::int32_t row,
                            const TitleSource& titles, std::string_view searchText, bool wholeWord);

// The commands of a topic list for its selected row.
struct ListCommandState {
    bool topicInformation = false; // 148, Enter, double click, the preview's picture button
    bool hello = false;            // 32810
    bool extra = false;            // 32811
    bool bookmark = false;         // 32776
};
ListCommandState CommandStateOf(const CTopicListModel& model, std::int32_t row,
                                bool haveBookmarkList);

} // namespace qvr
