#pragma once
// What a topic list window is built from: an ordinary list of every topic or a search result,
// its filter (kept in memory, never written to a file), title and icon; the frame and pane
// sizes; and its desktop entry.

#include "platform/FileSystem.h"
#include "platform/Profile.h"
#include "platform/Types.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qvr {

class CRecordFileSet;
class CSearchHits;
class CTopicListModel;
class VectorFilterSource;

inline constexpr int kListDocumentType = 1;
inline constexpr int kListIcon = 144;
inline constexpr int kResultListIcon = 145;
inline constexpr int kListHelpContext = 1111;
inline constexpr std::string_view kListTitle = "List of Topics";

struct TopicListSpec {
    bool searchResult = false;
    std::uint32_t hitCount = 0;
    std::string title;
    int icon = kListIcon;
    // The search a result list was built from; each topic opened from it marks this query
    // under this whole-word rule, whatever was searched for since.
    std::string query;
    bool wholeWord = false;
    // One word per chapter tree entry; word 0 is the list kind (1 for a search result).
    std::vector<std::uint16_t> filter;
};

// Every topic: word e is 1 for the Info records (e mod 3 = 1).
TopicListSpec OrdinaryList(std::uint32_t entryCount);
// The records that matched: word e is the hit flag of record e; the title counts the hits.
TopicListSpec SearchResultList(std::uint32_t entryCount, const CSearchHits& hits, std::string query,
                               bool wholeWord);

// Attaches the spec's filter to a model that holds its entries; false when the sizes differ
// (the model then keeps no filter and the list cannot be made).
bool AttachListFilter(CTopicListModel& model, const TopicListSpec& spec);
// The entries and the spec's filter in one pass over the entries; false when either cannot be
// attached. The set is not owned and must outlive the model.
bool AttachListSource(CTopicListModel& model, const CRecordFileSet& entries,
                      const TopicListSpec& spec);

// The list window inside a list pane of pane: 8 pixels smaller each way, never below 172 x 92.
Size ListWindowSizeFor(Size pane);

// Places each new topic list frame: 24 pixels wider, and as tall as the main window's client
// area less 64 and less 22 for each list opened since the last one at the first one's top.
class CListFramePlacer {
public:
    // mainClient is the main window's client size, nothing without a main window.
    Rect Place(Rect frame, std::optional<Size> mainClient);

private:
    std::optional<int> firstTop_;
    int count_ = 0;
};

// The desktop entry of an ordinary list, in section "DOCUMENT" d: "sort" when the list shows
// its own model, the entries in "Generic." d in the user data folder, "generic" its path.
// A search-result list is never saved (false).
bool SaveListDocument(ProfileFile& settings, FileSystem& files, int d,
                      const std::string& userDataFolder, const CTopicListModel& model,
                      bool searchResult, bool showsOwnModel);
// What a restore reads: the saved entries' path, removed from the section; empty without one.
std::string TakeListDocument(ProfileFile& settings, int d);
// Closing without desktop saving: removes "Generic." d, "Class." d and the "generic" key.
void DiscardListDocument(ProfileFile& settings, FileSystem& files, int d,
                         const std::string& userDataFolder);

std::string DocumentSection(int d);

} // namespace qvr
