/*
 * Prepares what a topic list window needs and keeps its saved state. A spec is made first, for all
 * topics or for search hits, and its filter is then attached to a model, which takes it only if it
 * has one word per entry. Separate helpers size the window, cascade its frame, and save, take back
 * or discard its entries through a settings section and a file that share the document number.
 */
#include "navigation/TopicListSetup.h"

#include "navigation/RecordSources.h"
#include "navigation/TopicListModel.h"
#include "search/SearchCommand.h"
#include "search/SearchHits.h"
#include "shell/WindowPlacement.h"

#include <algorithm>

namespace qvr {
namespace {

constexpr int kMinListWidth = 172;
constexpr int kMinListHeight = 92;
constexpr int kListInset = 8;
constexpr int kExtraFrameWidth = 24;
constexpr int kFrameHeightLoss = 64;
constexpr Size kNoMainWindowClient{300, 300};

} // namespace

std::string DocumentSection(int d) {
    return "DOCUMENT" + std::to_string(d);
}

TopicListSpec OrdinaryList(std::uint32_t entryCount) {
    TopicListSpec spec;
    spec.title = std::string(kListTitle);
    spec.filter.assign(entryCount, 0);
    // Starts at 1 because word 0 holds the list kind, left 0 here. With 7 entries, words 1 and 4
    // are set.
    for (std::uint32_t e = 1; e < entryCount; ++e) {
        spec.filter[e] = e % 3 == 1 ? 1 : 0;
    }
    return spec;
}

TopicListSpec SearchResultList(std::uint32_t entryCount, const CSearchHits& hits, std::string query,
                               bool wholeWord) {
    TopicListSpec spec;
    spec.searchResult = true;
    spec.icon = kResultListIcon;
    spec.query = std::move(query);
    spec.wholeWord = wholeWord;
    spec.filter.assign(entryCount, 0);
    for (std::uint32_t e = 1; e < entryCount; ++e) {
        spec.filter[e] = hits.Flag(e);
        spec.hitCount += hits.Flag(e) == 1 ? 1 : 0;
    }
    if (entryCount > 0) {
        // Set outside the loop, so the list kind is not counted as a hit in the title.
        spec.filter[0] = 1;
    }
    spec.title = SearchResultTitle(spec.hitCount);
    return spec;
}

bool AttachListFilter(CTopicListModel& model, const TopicListSpec& spec) {
    return model.AttachFilter(std::make_shared<VectorFilterSource>(spec.filter));
}

bool AttachListSource(CTopicListModel& model, const CRecordFileSet& entries,
                      const TopicListSpec& spec) {
    return model.AttachSource(std::make_shared<RecordSetEntries>(entries),
                              std::make_shared<VectorFilterSource>(spec.filter));
}

Size ListWindowSizeFor(Size pane) {
    // Each side has its own minimum: a pane of 200 x 90 gives 192 x 92.
    return Size{std::max(pane.width - kListInset, kMinListWidth),
                std::max(pane.height - kListInset, kMinListHeight)};
}

// The first frame's top is remembered for good, and a later frame at that same top restarts the
// count at 1. A frame already as tall as the client area keeps its height and is only widened.
Rect CListFramePlacer::Place(Rect frame, std::optional<Size> mainClient) {
    const Size client = mainClient.value_or(kNoMainWindowClient);
    if (!firstTop_ || frame.top == *firstTop_) {
        firstTop_ = firstTop_.value_or(frame.top);
        count_ = 1;
    } else {
        ++count_;
    }
    // The first list loses nothing. In a client area 500 high, a frame at top 0 ends at 436, and a
    // second one a cascade step lower also ends at 436, as it is shorter by that step.
    const int cascade = kCascadeStep * (count_ - 1);
    frame.right += kExtraFrameWidth;
    if (frame.Height() < client.height) {
        frame.bottom = frame.top + client.height - kFrameHeightLoss - cascade;
        // A count that restarted at the corner while deeper lists stayed open would otherwise
        // reach below the client area.
        if (frame.top < client.height) {
            frame.bottom = std::min(frame.bottom, client.height);
        }
    }
    return frame;
}

// The path is recorded last, only after the entries have been written. A failure at any step ends
// the save there, and the steps already done are not undone.
bool SaveListDocument(ProfileFile& settings, FileSystem& files, int d,
                      const std::string& userDataFolder, const CTopicListModel& model,
                      bool searchResult, bool showsOwnModel) {
    if (searchResult || d <= 0) {
        return false;
    }
    const std::string section = DocumentSection(d);
    const bool sorted =
        showsOwnModel ? settings.WriteInt(section, "sort", 1) : settings.DeleteKey(section, "sort");
    if (!sorted) {
        return false;
    }
    const std::string path = userDataFolder + "Generic." + std::to_string(d);
    if (!model.SaveEntries(files, path)) {
        return false;
    }
    return settings.WriteText(section, "generic", path);
}

std::string TakeListDocument(ProfileFile& settings, int d) {
    const std::string section = DocumentSection(d);
    // Read before the key is deleted, as the path is kept nowhere else. The file itself stays for
    // the caller to read.
    std::string path = settings.ReadFullText(section, "generic").value_or(std::string());
    (void)settings.DeleteKey(section, "generic");
    return path;
}

void DiscardListDocument(ProfileFile& settings, FileSystem& files, int d,
                         const std::string& userDataFolder) {
    if (d <= 0) {
        return;
    }
    (void)files.Remove(userDataFolder + "Generic." + std::to_string(d));
    (void)files.Remove(userDataFolder + "Class." + std::to_string(d));
    (void)settings.DeleteKey(DocumentSection(d), "generic");
}

} // namespace qvr
