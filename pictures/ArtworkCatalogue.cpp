/*
 * Holds the fixed table of the program's pictures and looks entries up in it. A caller asks by
 * kind and number or by name, and both searches go through the table from the top and return the
 * first match, or null when there is none. The table is constant and lives as long as the program,
 * so the returned pointers and the span stay valid and nobody has to free them.
 */
#include "pictures/ArtworkCatalogue.h"

#include <algorithm>
#include <array>

namespace qvr::pictures {
namespace {

// Short names for the kind column of the table below; the unnamed namespace keeps them out of
// other sources.
constexpr ArtKind I = ArtKind::Icon;
constexpr ArtKind B = ArtKind::Bitmap;
constexpr ArtKind C = ArtKind::Cursor;

// Columns follow ArtworkEntry: kind, number, name, width, height, frames, hotspot x and y, source,
// description and, for some icons, a 16 x 16 source. The array's length is deduced from the rows,
// so adding a picture needs no count changed. The width covers a whole strip and must divide
// evenly by the frames: the main toolbar's 279 over 9 frames gives 31 each, the width of the
// single topic list image. A new row needs a kind and number, or a name, not used by another row,
// since a lookup would stop at the earlier one.
constexpr std::array kArtwork{
    ArtworkEntry{I, 2, "", 32, 32, 1, 0, 0, "icon-program.svg", "program icon",
                 "icon-program-16.svg"},
    ArtworkEntry{B, 2, "", 279, 24, 9, 0, 0, "toolbar-main.svg",
                 "main toolbar: topic list, print, search, font, note, bookmark, highlighter, "
                 "remove highlight, help"},
    ArtworkEntry{B, 137, "", 31, 24, 1, 0, 0, "toolbar-list.svg", "topic list toolbar: find next"},
    ArtworkEntry{I, 143, "", 32, 32, 1, 0, 0, "icon-window-info.svg", "topic window",
                 "icon-window-info-16.svg"},
    ArtworkEntry{I, 261, "", 32, 32, 1, 0, 0, "icon-window-hello.svg", "Hello, Doctor? window",
                 "icon-window-hello-16.svg"},
    ArtworkEntry{I, 262, "", 32, 32, 1, 0, 0, "icon-window-extra.svg", "Extra! Extra! window",
                 "icon-window-extra-16.svg"},
    ArtworkEntry{I, 144, "", 32, 32, 1, 0, 0, "icon-window-list.svg", "topic list window",
                 "icon-window-list-16.svg"},
    ArtworkEntry{I, 145, "", 32, 32, 1, 0, 0, "icon-window-result.svg", "search result window",
                 "icon-window-result-16.svg"},
    ArtworkEntry{I, 151, "", 32, 32, 1, 0, 0, "icon-marker-note.svg", "note marker"},
    ArtworkEntry{I, 152, "", 32, 32, 1, 0, 0, "icon-marker-bookmark.svg", "bookmark marker"},
    ArtworkEntry{I, 227, "", 32, 32, 1, 0, 0, "icon-search-1.svg", "searching, frame 1"},
    ArtworkEntry{I, 230, "", 32, 32, 1, 0, 0, "icon-search-2.svg", "searching, frame 2"},
    ArtworkEntry{I, 228, "", 32, 32, 1, 0, 0, "icon-search-3.svg", "searching, frame 3"},
    ArtworkEntry{I, 229, "", 32, 32, 1, 0, 0, "icon-search-4.svg", "searching, frame 4"},
    ArtworkEntry{C, 188, "", 32, 32, 1, 10, 3, "cursor-preview.svg", "preview strip pointer"},
    ArtworkEntry{I, 180, "", 18, 14, 1, 0, 0, "inline-general.svg", "inline: general health"},
    ArtworkEntry{I, 285, "", 18, 14, 1, 0, 0, "inline-firstaid.svg", "inline: first aid"},
    ArtworkEntry{I, 264, "", 18, 14, 1, 0, 0, "inline-skin.svg", "inline: skin"},
    ArtworkEntry{I, 266, "", 18, 14, 1, 0, 0, "inline-stomach.svg", "inline: stomach"},
    ArtworkEntry{I, 265, "", 18, 14, 1, 0, 0, "inline-chest.svg", "inline: chest and breathing"},
    ArtworkEntry{I, 263, "", 18, 14, 1, 0, 0, "inline-rest.svg", "inline: aches and sleep"},
    ArtworkEntry{I, 130, "", 12, 12, 1, 0, 0, "inline-note.svg", "note in the text"},
    ArtworkEntry{B, 0, "HELLODOC_U", 60, 50, 1, 0, 0, "button-hello-up.svg", "Hello, Doctor? up"},
    ArtworkEntry{B, 0, "HELLODOC_D", 60, 50, 1, 0, 0, "button-hello-down.svg",
                 "Hello, Doctor? pressed"},
    ArtworkEntry{B, 0, "EXTRA_U", 60, 50, 1, 0, 0, "button-extra-up.svg", "Extra! Extra! up"},
    ArtworkEntry{B, 0, "EXTRA_D", 60, 50, 1, 0, 0, "button-extra-down.svg",
                 "Extra! Extra! pressed"},
    ArtworkEntry{B, 0, "INFO_BUTTON_U", 156, 50, 1, 0, 0, "button-info-up.svg", "back to topic up"},
    ArtworkEntry{B, 0, "INFO_BUTTON_D", 156, 50, 1, 0, 0, "button-info-down.svg",
                 "back to topic pressed"},
    ArtworkEntry{B, 243, "", 160, 80, 1, 0, 0, "picture-button-up.svg", "picture button up"},
    ArtworkEntry{B, 273, "", 160, 80, 1, 0, 0, "picture-button-down.svg", "picture button pressed"},
    ArtworkEntry{B, 284, "", 300, 350, 1, 0, 0, "picture-credits.svg", "credits"},
    ArtworkEntry{B, 154, "", 465, 312, 1, 0, 0, "picture-splash.svg", "splash"},
    ArtworkEntry{B, 275, "", 530, 260, 1, 0, 0, "picture-welcome.svg", "welcome"},
    ArtworkEntry{B, 254, "", 640, 480, 1, 0, 0, "picture-hello.svg", "Hello, Doctor? page"},
    ArtworkEntry{B, 253, "", 640, 480, 1, 0, 0, "picture-extra.svg", "Extra! Extra! page"},
    ArtworkEntry{B, 148, "", 800, 600, 1, 0, 0, "picture-background.svg", "workspace background"},
};

} // namespace

std::span<const ArtworkEntry> AllArtwork() {
    return kArtwork;
}

// The kind is part of the key because numbers repeat across kinds: number 2 is the program icon as
// an Icon and the main toolbar as a Bitmap.
const ArtworkEntry* FindArtwork(ArtKind kind, int number) {
    // Pictures known only by name all carry number 0. Without this test, asking for bitmap 0 would
    // return the first of them, HELLODOC_U, instead of null.
    if (number <= 0) {
        return nullptr;
    }
    const auto* found = std::find_if(kArtwork.begin(), kArtwork.end(), [&](const ArtworkEntry& e) {
        return e.kind == kind && e.number == number;
    });
    return found == kArtwork.end() ? nullptr : found;
}

// The match is exact and case-sensitive, so callers do best to pass the constants from the art
// namespace, such as kHelloUp.
const ArtworkEntry* FindArtwork(std::string_view name) {
    // Numbered pictures have no name, so a blank request must end here rather than match one of
    // them.
    if (name.empty()) {
        return nullptr;
    }
    const auto* found = std::find_if(kArtwork.begin(), kArtwork.end(),
                                     [&](const ArtworkEntry& e) { return e.name == name; });
    return found == kArtwork.end() ? nullptr : found;
}

} // namespace qvr::pictures
