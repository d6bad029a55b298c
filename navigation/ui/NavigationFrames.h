#pragma once
// The MDI children of the navigation windows, on the program's window base: CTopicListFrame
// around a topic list's panes and CFullTopicFrame around a topic view. Each builds its inside
// in Restore (a new window, or desktop entry n), keeps its desktop entry, and hands the routed
// commands to its panes.

#include "navigation/TopicListSetup.h"
#include "navigation/ui/TopicListPanes.h"
#include "navigation/ui/TopicViewWnd.h"
#include "shell/Desktop.h"
#include "shell/ui/MDIChildWndEx.h"

#include <optional>

namespace qvr {

class CTopicTextView;

class CTopicListFrame final : public CMDIChildWndEx {
    Q_OBJECT
public:
    // result is the search result to list; nothing for the list of every topic. placer places
    // each new list; both outlive the window.
    CTopicListFrame(CDesktop& desktop, QMdiArea& area, NavigationServices& services,
                    CListFramePlacer& placer, std::optional<TopicListSpec> result = std::nullopt);

    CTopicListPanes* Panes() const { return panes_; }

    bool Restore(int n) override;
    bool Save(int n) override;
    void Discard(int n) override;
    bool CreatedCorrectly() const override;
    void BookmarksChanged() override;
    void NotesChanged() override;
    void SettingsChanged() override;
    void AfterModal() override;
    bool OnCommand(CommandId id) override;
    bool OnUpdateCommand(CommandId id, CommandState& state) override;
    LResult HandleMessage(MessageId message, WParam wParam, LParam lParam) override;

protected:
    bool CreateChildWindow(std::string_view title, const ChildPlacement& placement) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    NavigationServices& services_;
    CListFramePlacer& placer_;
    std::optional<TopicListSpec> result_;
    CTopicListPanes* panes_ = nullptr; // the window's widget
    bool built_ = false;
};

class CFullTopicFrame final : public CMDIChildWndEx, public TopicViewOwner {
    Q_OBJECT
public:
    // args carries the request for a new window (none when restoring entry n).
    CFullTopicFrame(CDesktop& desktop, QMdiArea& area, NavigationServices& services,
                    const WindowMakeArgs& args);
    ~CFullTopicFrame() override;

    CTopicViewWnd* View() const { return view_; }
    TopicSection Section() const { return section_; }
    // The print job's text and title.
    CTopicTextView* PrintableView() const;
    const std::string& Title() const;

    bool Restore(int n) override;
    bool Save(int n) override;
    bool CreatedCorrectly() const override { return view_ != nullptr; }
    void BookmarksChanged() override;
    void SettingsChanged() override;
    void AfterModal() override;
    void TakeSearch(const CTopicRequest& request) override;
    bool OnCommand(CommandId id) override;
    bool OnUpdateCommand(CommandId id, CommandState& state) override;

    // TopicViewOwner
    void CloseWindow() override;
    bool IsMinimised() const override { return isMinimized(); }
    bool IsActive() const override { return IsActiveChild(); }
    void PrintTopic(TopicPrintCommand command) override;

private:
    NavigationServices& services_;
    TopicSection section_;
    std::optional<CTopicRequest> request_;
    CTopicViewWnd* view_ = nullptr; // the window's widget
};

} // namespace qvr
