/*
 * Looks a title up by the key's low 16 bits, so keys differing only above them share one title.
 */
#include "content/RecordKey.h"

#include "platform/TextLines.h"
namespace qvr {

std::string TitleOf(const CRecordFile* titles, std::uint32_t key) {
    if (titles == nullptr) {
        return {};
    }
    const auto text = titles->RecordText(RecordNumberOf(key));
    if (!text) {
        return {};
    }
    return std::string(WithoutTrailingSpaces(*text));
}

} // namespace qvr
