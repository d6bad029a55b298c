#pragma once
// The life every topic and list window shares (the logic of CMDIChildWndEx): the resource check
// before creation, registration, desktop save and restore, the broadcast hooks, and focus
// restoring after activation. The window system is reached only through ChildWindowHost, so the
// order rules are tested without windows; the Qt base implements the host.

#include "platform/QvrMessages.h"
#include "platform/Types.h"
#include "shell/CommandRouting.h"
#include "shell/ShowCommand.h"
#include "shell/TopicRequest.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qvr {

class CDesktop;

// Desktop kinds of the windows.
using DocType = std::int16_t;
inline constexpr DocType kDocTopicList = 1;
inline constexpr DocType kDocTopic = 2;
inline constexpr DocType kDocTopicHello = 5;
inline constexpr DocType kDocTopicExtra = 6;

// What the machine must still have free before a window of a kind is made.
struct ChildThresholds {
    int userPercent = 5;
    int gdiPercent = 5;
    std::uint64_t memory = 300000;
};
inline constexpr ChildThresholds kTopicListThresholds{15, 15, 750000};
inline constexpr ChildThresholds kTopicWindowThresholds{2, 2, 200000};

// Where a child is made: position and size in the MDI area's coordinates (frame included) and
// its show command. A width or height of 0 leaves place and size to the window system.
struct ChildPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    ShowCommand show = kShowShow;
    bool UsesDefaultPlace() const { return width == 0 || height == 0; }
    friend bool operator==(const ChildPlacement&, const ChildPlacement&) = default;
};

// A Close All answer: a window of this kind stays open.
inline constexpr int kCloseKindStays = 2;
inline constexpr int kCloseKindNormal = 7;

// What the window system does for one child window.
class ChildWindowHost {
public:
    virtual ~ChildWindowHost() = default;
    // Makes the window in the MDI area with title and placement, not yet shown; false when it
    // cannot be made.
    virtual bool CreateChildWindow(std::string_view title, const ChildPlacement& placement) = 0;
    virtual void MoveChildWindow(const ChildPlacement& placement) = 0;
    virtual void ShowChildWindow(ShowCommand show) = 0;
    // The window's rectangle, frame included, relative to the MDI area's client origin.
    virtual Rect ChildRectInArea() const = 0;
    virtual WindowState ChildState() const = 0;
    virtual std::string ChildTitle() const = 0;
    virtual bool IsActiveChild() const = 0;
    virtual void ActivateChild() = 0;
    virtual void RestoreChild() = 0;
    // Queues a message to this window on the event loop; it is dropped if the window is gone.
    virtual void PostToSelf(MessageId message, WParam wParam, LParam lParam) = 0;
    // Closes and destroys the window; the window object is freed by the window system (the core
    // must not touch it afterwards).
    virtual void DestroyChildWindow() = 0;
};

class ChildWindowCore : public CommandTarget, public MessageTarget {
public:
    // desktop and host outlive this object (the host is usually the derived window itself).
    ChildWindowCore(CDesktop& desktop, ChildWindowHost& host, DocType docType,
                    ChildThresholds thresholds);
    ~ChildWindowCore() override;
    ChildWindowCore(const ChildWindowCore&) = delete;
    ChildWindowCore& operator=(const ChildWindowCore&) = delete;

    // Creates the window for desktop entry n (0: a new window); true on success. The caller owns
    // the object until this returns true; from then on the window system does.
    bool Create(int n);

    // Overridable operations. Derived windows call the base first in Restore and Save.
    // Resource check; for n > 0 reads (and deletes) the placement of entry n.
    virtual bool Restore(int n);
    // Writes doctype n and the placement of entry n; false for n = 0 or a failed write.
    virtual bool Save(int n);
    virtual void Discard(int) {}
    virtual bool CreatedCorrectly() const = 0;
    virtual void BookmarksChanged() {}
    virtual void NotesChanged() {}
    virtual void SettingsChanged() {}
    virtual int CloseKind() const { return kCloseKindNormal; }
    virtual void BeforeModal() {}
    virtual void AfterModal() {}
    // A request with search terms found this window open: a topic window marks the request's
    // terms in place of its own.
    virtual void TakeSearch(const CTopicRequest&) {}
    // The command targets of this window for routing: its panes first, the window last.
    virtual void CommandTargets(std::vector<CommandTarget*>& out) { out.push_back(this); }

    // Events the host reports.
    // The window is about to be destroyed: saves it to the desktop or discards its entry.
    void WindowDestroying();
    // The window is gone: leaves the registry unless it is still being created.
    void WindowDestroyed();
    // It became the active child, or was restored from an icon.
    void BecameActive();

    LResult HandleMessage(MessageId message, WParam wParam, LParam lParam) override;
    bool OnCommand(CommandId) override { return false; }
    bool OnUpdateCommand(CommandId, CommandState&) override { return false; }

    DocType GetDocType() const { return docType_; }
    void SetDocType(DocType type) { docType_ = type; }
    const std::string& InitialTitle() const { return title_; }
    void SetInitialTitle(std::string title) { title_ = std::move(title); }
    std::int16_t IconId() const { return iconId_; }
    void SetIconId(std::int16_t id) { iconId_ = id; }
    const ChildPlacement& Placement() const { return placement_; }
    void SetPlacement(const ChildPlacement& placement) { placement_ = placement; }
    int DesktopIndex() const { return desktopIndex_; }
    bool Creating() const { return creating_; }
    ChildWindowHost& Host() { return host_; }
    const ChildWindowHost& Host() const { return host_; }
    CDesktop& Desktop() { return desktop_; }

private:
    bool ResourcesAllow() const;

    CDesktop& desktop_;     // not owned
    ChildWindowHost& host_; // not owned
    DocType docType_;
    ChildThresholds thresholds_;
    std::string title_;
    std::int16_t iconId_ = 0;
    ChildPlacement placement_;
    int desktopIndex_ = 0;
    bool creating_ = false;
    bool destroyingHandled_ = false; // WindowDestroying ran: a second close saves nothing more
};

} // namespace qvr
