#pragma once
// Opens and finds the navigation windows in the main window's MDI area: topic lists (ordinary
// and search results), topic windows (bringing an open one forward instead of opening it
// twice) and the three personal list dialogs; and passes the list and topic commands to the
// active one of them.

#include "navigation/TopicListSetup.h"
#include "navigation/TopicRequest.h"
#include "personal/ListDialogs.h"

#include <QObject>
#include <optional>
#include <string>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace qvr {

class CFullTopicFrame;
class CSearchHits;
class CTopicListFrame;
struct NavigationServices;

inline constexpr std::string_view kListOpenFailed =
    "Unable to open window or perform operation.\rNot enough memory, and/or resources "
    "available,\ror possible missing/damaged file.";
inline constexpr std::string_view kListOpenFailedCaption = "Low Memory or File I/O";
inline constexpr std::string_view kTopicOpenFailed =
    "Unable to open window or perform operation.\rNot enough memory, and/or resources "
    "available.";
inline constexpr std::string_view kTopicOpenFailedCaption = "Low Memory";

class CNavigationWindows final : public QObject {
    Q_OBJECT
public:
    // services and area outlive this object; mainWindow (may be null) is the dialogs' owner.
    CNavigationWindows(NavigationServices& services, QMdiArea& area, QWidget* mainWindow);
    ~CNavigationWindows() override;

    // Command 6001: a new list of every topic, the focus in its Find box.
    CTopicListFrame* OpenTopicList();
    // The Search command's result: a list of the records whose hit flag is set, keeping query
    // and its whole-word rule for every topic opened from it. Null (after the message) when the
    // list cannot be made.
    CTopicListFrame* OpenResultList(const CSearchHits& hits, std::string query, bool wholeWord);
    // The open-topic step: activates (and restores) the window captioned as the request's
    // window would be, or opens one.
    CFullTopicFrame* OpenTopic(const CTopicRequest& request);
    void GoTo(const GotoTarget& target);

    void ShowBookmarkList();
    void ShowNoteList();
    void ShowHistory();

    // The active navigation window's command, or one of the personal lists' (ids 32777 List of
    // Bookmarks, 32783 List of Notes, 32781 Topic History).
    bool Route(int id);
    std::optional<bool> Enabled(int id) const;

    // Broadcasts to every navigation window.
    void BookmarksChanged();
    void NotesChanged();
    void SettingsChanged();

    QMdiArea& Area() const { return area_; }

private:
    QMdiSubWindow* FindByCaption(const std::string& caption) const;
    CTopicListFrame* OpenList(const TopicListSpec& spec);
    void AfterModal();
    void Failed(std::string_view text, std::string_view caption);

    NavigationServices& services_;
    QMdiArea& area_;
    QWidget* mainWindow_;
    CListFramePlacer placer_;
};

namespace navcmd {
inline constexpr int kOpenTopicList = 6001;
inline constexpr int kListOfBookmarks = 32777;
inline constexpr int kListOfNotes = 32783;
inline constexpr int kTopicHistory = 32781;
} // namespace navcmd

} // namespace qvr
