/*
 * Builds numbered key and section names by joining a fixed word and a decimal number, with no
 * separator, padding or range check, so the caller decides where numbering starts.
 */
#include "shell/SettingsCatalogue.h"

namespace qvr::settings {
namespace {

std::string Numbered(std::string_view word, int n) {
    return std::string(word) + std::to_string(n);
}

std::string_view DesktopWord(DesktopField field) {
    switch (field) {
    case DesktopField::DocType:
        return "doctype";
    case DesktopField::Top:
        return "top";
    case DesktopField::Left:
        return "left";
    case DesktopField::Bottom:
        return "bottom";
    case DesktopField::Right:
        return "right";
    case DesktopField::State:
        return "state";
    }
    // Reached only by a value outside the enumeration, because the switch covers all six fields. A
    // new field needs its own case, or its key would collide with a doctype key.
    return "doctype";
}

} // namespace

std::string DesktopKey(DesktopField field, int n) {
    return Numbered(DesktopWord(field), n);
}

std::string DocumentSection(int n) {
    return Numbered(document::kSectionPrefix, n);
}

std::string BookmarkKey(int n) {
    return Numbered(bookmarks::kBookPrefix, n);
}

std::string SearchEntryKey(int n) {
    return Numbered(simplesearch::kEntryPrefix, n);
}

} // namespace qvr::settings
