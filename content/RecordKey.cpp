/*
 * Finds a title by the number in a record key and returns a string of its own, which outlives the
 * titles file's image.
 */
#include "content/RecordKey.h"

namespace qvr {

std::string TitleOf(const CRecordFile* titles, std::uint32_t key) {
    if (titles == nullptr) {
        return {};
    }
    const auto text = titles->RecordText(RecordNumberOf(key));
    if (!text) {
        return {};
    }
    const auto end = text->find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(text->substr(0, end + 1));
}

} // namespace qvr
