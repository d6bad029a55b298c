#pragma once
// The few drawing operations a list row and the control's frame need, and the owner-draw request
// that lends them to the owner. The Qt library implements ListDrawing over a painter; tests record
// the calls.

#include "platform/Types.h"

#include <cstdint>
#include <string_view>

namespace qvr {

class ListDrawing {
public:
    virtual ~ListDrawing() = default;
    virtual void FillRect(const Rect& rect, Colour colour) = 0;
    // Draws text with its top-left corner at (x, y), transparent background.
    virtual void DrawText(int x, int y, std::string_view text, Colour colour) = 0;
    // A one-pixel line from (x1, y1) to (x2, y2), the end point excluded.
    virtual void DrawLine(int x1, int y1, int x2, int y2, Colour colour) = 0;
    // Entry iconIndex of the program's icon table, top-left at (x, y).
    virtual void DrawIcon(int x, int y, int iconIndex) = 0;
    virtual void DrawFocusRect(const Rect& rect) = 0;
};

// What the owner is asked to draw (owner-drawn rows).
enum DrawAction : std::uint16_t { kDrawEntire = 1, kDrawSelect = 2, kDrawFocus = 4 };
enum DrawState : std::uint16_t { kStateSelected = 1, kStateDisabled = 4, kStateFocus = 16 };

inline constexpr std::uint16_t kControlTypeList = 2;

struct DrawItemRequest {
    std::uint16_t controlType = kControlTypeList;
    std::uint16_t controlId = 0;
    int row = 0;                    // row of the inner list
    std::uint16_t action = 0;       // DrawAction bits
    std::uint16_t state = 0;        // DrawState bits
    Rect rect;                      // the row's rectangle on the drawing
    std::int32_t itemData = 0;      // the row's value
    std::string_view text;          // the row's text (rows with strings)
    ListDrawing* drawing = nullptr; // lent for the call; does not outlive it
};

struct MeasureItemRequest {
    std::uint16_t controlType = kControlTypeList;
    std::uint16_t controlId = 0;
    int itemHeight = 0; // filled in by the owner
};

inline LParam DrawParam(DrawItemRequest* request) {
    return reinterpret_cast<LParam>(request);
}
inline LParam MeasureParam(MeasureItemRequest* request) {
    return reinterpret_cast<LParam>(request);
}

} // namespace qvr
