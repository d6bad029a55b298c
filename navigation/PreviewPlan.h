#pragma once
// What the preview pane shows for a list line, decided from the line's chapter tree entry (and
// the next one): which text pane, which short text, the picture button and the two marks. The
// pane reads the personal data only to ask whether the topic has notes.

#include "platform/Types.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace qvr {

inline constexpr std::string_view kUnknownTreeValue = "UNKNOWN TREE VALUE";

enum class PreviewPaneChoice { Keep, A, B };
enum class PictureState { Hidden, Up, Pressed };

struct PaneMargins {
    int left = 0, right = 0, top = 0, bottom = 0;
    friend bool operator==(const PaneMargins&, const PaneMargins&) = default;
};

struct PreviewPlan {
    bool draw = false; // false: no model or an empty entry; nothing is drawn
    PreviewPaneChoice pane = PreviewPaneChoice::Keep;
    // The short text record each pane is given, with its margins; nothing leaves it as it is.
    std::optional<std::uint32_t> paneAText;
    PaneMargins paneAMargins;
    std::optional<std::uint32_t> paneBText;
    PaneMargins paneBMargins;
    bool clearPaneA = false;
    PictureState button = PictureState::Hidden;
    bool notesMark = false;
    bool bookmarkMark = false;
    bool unknown = false; // "UNKNOWN TREE VALUE"
};

struct PreviewFacts {
    // Whether the topic of a record number has notes (its note anchor table exists).
    std::function<bool(std::uint16_t)> hasNotes;
    // Whether the bookmark list holds a record key.
    std::function<bool(std::uint32_t)> bookmarked;
};

// entry is the line's entry, next the entry after it.
PreviewPlan PlanPreview(std::uint32_t entry, std::uint32_t next, bool haveModel,
                        const PreviewFacts& facts);

// The layout of the preview pane (w x h) and of its strip.
struct PreviewLayout {
    Rect paneA;
    Rect paneB;
    Rect strip;
};
PreviewLayout LayOutPreview(Size pane, bool paneAVisible);
struct StripLayout {
    Rect button;
    Point marks;
};
StripLayout LayOutStrip(Size strip);

// The marks' erase rectangle and icon places at the marks position.
struct MarkPlaces {
    Rect erase;
    std::optional<Point> noteIcon;
    std::optional<Point> bookmarkIcon;
};
MarkPlaces PlaceMarks(Point at, bool notes, bool bookmark);

} // namespace qvr
