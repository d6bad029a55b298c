#pragma once
// The tree list of a topic list window: it tells its parent when the current row changes, asks the
// main frame to open the topic of an activated row, and hands Tab to the parent's find box.

#include "navigation/TreeListWnd.h"
#include "platform/QvrMessages.h"

namespace qvr {

namespace navmsg {
inline constexpr int kCommandTopicInformation = 148;
} // namespace navmsg

inline constexpr Colour kTopicListBackground = RGB(192, 192, 192);
// The rows' text is fixed with their background: a desktop's own text colour (white on a dark
// desktop) would be unreadable on the grey.
inline constexpr Colour kTopicListText = RGB(0, 0, 0);

class CTopicListWnd final : public CTreeListWnd {
public:
    CTopicListWnd(ListWindowHost& host, TreeListColours colours)
        : CTreeListWnd(host, WithTopicBackground(colours)) {}

protected:
    void SelectionChanged(std::int32_t index) override;
    void RowActivated(std::int32_t index) override;
    LResult KeyPressed(WParam key) override;

private:
    static TreeListColours WithTopicBackground(TreeListColours colours) {
        colours.rowBackground = kTopicListBackground;
        colours.text = kTopicListText;
        return colours;
    }
};

} // namespace qvr
