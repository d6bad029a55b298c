/*
 * Imitates a list widget with a plain vector of rows and one selected index, where -1 means no
 * selection. Inserting and deleting shift the index so that it stays on the same row, which lets
 * code that slides a window of rows over a longer list be checked. Scrolling, redraw, size and
 * focus calls only leave their values in public fields.
 */
#pragma once
// An inner list in memory for the virtual list box's tests: rows, one selection that moves with
// its row as list widgets' do, and a record of what was drawn and scrolled.

#include "vlist/InnerList.h"

#include <string>
#include <vector>

namespace qvr::test {

class FakeInnerList : public InnerList {
public:
    struct Row {
        std::string text;
        std::int32_t value = 0;
    };

    int RowCount() const override { return static_cast<int>(rows.size()); }
    void InsertRow(int at, std::string_view text, std::int32_t value) override {
        // The position must lie between 0 and RowCount; the row count itself appends.
        rows.insert(rows.begin() + at, Row{std::string(text), value});
        // With row 2 selected, an insert at 2 pushes it to 3, while one at 3 leaves it. A
        // selection of -1 stays, being below any valid position.
        if (selected >= at) {
            ++selected;
        }
        // The largest number of rows held at one time; neither DeleteRow nor Clear lowers it.
        maxRowsHeld = std::max(maxRowsHeld, RowCount());
    }
    void DeleteRow(int row) override {
        // The row must exist, as erase does no range check.
        rows.erase(rows.begin() + row);
        // Deleting the selected row clears the selection instead of passing it to a neighbour.
        // With row 3 selected, deleting row 1 gives 2.
        if (selected == row) {
            selected = -1;
        } else if (selected > row) {
            --selected;
        }
    }
    void Clear() override {
        rows.clear();
        selected = -1;
    }
    std::int32_t RowValue(int row) const override {
        // A row out of range throws std::out_of_range, and so does -1, which the cast turns into a
        // huge index.
        return rows.at(static_cast<std::size_t>(row)).value;
    }
    void SetRowValue(int row, std::int32_t value) override {
        rows.at(static_cast<std::size_t>(row)).value = value;
    }
    std::string RowText(int row) const override {
        return rows.at(static_cast<std::size_t>(row)).text;
    }
    // Takes the index unchecked, so -1 clears the selection.
    void Select(int row) override { selected = row; }
    int Selected() const override { return selected; }
    // Notes the distance; the rows and the selection stay as they are.
    void ScrollPixels(int dy) override { pixelScrolls.push_back(dy); }
    void SetRedraw(bool on) override { redraw = on; }
    int RowHeight() const override { return rowHeight; }
    void SetRowHeight(int h) override { rowHeight = h; }
    void Resize(int w, int h) override {
        width = w;
        height = h;
    }
    // The client area equals the size given to Resize, with nothing taken off for borders or bars.
    int ClientWidth() const override { return width; }
    int ClientHeight() const override { return height; }
    void SetHorizontalBar(ScrollBarState state) override { horizontalBar = state; }
    int HorizontalExtent() const override { return extent; }
    int SetHorizontalExtent(int e) override {
        extent = e;
        return 0;
    }
    int HorizontalOffset() const override { return 0; }
    void SetTabStops(int, const int*) override {}
    void SetEnabled(bool on) override { enabled = on; }
    void TakeFocus() override { ++focusTaken; }

    // The values of the rows held, top to bottom.
    std::vector<std::int32_t> Values() const {
        std::vector<std::int32_t> out;
        for (const Row& r : rows) {
            out.push_back(r.value);
        }
        return out;
    }

    std::vector<Row> rows;
    int selected = -1;
    int rowHeight = 16;
    int width = 0;
    int height = 0;
    int extent = 0;
    bool redraw = true;
    bool enabled = true;
    int focusTaken = 0;
    int maxRowsHeld = 0;
    ScrollBarState horizontalBar = ScrollBarState::Hidden;
    std::vector<int> pixelScrolls;
};

} // namespace qvr::test
