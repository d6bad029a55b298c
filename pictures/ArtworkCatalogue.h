#pragma once
// The program's pictures as the windows name them: an icon, a bitmap or a cursor by resource
// number (the three are separate namespaces, so icon 2 and bitmap 2 are different pictures), or a
// bitmap by name. Each entry gives the size the windows lay themselves out for and the SVG source
// the picture is drawn from; the Qt side (pictures/ui/Artwork.h) renders them.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace qvr::pictures {

enum class ArtKind : std::uint8_t { Icon, Bitmap, Cursor };

struct ArtworkEntry {
    ArtKind kind;
    int number;            // 0 for a bitmap known only by name
    std::string_view name; // empty for a numbered picture
    int width;             // the whole picture, every frame of a strip side by side
    int height;
    int frames;   // images of a strip laid left to right, each width / frames wide; else 1
    int hotspotX; // the pointer's tip, cursors only
    int hotspotY;
    std::string_view file; // the SVG source under resources/art/
    std::string_view what; // what it shows, for the artwork sheet and for review
    // A 16 x 16 drawing of a square icon for title bars and menus, where the full-size one
    // would thin out; empty when the full-size source serves.
    std::string_view smallFile = {};

    int FrameWidth() const { return width / frames; }
};

// Every picture of the program, in the order of the artwork sheet.
std::span<const ArtworkEntry> AllArtwork();

const ArtworkEntry* FindArtwork(ArtKind kind, int number);
const ArtworkEntry* FindArtwork(std::string_view name);

// Resource numbers the windows use, so no caller spells a bare number.
namespace art {
inline constexpr int kProgramIcon = 2;
inline constexpr int kMainToolbar = 2;        // bitmap: the frame's nine toolbar images
inline constexpr int kTopicListToolbar = 137; // bitmap: the list window's "Find next" image
inline constexpr int kNoteIcon = 130;         // the note marker inside topic text
inline constexpr int kInfoWindowIcon = 143;
inline constexpr int kTopicListIcon = 144;
inline constexpr int kSearchResultIcon = 145;
inline constexpr int kBackground = 148;
inline constexpr int kNoteMarker = 151;
inline constexpr int kBookmarkMarker = 152;
inline constexpr int kSplash = 154;
inline constexpr int kPreviewCursor = 188;
inline constexpr int kPictureButtonUp = 243;
inline constexpr int kPictureButtonDown = 273;
inline constexpr int kExtraPicture = 253;
inline constexpr int kHelloPicture = 254;
inline constexpr int kHelloWindowIcon = 261;
inline constexpr int kExtraWindowIcon = 262;
inline constexpr int kWelcomePicture = 275;
inline constexpr int kCreditsPicture = 284;
// The search animation's four frames in the order they are shown.
inline constexpr int kSearchFrames[4] = {227, 230, 228, 229};
// The topic text's inline icons, indexed by the icon number of the text minus one.
inline constexpr int kInlineIcons[6] = {180, 285, 264, 266, 265, 263};
inline constexpr std::string_view kHelloUp = "HELLODOC_U";
inline constexpr std::string_view kHelloDown = "HELLODOC_D";
inline constexpr std::string_view kExtraUp = "EXTRA_U";
inline constexpr std::string_view kExtraDown = "EXTRA_D";
inline constexpr std::string_view kInfoUp = "INFO_BUTTON_U";
inline constexpr std::string_view kInfoDown = "INFO_BUTTON_D";
} // namespace art

} // namespace qvr::pictures
