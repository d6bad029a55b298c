#pragma once
// The abstract list a tree list window shows: rows with a level, a text, an icon and item data.
// The defaults are those of an empty list.

#include <cstdint>
#include <string>

namespace qvr {

class CListModel {
public:
    virtual ~CListModel() = default;
    virtual int LevelOfRow(std::int32_t) const { return 0; }
    // True for a model some of whose rows stand at a level other than 0: a screen reader then
    // hears the list as a tree, without asking every row for its level first.
    virtual bool ShowsLevels() const { return false; }
    virtual bool RowIsNotOpenable(std::int32_t) const { return false; }
    virtual bool RowHasFollowingSibling(std::int32_t) const { return false; }
    virtual void TextOfRow(std::int32_t, std::string& out) const { out.clear(); }
    virtual std::int32_t ParentRow(std::int32_t) const { return -1; }
    virtual std::int32_t ItemData(std::int32_t) const { return 0; }
    virtual int IconHeight() const { return 0; }
    virtual int IconWidth() const { return 0; }
    // Entry of the program's icon table, -1 for none.
    virtual int IconOfRow(std::int32_t) const { return -1; }
    virtual int WidthInPixels(int /*mainWindowWidth*/) const { return 200; }
    // The row for a text typed by the user (the text may be rewritten); -1 for none.
    virtual std::int32_t FindRow(std::string&) const { return -1; }
    virtual std::int32_t RowCount() const { return 0; }
};

} // namespace qvr
