#pragma once
// The navigation windows in the running program: the makers of the topic list and topic
// windows in the desktop's table, the three personal list dialogs behind the View menu, and
// the search-result list the Search command opens.

#include "navigation/TopicListSetup.h"
#include "navigation/ui/NavigationServices.h"
#include "personal/ListDialogs.h"

#include <QObject>
#include <memory>
#include <string>

namespace qvr {

class CFullTopicFrame;
class CDesktop;
class CMainFrame;
class CSearchHits;
class CTopicListFrame;

class CNavigationWindows final : public QObject {
    Q_OBJECT
public:
    // Everything passed in outlives this object, a child of frame's MDI area.
    CNavigationWindows(CMainFrame& frame, CDesktop& desktop, const NavigationServices& services);
    ~CNavigationWindows() override;

    // The Search command's result: a list of the records whose hit flag is set, keeping query
    // and its whole-word rule for every topic opened from it. Null (after the message) when
    // the list cannot be made.
    CTopicListFrame* OpenResultList(const CSearchHits& hits, std::string query, bool wholeWord);
    // A new list of every topic (cmd::kOpenTopicList); null when it cannot be made.
    CTopicListFrame* OpenTopicList();

    void ShowBookmarkList();
    void ShowNoteList();
    void ShowHistory();
    void GoTo(const GotoTarget& target);

    NavigationServices& Services() { return services_; }

    // The module of the main frame; null before it is installed.
    static CNavigationWindows* Of(CMainFrame* frame);

private:
    CTopicListFrame* OpenList(std::unique_ptr<CTopicListFrame> frame);

    CDesktop& desktop_;
    CMainFrame& frame_;
    NavigationServices services_;
    CListFramePlacer placer_;
};

} // namespace qvr
