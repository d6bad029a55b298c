#pragma once
// An owner-drawn list window over a list model: its geometry (row height, indent, offsets) and the
// drawing of a row with its tree stub, icon and text. CTopicListWnd adds the notices to its parent.

#include "navigation/ListModel.h"
#include "navigation/VirtualListWnd.h"
#include "platform/SystemColours.h"

#include <memory>

namespace qvr {

struct TreeListColours {
    Colour rowBackground = 0;
    Colour selectedBackground = 0;
    Colour text = 0;
    Colour selectedText = 0;
    Colour disabledText = 0;
};

TreeListColours SystemTreeListColours(const SystemColours& system);

class CTreeListWnd : public CVirtualListWnd {
public:
    CTreeListWnd(ListWindowHost& host, const TreeListColours& colours)
        : CVirtualListWnd(host), colours_(colours) {}

    // Takes the model and computes the geometry for the window's font.
    void AttachModel(std::unique_ptr<CListModel> model);
    CListModel* Model() const { return model_.get(); }

    int Indent() const { return indent_; }
    int TextOffset() const { return textOffset_; }
    int IconOffset() const { return iconOffset_; }
    const TreeListColours& Colours() const { return colours_; }

    // Public for the window's tests and its Qt side.
    int RowHeight() override;
    void DrawRow(const DrawItemRequest& request) override;

protected:
    bool ItemText(std::int32_t index, std::string& out) override;
    bool ItemValue(std::int32_t index, std::int32_t& value) override;
    std::int32_t Find(std::int32_t start, std::string& text, bool exact) override;
    bool HasLevels() const override;
    int LevelOf(std::int32_t index) const override;

    TreeListColours colours_;

private:
    void ComputeGeometry();

    std::unique_ptr<CListModel> model_;
    int indent_ = 16;
    int textOffset_ = 0;
    int iconOffset_ = 0;
};

} // namespace qvr
