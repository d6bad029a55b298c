#include "personal/BookmarkList.h"

#include <algorithm>

namespace qvr {
namespace {

constexpr std::string_view kSection = "Bookmarks";
constexpr std::string_view kNumber = "number";

std::string BookKey(std::uint32_t i) {
    return "book" + std::to_string(i);
}

// The decimal number at the start of text (blanks, a sign, digits); 0 without digits.
std::uint32_t ParseKey(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    std::uint64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = std::min<std::uint64_t>(value * 10 + static_cast<std::uint64_t>(text[i] - '0'),
                                        0xFFFFFFFFull);
    }
    const auto low = static_cast<std::uint32_t>(value);
    return negative ? 0u - low : low;
}

} // namespace

void CBookmarkList::Load() {
    entries_.clear();
    const std::int32_t number = settings_.ReadInt(kSection, kNumber, 0);
    for (std::int32_t i = 1; i <= number; ++i) {
        const std::string value =
            settings_.ReadText(kSection, BookKey(static_cast<std::uint32_t>(i)));
        const auto comma = value.find(',');
        if (value.empty() || comma == std::string::npos) {
            continue;
        }
        const std::uint32_t key = ParseKey(std::string_view(value).substr(0, comma));
        entries_.push_back({key, LookUpTitle(titles_, static_cast<std::uint16_t>(key & 0xFFFF))});
    }
}

bool CBookmarkList::Save() {
    const std::int32_t oldNumber = settings_.ReadInt(kSection, kNumber, 0);
    bool saved = true;
    for (std::uint32_t i = 1; i <= Count(); ++i) {
        const Entry& entry = entries_[i - 1];
        const std::string value =
            std::to_string(static_cast<std::int32_t>(entry.key)) + "," + entry.title;
        saved = settings_.WriteText(kSection, BookKey(i), value) && saved;
    }
    for (std::int64_t i = std::int64_t{Count()} + 1; i <= oldNumber; ++i) {
        saved = settings_.DeleteKey(kSection, BookKey(static_cast<std::uint32_t>(i))) && saved;
    }
    saved = settings_.WriteText(kSection, kNumber, std::to_string(Count())) && saved;
    entries_.clear();
    return saved;
}

bool CBookmarkList::Contains(std::uint32_t key) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& entry) { return (entry.key & 0xFFFF) == (key & 0xFFFF); });
}

void CBookmarkList::Add(std::uint32_t key, std::string title) {
    entries_.push_back({key, std::move(title)});
}

bool CBookmarkList::Remove(std::uint32_t index) {
    if (index == 0 || index > Count()) {
        return false;
    }
    entries_.erase(entries_.begin() + (index - 1));
    Save();
    Load();
    return true;
}

void CBookmarkList::Toggle(std::uint32_t key, std::string title) {
    for (std::uint32_t i = 1; i <= Count(); ++i) {
        if ((entries_[i - 1].key & 0xFFFF) == (key & 0xFFFF)) {
            Remove(i);
            return;
        }
    }
    Add(key, std::move(title));
}

std::uint32_t CBookmarkList::GetKey(std::uint32_t index) const {
    return index >= 1 && index <= Count() ? entries_[index - 1].key : 0;
}

std::string CBookmarkList::GetTitle(std::uint32_t index) const {
    return index >= 1 && index <= Count() ? entries_[index - 1].title : std::string();
}

} // namespace qvr
