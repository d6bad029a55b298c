/*
 * Works out as plain values what the preview draws and where, and draws nothing itself.
 * PlanPreview turns the kind of a line's entry into a pane, a text record, a button state and
 * marks. The geometry is separate: LayOutPreview divides the pane, LayOutStrip centres the button
 * in the strip and gives the marks position, and PlaceMarks sets the icons from such a position.
 */
#include "navigation/PreviewPlan.h"

#include "content/ChapterTree.h"

#include <algorithm>

namespace qvr {

PreviewPlan PlanPreview(std::uint32_t value, std::uint32_t next, bool haveModel,
                        const PreviewFacts& facts) {
    PreviewPlan plan;
    if (!haveModel || value == 0) {
        return plan;
    }
    plan.draw = true;
    const ChapterTreeEntry entry(value);
    const std::uint16_t number = entry.Number();
    switch (entry.Kind()) {
    case 0:
    case 1:
        // Kinds 0 and 1 take their text from the next entry: its number 8 gives record 7. Number 0
        // is skipped because 0 - 1u would wrap. The pane and button are then chosen as for kind 2.
        if (const std::uint16_t following = ChapterTreeEntry(next).Number(); following != 0) {
            plan.paneBText = following - 1u;
            plan.paneBMargins = {12, 2, 2, 2};
        }
        [[fallthrough]];
    case 2:
        plan.pane = PreviewPaneChoice::B;
        plan.button = entry.Listable() ? PictureState::Up : PictureState::Pressed;
        break;
    case 3:
    case 4:
        if (number != 0) {
            plan.paneAText = number - 1u;
            plan.paneAMargins = {2, 2, 2, 2};
        }
        plan.pane = PreviewPaneChoice::A;
        plan.button = PictureState::Up;
        // An empty std::function throws when called, so a fact left unset counts as no mark.
        plan.notesMark = facts.hasNotes && facts.hasNotes(number);
        plan.bookmarkMark = facts.bookmarked && facts.bookmarked(entry.RecordKey());
        break;
    case 5:
    case 6:
        plan.pane = PreviewPaneChoice::A;
        plan.paneAMargins = {12, 2, 2, 2};
        plan.clearPaneA = entry.Kind() == 6;
        break;
    default:
        plan.unknown = true;
        break;
    }
    return plan;
}

PreviewLayout LayOutPreview(Size pane, bool paneAVisible) {
    const int w = pane.width;
    const int h = pane.height;
    PreviewLayout layout;
    layout.paneA = Rect{0, 0, w, std::max(h - 120, 0)};
    const int stripHeight = paneAVisible ? 140 : 120;
    // The clamps matter in a low pane: with height 100 and pane A hidden, both text panes get
    // height 0 and the strip runs from 1 to 121.
    const int stripTop = std::max(h - stripHeight, 1);
    layout.strip = Rect{0, stripTop, w, stripTop + stripHeight};
    layout.paneB = Rect{0, 0, w, std::max(h - (paneAVisible ? 100 : 120), 0)};
    return layout;
}

StripLayout LayOutStrip(Size strip) {
    const int w = strip.width;
    const int h = strip.height;
    return StripLayout{Rect{w / 2 - 80, h / 2 - 40, w / 2 + 80, h / 2 + 40},
                       Point{w / 2 + 80, h / 2 - 24}};
}

MarkPlaces PlaceMarks(Point at, bool notes, bool bookmark) {
    MarkPlaces places;
    places.erase = Rect{at.x, at.y, at.x + (notes ? 96 : 64), at.y + 64};
    if (bookmark) {
        places.bookmarkIcon = notes ? Point{at.x + 32, at.y} : at;
    }
    if (notes) {
        places.noteIcon = at;
    }
    return places;
}

} // namespace qvr
