/*
 * Core and host are one object, so what the core asks of its host comes straight back here.
 * Answers are read from public fields that a test sets beforehand; requests are kept in fields or
 * appended to the log, which several windows can share to show the order of events between them.
 * DestroyChildWindow deletes the object, so a window that may be destroyed that way must come from
 * new.
 */
#pragma once
// A child window without a window system: the core logic of CMDIChildWndEx with a host that
// records what it was asked to do into a shared log. Like a real window it frees itself when it
// is destroyed.

#include "shell/ChildWindow.h"
#include "shell/Desktop.h"

#include <string>
#include <vector>

namespace qvr::test {

// Frame facts the test sets.
struct FakeFrameFacts final : FrameFacts {
    bool activeMaximised = false;
    bool programActive = true;
    bool mainWindow = true;
    bool ActiveChildMaximised() const override { return activeMaximised; }
    bool ProgramActive() const override { return programActive; }
    bool HasMainWindow() const override { return mainWindow; }
};

class FakeChildWindow final : public ChildWindowCore, public ChildWindowHost {
public:
    // log outlives the window; every host call appends "<title>:<what>".
    FakeChildWindow(CDesktop& desktop, DocType docType, std::string title,
                    std::vector<std::string>& log, ChildThresholds thresholds = ChildThresholds{})
        : ChildWindowCore(desktop, *this, docType, thresholds), log_(log) {
        // Log entries take their prefix from InitialTitle(), so the title has to be set before
        // anything is logged.
        SetInitialTitle(std::move(title));
    }
    // In this body log_ and the fields still exist and virtual calls still reach this class; in a
    // base destructor neither would hold.
    ~FakeChildWindow() override { WindowDestroyed(); }

    bool createSucceeds = true;
    bool createdCorrectly = true;
    int closeKind = kCloseKindNormal;
    Rect rectInArea{10, 20, 310, 220};
    WindowState state = WindowState::Normal;
    bool active = false;
    std::vector<MessageId> posted;
    ChildPlacement createdAt;
    ChildPlacement movedTo;
    ShowCommand shownWith = -1;
    int afterModal = 0;
    int beforeModal = 0;
    int bookmarksChanged = 0;

    bool CreatedCorrectly() const override { return createdCorrectly; }
    int CloseKind() const override { return closeKind; }
    void AfterModal() override { ++afterModal; }
    void BeforeModal() override { ++beforeModal; }
    void TakeSearch(const CTopicRequest& request) override {
        Log("search " + request.searchText + (request.wholeWord ? " whole" : ""));
    }
    void BookmarksChanged() override {
        ++bookmarksChanged;
        Log("bookmarks");
    }

    // The placement and the log entry are kept even when createSucceeds is false, so a refused
    // creation can be checked too.
    bool CreateChildWindow(std::string_view, const ChildPlacement& placement) override {
        createdAt = placement;
        Log("create");
        return createSucceeds;
    }
    void MoveChildWindow(const ChildPlacement& placement) override { movedTo = placement; }
    void ShowChildWindow(ShowCommand show) override {
        shownWith = show;
        state = show == kShowMaximised   ? WindowState::Maximised
                : show == kShowMinimised ? WindowState::Minimised
                                         : WindowState::Normal;
    }
    Rect ChildRectInArea() const override { return rectInArea; }
    WindowState ChildState() const override { return state; }
    std::string ChildTitle() const override { return InitialTitle(); }
    bool IsActiveChild() const override { return active; }
    void ActivateChild() override { Log("activate"); }
    void RestoreChild() override { Log("restore"); }
    // The message is noted but not delivered, and its parameters are dropped.
    void PostToSelf(MessageId message, WParam, LParam) override { posted.push_back(message); }
    void DestroyChildWindow() override {
        Log("destroy");
        // Runs while the object is whole; the delete then enters the destructor, which calls
        // WindowDestroyed. Neither this method nor its caller may touch the window afterwards.
        WindowDestroying();
        delete this;
    }

private:
    void Log(const std::string& what) { log_.push_back(InitialTitle() + ":" + what); }
    std::vector<std::string>& log_;
};

} // namespace qvr::test
