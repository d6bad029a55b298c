/*
 * Answers the virtual list's requests from a list model and paints its rows as a tree. Text,
 * value, find and level requests go straight to the model; without one they still get an answer,
 * such as the index itself as the value or -1 for a search. DrawRow uses the indent and offsets
 * that AttachModel stored, so a model has to be attached before painting for these to fit the font
 * and the icons.
 */
#include "navigation/TreeListWnd.h"

#include <algorithm>

namespace qvr {

TreeListColours SystemTreeListColours(const SystemColours& system) {
    // The values are positional and must follow the field order of TreeListColours.
    return TreeListColours{system.Get(SystemColour::Window), system.Get(SystemColour::Highlight),
                           system.Get(SystemColour::WindowText),
                           system.Get(SystemColour::HighlightText),
                           system.Get(SystemColour::GrayText)};
}

void CTreeListWnd::AttachModel(std::unique_ptr<CListModel> model) {
    // A model attached earlier is destroyed here, which ends any pointer taken from Model().
    model_ = std::move(model);
    ComputeGeometry();
}

int CTreeListWnd::RowHeight() {
    const int iconHeight = model_ ? model_->IconHeight() : 0;
    return std::max(Host().FontHeight() + 2, iconHeight + 2);
}

// Text and icon are each centred by halving the row's spare height. With a font height of 16 and
// 20-pixel icons the row is 22 high, so the text offset is (22 - 18) / 2 = 2 and the icon offset
// is 1.
void CTreeListWnd::ComputeGeometry() {
    const int rowHeight = RowHeight();
    if (model_) {
        indent_ = model_->IconWidth() + 2;
        textOffset_ = (rowHeight - (Host().FontHeight() + 2)) / 2;
        iconOffset_ = (rowHeight - model_->IconHeight()) / 2;
    } else {
        indent_ = 16;
        textOffset_ = (rowHeight - (Host().FontHeight() + 2)) / 2;
        iconOffset_ = (rowHeight - 14) / 2;
    }
}

bool CTreeListWnd::ItemText(std::int32_t index, std::string& out) {
    if (!model_) {
        out.clear();
        return false;
    }
    model_->TextOfRow(index, out);
    return true;
}

bool CTreeListWnd::ItemValue(std::int32_t index, std::int32_t& value) {
    value = model_ ? model_->ItemData(index) : index;
    return true;
}

std::int32_t CTreeListWnd::Find(std::int32_t, std::string& text, bool) {
    // Start and exactness are ignored, so a partial and an exact search ask the model the same
    // thing.
    return model_ ? model_->FindRow(text) : -1;
}

bool CTreeListWnd::HasLevels() const {
    return model_ && model_->ShowsLevels();
}

int CTreeListWnd::LevelOf(std::int32_t index) const {
    return model_ ? model_->LevelOfRow(index) : 0;
}

void CTreeListWnd::DrawRow(const DrawItemRequest& request) {
    ListDrawing& drawing = *request.drawing;
    const Rect& r = request.rect;
    if ((request.action & (kDrawEntire | kDrawSelect)) != 0) {
        const bool selected = (request.state & kStateSelected) != 0;
        const bool disabled = (request.state & kStateDisabled) != 0;
        const Colour text =
            selected ? colours_.selectedText : (disabled ? colours_.disabledText : colours_.text);
        drawing.FillRect(r, selected ? colours_.selectedBackground : colours_.rowBackground);
        const std::int32_t row = request.itemData;
        // One more than the model's level, which leaves a column for the stub. With an indent of
        // 18, a level 0 row has its stub from x = 9 to 18, its icon at 19 and its text at 37,
        // counted from the row's left edge.
        const int depth = (model_ ? model_->LevelOfRow(row) : 0) + 1;
        std::string title;
        if (model_) {
            model_->TextOfRow(row, title);
        }
        drawing.DrawText(r.left + (depth + 1) * indent_ + 1, r.top + textOffset_ + 1, title, text);
        const int icon = model_ ? model_->IconOfRow(row) : -1;
        if (icon >= 0) {
            drawing.DrawIcon(r.left + depth * indent_ + 1, r.top + iconOffset_ + 1, icon);
        }
        if (depth > 0) {
            const Colour pen = selected ? colours_.selectedText : colours_.text;
            const int midY = r.top + r.Height() / 2;
            const int stubX = r.left + indent_ / 2 + indent_ * (depth - 1);
            drawing.DrawLine(stubX, midY, r.left + depth * indent_, midY, pen);
            const bool sibling = model_ && model_->RowHasFollowingSibling(row);
            drawing.DrawLine(stubX, r.top, stubX, sibling ? midY : r.bottom, pen);
        }
    }
    // Focus has its own action bit and is drawn last, so that the fill above cannot cover it.
    if ((request.action & kDrawFocus) != 0) {
        drawing.DrawFocusRect(r);
    }
}

} // namespace qvr
