#pragma once
// What the preview pane asks the list pane beside it: the row the list is on, the entries of its
// rows and the list's model. The list pane answers; its numbered messages (WM_QVR_GETROW,
// WM_QVR_GETROWKEY, WM_QVR_GETMODEL) are one-line adapters of the same answers.

#include <cstdint>

namespace qvr {

class CTopicListModel;

class ListPaneQuery {
public:
    virtual ~ListPaneQuery() = default;
    // The list's current row; -1 while it has no model.
    virtual std::int32_t SelectedRow() const = 0;
    // The entry offset entries after row's; 0 without a model.
    virtual std::uint32_t RowEntry(std::int32_t row, std::uint32_t offset) const = 0;
    // Null before the list has a model.
    virtual const CTopicListModel* Model() const = 0;
};

} // namespace qvr
