#pragma once
// The topic window's rules without its widgets: which buttons it has, the "Quick Find:" outline,
// where every part goes for a client size, the marks it paints, and its desktop entry.

#include "navigation/LineOpening.h"
#include "platform/Profile.h"
#include "platform/Types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qvr {

inline constexpr int kTopicHelpContext = 1101;
// The topic shown without "Quick Find:".
inline constexpr std::uint32_t kNoOutlineTopic = 4;
// A section text this long or shorter gets no button.
inline constexpr std::size_t kSectionButtonThreshold = 65;
inline constexpr std::string_view kQuickFindLabel = "Quick Find:";
inline constexpr std::string_view kIntroductionEntry = "Introduction";
inline constexpr Size kMinTopicFrame{320, 240};
inline constexpr int kHelloBackgroundPicture = 254;
inline constexpr int kExtraBackgroundPicture = 253;

// kDocTopic, kDocTopicHello, kDocTopicExtra.
int TopicDocumentType(TopicSection section);
// pictures::art::kInfoWindowIcon, kHelloWindowIcon, kExtraWindowIcon.
int TopicIcon(TopicSection section);

// True when a section's text earns its button.
inline bool HasSectionButton(std::optional<std::string_view> text) {
    return text && text->size() > kSectionButtonThreshold;
}

// True when an Info window of this topic shows the "Quick Find:" list.
inline bool HasQuickFind(std::uint32_t topicKey, TopicSection section) {
    return section == TopicSection::Info && (topicKey & 0xFFFFu) != kNoOutlineTopic;
}

// The entries of the "Quick Find:" list from the topic's outline: the parts between "\r"
// marks after the first one (the first shown as "Introduction"), and a last part ended by
// "\m0". Entry i stands for section i of the topic text.
std::vector<std::string> OutlineEntries(std::string_view outline);

// The "Quick Find:" list's width.
inline constexpr int kQuickFindWidth = 200;

// The horizontal extent the list gets when its widest entry is wider than its client area:
// 0.8 x the widest (truncated); nothing when every entry fits.
std::optional<int> QuickFindExtent(int widestEntry, int clientWidth);

struct TopicViewGeometry {
    Rect textPane;
    std::optional<Rect> quickFind;
    std::optional<Rect> helloButton;
    std::optional<Rect> extraButton;
    std::optional<Rect> infoButton;
    Point label;                   // the "Quick Find:" label
    std::optional<Point> noteMark; // where the note icon goes when the topic has notes
    Point bookmarkMark;            // where the bookmark icon goes when the record is marked
};

struct TopicViewShape {
    TopicSection section = TopicSection::Info;
    bool quickFind = false;
    bool hello = false;
    bool extra = false;
    int labelHeight = 20;
    int entryCount = 0;
    int itemHeight = 16;
    bool extentSet = false;
};

TopicViewGeometry LayOutTopicView(const TopicViewShape& shape, Size client);

// A topic window's desktop entry, section "DOCUMENT" d.
struct TopicDocument {
    std::uint32_t topicKey = 0;
    std::string title; // the caption
    std::string searchText;
    std::string sectionList;
    bool wholeWord = false;
};
bool SaveTopicDocument(ProfileFile& settings, int d, const TopicDocument& document);
// Reads and removes the entry; the caption is the book's title of the topic with the section's
// suffix, the same a window opened from a list gets. Nothing without a title or a topic.
std::optional<TopicDocument> TakeTopicDocument(ProfileFile& settings, int d, TopicSection section,
                                               const class TitleSource& titles);

} // namespace qvr
