/*
 * Keeps an ordered list of bookmarked topic keys with their titles and mirrors it in one settings
 * section, where book1, book2 and so on hold "key,title" and number holds the count. Load fills
 * the list from there and looks each title up afresh instead of using the stored one; Store writes
 * the whole list back, renumbered from 1. Callers' indexes start at 1, and two keys match when
 * their low 16 bits do. Remove and Toggle write at once, while Add changes only memory. Save
 * empties the list after writing, so Load is needed before it is used again.
 */
#include "personal/BookmarkList.h"

#include "platform/AnsiText.h"

#include "platform/Profile.h"

#include <algorithm>
#include <map>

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
    for (; i < text.size() && IsAsciiDigit(text[i]); ++i) {
        // Capping at each digit keeps the value within 32 bits, so the next multiplication by 10
        // cannot overflow 64 bits however long the text is.
        value = std::min<std::uint64_t>(value * 10 + static_cast<std::uint64_t>(text[i] - '0'),
                                        0xFFFFFFFFull);
    }
    const auto low = static_cast<std::uint32_t>(value);
    // Undoes the signed form that Store writes: key 0xFFFF0001 is stored as -65535, and 0 - 65535
    // wraps back to 0xFFFF0001.
    return negative ? 0u - low : low;
}

// n when name is "book" n as the list writes it (any case, decimal without leading zeros).
std::optional<std::uint32_t> BookNumber(std::string_view name) {
    constexpr std::string_view kPrefix = "book";
    // The length test comes first so that name[4] exists. At most ten digits are let through,
    // which cannot overflow the 64-bit sum below; "book0" and "book07" are refused.
    if (name.size() <= kPrefix.size() || name.size() > kPrefix.size() + 10 || name[4] == '0') {
        return std::nullopt;
    }
    if (!EqualIgnoringAsciiCase(name.substr(0, kPrefix.size()), kPrefix)) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : name.substr(kPrefix.size())) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    // Ten digits can still exceed 32 bits: "book4294967296" gives no number.
    return value <= 0xFFFFFFFFull ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(value))
                                  : std::nullopt;
}

} // namespace

std::vector<std::uint32_t> CBookmarkList::StoredNumbers(std::int64_t first,
                                                        std::int64_t last) const {
    std::vector<std::uint32_t> numbers;
    // With the key names at hand, only numbers that are really present are returned, so a huge
    // stored count does not cause a read for each missing key.
    if (const auto names = settings_.KeyNames(kSection)) {
        for (const auto& name : *names) {
            const auto n = BookNumber(name);
            if (n && *n >= first && *n <= last) {
                numbers.push_back(*n);
            }
        }
        // Puts the numbers in list order whatever their order in the section, and drops repeats
        // such as "book3" and "BOOK3".
        std::sort(numbers.begin(), numbers.end());
        numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
        return numbers;
    }
    // Without key names, every number in the range is tried. The 64-bit counter can step past the
    // largest 32-bit count without overflowing.
    for (std::int64_t n = first; n <= last; ++n) {
        numbers.push_back(static_cast<std::uint32_t>(n));
    }
    return numbers;
}

// A value that is empty or has no comma is skipped, so the list can be shorter than the stored
// count. For "70000,Old" the key is 70000, and the title comes from record 4464, its low 16 bits.
void CBookmarkList::AddStored(std::string_view value) {
    const auto comma = value.find(',');
    if (value.empty() || comma == std::string_view::npos) {
        return;
    }
    const std::uint32_t key = ParseKey(value.substr(0, comma));
    entries_.push_back({key, LookUpTitle(titles_, static_cast<std::uint16_t>(key & 0xFFFF))});
}

void CBookmarkList::Load() {
    entries_.clear();
    if (const auto lines = settings_.ReadSection(kSection)) {
        LoadFrom(*lines);
        return;
    }
    const std::int32_t number = settings_.ReadInt(kSection, kNumber, 0);
    for (const std::uint32_t i : StoredNumbers(1, number)) {
        AddStored(settings_.ReadText(kSection, BookKey(i)));
    }
}

void CBookmarkList::LoadFrom(const std::vector<std::pair<std::string, std::string>>& lines) {
    // As the key-by-key reads would find them: the first line of each name wins.
    std::optional<std::int32_t> number;
    // The map yields the bookmarks in numeric order, and emplace keeps the value already there
    // when a number comes up again.
    std::map<std::uint32_t, std::string_view> books;
    for (const auto& [name, value] : lines) {
        if (!number && EqualIgnoringAsciiCase(name, kNumber)) {
            number = ProfileFile::ParseLeadingInt(value);
        } else if (const auto n = BookNumber(name)) {
            books.emplace(*n, value);
        }
    }
    // The limit is applied only after all lines are read, because Store writes number after the
    // books. Without a number line the limit is 0 and nothing is loaded.
    const std::int64_t last = number.value_or(0);
    for (const auto& [n, value] : books) {
        if (n >= 1 && n <= last) {
            AddStored(value);
        }
    }
}

bool CBookmarkList::Store() {
    std::vector<std::pair<std::string, std::string>> keys;
    keys.reserve(entries_.size() + 1);
    for (std::uint32_t i = 1; i <= Count(); ++i) {
        const Entry& entry = entries_[i - 1];
        keys.emplace_back(BookKey(i),
                          std::to_string(static_cast<std::int32_t>(entry.key)) + "," + entry.title);
    }
    keys.emplace_back(std::string(kNumber), std::to_string(Count()));
    return settings_.ReplaceSection(kSection, keys);
}

bool CBookmarkList::Save() {
    const bool saved = Store();
    entries_.clear();
    return saved;
}

bool CBookmarkList::Contains(std::uint32_t key) const {
    // Keys that differ only in their high half count as the same bookmark: 65541 matches 5.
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
    const bool stored = Store();
    // Reading back makes the list match what the settings now hold, with titles looked up again,
    // even if the write failed.
    Load();
    return stored;
}

// Removes the first matching entry, or appends a new one when none matches. The result tells
// whether the write succeeded, not whether the bookmark is now set.
bool CBookmarkList::Toggle(std::uint32_t key, std::string title) {
    for (std::uint32_t i = 1; i <= Count(); ++i) {
        if ((entries_[i - 1].key & 0xFFFF) == (key & 0xFFFF)) {
            return Remove(i);
        }
    }
    Add(key, std::move(title));
    return Store();
}

std::uint32_t CBookmarkList::GetKey(std::uint32_t index) const {
    // Index 0 or one past the end gives 0, so a caller walking the list should stop at Count() and
    // not at a zero key.
    return index >= 1 && index <= Count() ? entries_[index - 1].key : 0;
}

std::string CBookmarkList::GetTitle(std::uint32_t index) const {
    return index >= 1 && index <= Count() ? entries_[index - 1].title : std::string();
}

} // namespace qvr
