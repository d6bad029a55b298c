#pragma once
// The program's side of one virtual list box: creates the control as its only child, keeps it the
// size of its own client area, and answers the control's requests for items from its own virtual
// operations. Tree and topic list windows derive from it and answer from a list model.

#include "platform/ControlLibrary.h"
#include "platform/ControlRegistry.h"
#include "platform/VListMessages.h"
#include "vlist/ListDrawing.h"

#include <cstdint>
#include <memory>
#include <string>

namespace qvr {

// The owner window's own side, implemented by its Qt widget.
class ListWindowHost {
public:
    virtual void* NativeWidget() = 0;
    virtual void ResizeClient(Size size) = 0;
    virtual LResult SendToParent(MessageId message, WParam wParam, LParam lParam) = 0;
    virtual void PostCommandToMainFrame(int command) = 0;
    virtual int FontHeight() const = 0;

protected:
    ~ListWindowHost() = default;
};

inline constexpr std::uint16_t kListControlId = 100;
inline constexpr std::uint32_t kListControlStyle = 0x50104411; // child, visible, hscroll, 3D,
                                                               // keys, owner-draw, notify

class CVirtualListWnd : public ControlOwner {
public:
    // host is not owned and outlives the window.
    explicit CVirtualListWnd(ListWindowHost& host) : host_(host) {}
    virtual ~CVirtualListWnd();
    CVirtualListWnd(const CVirtualListWnd&) = delete;
    CVirtualListWnd& operator=(const CVirtualListWnd&) = delete;

    // Creates the control one pixel smaller than the client area; false when it cannot be made.
    bool Create(ControlRegistry& registry, std::uint32_t ownerStyle, Size client,
                ControlIcons* icons = nullptr);

    void Start(std::int32_t count);
    std::int32_t Selection() const;
    bool Select(std::int32_t index);
    LResult Refresh();
    void OnSize(Size client);
    void OnFocusGained();

    LResult OwnerMessage(MessageId message, WParam wParam, LParam lParam) override;

    ControlWindow* Control() const { return control_.get(); }
    std::int32_t ItemCount() const { return itemCount_; }
    bool TextsAreValues() const { return textsAreValues_; }
    // The style the control is made with for an owner of ownerStyle.
    static std::uint32_t ControlStyle(std::uint32_t ownerStyle);

protected:
    // The operations the derived windows supply (an empty list by default).
    virtual bool ItemText(std::int32_t index, std::string& out);
    virtual bool ItemValue(std::int32_t index, std::int32_t& value);
    virtual std::int32_t Find(std::int32_t start, std::string& text, bool exact);
    // Whether the rows stand at levels (a tree, to a screen reader), and an item's level.
    virtual bool HasLevels() const;
    virtual int LevelOf(std::int32_t index) const;
    virtual LResult ItemStillNeeded(std::int32_t position);
    virtual int RowHeight();
    virtual void DrawRow(const DrawItemRequest& request);
    virtual void SelectionChanged(std::int32_t index);
    virtual void RowActivated(std::int32_t index);
    // A key reached the control: -1 leaves it to the control, -2 means handled.
    virtual LResult KeyPressed(WParam key);

    ListWindowHost& Host() { return host_; }

private:
    bool ItemTextAndValue(std::int32_t index, VListRequest& request);
    LResult Answer(MessageId message, VListRequest& request);
    LResult AnswerFind(VListRequest& request, std::int32_t start, bool exact);
    LResult AnswerLevel(VListRequest& request) const;
    LResult Notice(LParam code);

    ListWindowHost& host_;
    std::unique_ptr<ControlWindow> control_;
    std::int32_t itemCount_ = 0;
    bool textsAreValues_ = false;
};

} // namespace qvr
