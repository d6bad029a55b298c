/*
 * Turns a row of a list into the request for its topic window and into the flags for the list's
 * commands. Both work from what the model holds for the row: RequestForRow hands its record key to
 * TargetOf and takes the title from the titles file, while CommandStateOf tests the entry itself.
 * A row without a record gives the default result.
 */
#include "navigation/LineOpening.h"

#include "content/ChapterTree.h"
#include "navigation/TopicListModel.h"
#include "personal/ListDialogs.h"

namespace qvr {
namespace {

void CutBefore(std::string& title, std::string_view mark) {
    const auto at = title.find(mark);
    // With "Asthma - Extra! Extra!" the mark is at 7 and the title shrinks to 6 characters,
    // "Asthma". A mark at 0 is left alone, since at - 1 would wrap to a huge size.
    if (at != std::string::npos && at > 0) {
        title.resize(at - 1);
    }
}

} // namespace

std::string TopicTitleOf(std::string_view title) {
    std::string cut(title);
    CutBefore(cut, kHelloMark);
    CutBefore(cut, kExtraMark);
    return cut;
}

RowRequest RequestForRow(const CTopicListModel& model, std::int32_t row, const TitleSource& titles,
                         std::string_view searchText, bool wholeWord) {
    RowRequest opening;
    CTopicRequest& request = opening.request;
    const std::uint32_t key = model.RowKey(row);
    if ((key & 0xFFFFu) == 0) {
        return opening;
    }
    const GotoTarget target = TargetOf(key, TopicTitleOf(titles.Title(key & 0xFFFFu)));
    request.topicKey = static_cast<std::int32_t>(target.topicKey);
    request.title = target.title;
    request.searchText = std::string(searchText);
    request.wholeWord = wholeWord;
    opening.section = static_cast<TopicSection>(target.section);
    return opening;
}

ListCommandState CommandStateOf(const CTopicListModel& model, std::int32_t row,
                                bool haveBookmarkList) {
    ListCommandState state;
    if (row < 0 || row >= model.RowCount()) {
        return state;
    }
    const ChapterTreeEntry entry(model.RowEntry(row, 0));
    const std::uint32_t number = entry.Number();
    // A row opens when it names a record and is no placeholder: one real hit in a result list
    // opens as well as many.
    state.topicInformation =
        entry.RecordKey() != 0 && !entry.IsPlaceholder() && !model.RowIsNotOpenable(row);
    state.hello = state.topicInformation && number % 3 == 2;
    // Number 5 allows hello, 6 allows extra and 4 neither; 0 needs its own test because 0 % 3 is
    // also 0.
    state.extra = state.topicInformation && number != 0 && number % 3 == 0;
    state.bookmark = haveBookmarkList && entry.IsBookmarkable();
    return state;
}

} // namespace qvr
