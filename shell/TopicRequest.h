#pragma once
// A request to open a topic window: the topic's Info record key, the window title, the search
// terms to mark and the sections they go with. Whoever posts WM_QVR_OPENTOPIC hands the request
// to the main frame with the message; the frame frees it.

#include <cstdint>
#include <string>
#include <string_view>

namespace qvr {

struct CTopicRequest {
    std::int32_t topicKey = 0; // record key of the topic's Info record
    std::string title;         // the window title; an open window with this title is reused
    std::string searchText;    // terms separated by '|'; empty: none
    std::string sectionList;   // sections of the terms separated by '|'; empty: all
    bool wholeWord = false;    // the search the terms come from matched whole words only
};

// The sections of a topic.
inline constexpr int kSectionInfo = 0;
inline constexpr int kSectionHello = 1;
inline constexpr int kSectionExtra = 2;

// The section of record r and the key of its topic's Info record.
constexpr int SectionOfRecord(std::int32_t record) {
    return record >= 1 ? static_cast<int>((record - 1) % 3) : 0;
}
constexpr std::int32_t TopicKeyOfRecord(std::int32_t record) {
    return record - SectionOfRecord(record);
}

// The caption a topic window showing section gets for title: the section's suffix
// (" - Hello, Doctor?", " - Extra! Extra!") is appended unless the title already holds it. The
// main frame compares this caption, not the bare title, when it looks for an open window.
std::string TopicWindowCaption(std::string_view title, int section);

} // namespace qvr
