/*
 * Holds the topic window's rules as free functions that keep no state: section numbers, outline
 * entries, rectangles for a client size and the desktop entry. The layout is given the entry count
 * and the extent flag, so the outline and the extent are worked out before it. Saving and taking
 * an entry share one section name and the same five keys, so a key added to one belongs in the
 * other.
 */
#include "navigation/TopicViewLayout.h"

#include "navigation/EntrySources.h"
#include "navigation/TopicListSetup.h"

#include <algorithm>

namespace qvr {
namespace {

constexpr std::string_view kPartMark = "\\r";
constexpr std::string_view kLastPartMark = "\\m0";
constexpr int kSideColumn = 204;
constexpr Size kSectionButton{60, 50};
constexpr Size kInfoButton{156, 50};

} // namespace

int TopicDocumentType(TopicSection section) {
    switch (section) {
    case TopicSection::Hello:
        return 5;
    case TopicSection::Extra:
        return 6;
    case TopicSection::Info:
        break;
    }
    return 2;
}

int TopicIcon(TopicSection section) {
    switch (section) {
    case TopicSection::Hello:
        return 261;
    case TopicSection::Extra:
        return 262;
    case TopicSection::Info:
        break;
    }
    return 143;
}

std::vector<std::string> OutlineEntries(std::string_view outline) {
    std::vector<std::string> entries;
    // The marks are a backslash and a letter as plain text, not control characters. The outline
    // x\rA\rB\rC\m0 gives Introduction, B and C: x is dropped, A gives way to the fixed name but
    // keeps its place so later entries still match their sections, and C counts only because \m0
    // ends it.
    const auto first = outline.find(kPartMark);
    if (first == std::string_view::npos) {
        // No part marks at all: only the first character is dropped.
        outline = outline.empty() ? outline : outline.substr(1);
    } else {
        outline.remove_prefix(first + kPartMark.size());
        for (auto next = outline.find(kPartMark); next != std::string_view::npos;
             next = outline.find(kPartMark)) {
            entries.emplace_back(entries.empty() ? kIntroductionEntry : outline.substr(0, next));
            outline.remove_prefix(next + kPartMark.size());
        }
    }
    if (const auto end = outline.find(kLastPartMark);
        !outline.empty() && end != std::string_view::npos) {
        entries.emplace_back(entries.empty() ? kIntroductionEntry : outline.substr(0, end));
    }
    return entries;
}

std::optional<int> QuickFindExtent(int widestEntry, int clientWidth) {
    if (widestEntry <= clientWidth) {
        return std::nullopt;
    }
    // An entry exactly as wide as the client area still fits; 251 in a width of 196 gives 200.
    return static_cast<int>(widestEntry * 0.8);
}

TopicViewGeometry LayOutTopicView(const TopicViewShape& shape, Size client) {
    const int w = client.width;
    const int h = client.height;
    TopicViewGeometry g;
    if (shape.section != TopicSection::Info) {
        // For a 640 x 480 client the pane runs from 45, 53 to 594, 420 and the button starts at
        // 425, 5 pixels below it.
        g.textPane = Rect{w / 14, h / 9, w / 14 + (w - w / 7), h / 9 + (h - h / 9 - 60)};
        const int left = (w - kInfoButton.width) / 2;
        g.infoButton = Rect{left, h - 55, left + kInfoButton.width, h - 55 + kInfoButton.height};
        g.bookmarkMark = Point{10, 10};
        return g;
    }
    // At width 640 the narrower pane ends at 430 and the list starts at 436, a gap of 6.
    const int paneWidth = shape.quickFind ? w - 216 : w - 80;
    g.textPane = Rect{6, 6, 6 + paneWidth, 6 + (h - 12)};
    g.label = Point{w - kSideColumn, 60};
    g.noteMark = Point{w - 70, 16};
    g.bookmarkMark = Point{w - 40, 16};
    if (shape.quickFind) {
        const int rows = shape.entryCount + (shape.extentSet ? 3 : 1);
        // The list gets one row more than its entries, or three with an extent, but stops 6 pixels
        // above the client's bottom edge; the outer max keeps a very low window from giving a
        // negative height. Five entries of 16 pixels without an extent take 96.
        const int height =
            std::max(0, std::min(rows * shape.itemHeight, h - shape.labelHeight - 66));
        const int top = shape.labelHeight + 60;
        g.quickFind = Rect{w - kSideColumn, top, w - kSideColumn + kQuickFindWidth, top + height};
    }
    if (shape.hello) {
        g.helloButton = Rect{w - 204, 6, w - 204 + kSectionButton.width, 6 + kSectionButton.height};
    }
    if (shape.extra) {
        g.extraButton = Rect{w - 138, 6, w - 138 + kSectionButton.width, 6 + kSectionButton.height};
    }
    return g;
}

bool SaveTopicDocument(ProfileFile& settings, int d, const TopicDocument& document) {
    const std::string section = DocumentSection(d);
    bool saved = settings.WriteText(section, "name", document.title);
    // The first failed write stops the rest; keys written before it are not taken back.
    saved = saved && settings.WriteText(section, "data", std::to_string(document.topicKey));
    saved = saved && settings.WriteText(section, "search", document.searchText);
    saved = saved && settings.WriteText(section, "sections", document.sectionList);
    return saved && settings.WriteInt(section, "wholeword", document.wholeWord ? 1 : 0);
}

std::optional<TopicDocument> TakeTopicDocument(ProfileFile& settings, int d, TopicSection section,
                                               const TitleSource& titles) {
    const std::string name = DocumentSection(d);
    TopicDocument document;
    document.topicKey = static_cast<std::uint32_t>(settings.ReadInt(name, "data", 0));
    document.searchText = settings.ReadFullText(name, "search").value_or(std::string());
    document.sectionList = settings.ReadFullText(name, "sections").value_or(std::string());
    document.wholeWord = settings.ReadInt(name, "wholeword", 0) != 0;
    // The keys go before the title is checked, so an entry that cannot be restored is removed too.
    for (const char* key : {"name", "data", "search", "sections", "wholeword"}) {
        (void)settings.DeleteKey(name, key);
    }
    const std::string title = document.topicKey != 0 ? titles.Title(document.topicKey) : "";
    if (title.empty()) {
        return std::nullopt;
    }
    // The stored name is not read back: the caption is made as for a window opened from a list.
    document.title = CaptionFor(TopicTitleOf(title), section);
    return document;
}

} // namespace qvr
