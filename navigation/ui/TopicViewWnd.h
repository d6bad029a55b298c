#pragma once
// CTopicViewWnd: the whole client area of a topic window. It shows one section of a topic in a
// CFullTopicPane, with the "Quick Find:" list and the Hello and Extra buttons for the topic
// itself, or the Info button for a sub-section, and paints the note and bookmark marks.

#include "navigation/LineOpening.h"
#include "navigation/TopicViewLayout.h"
#include "shell/CommandIds.h"
#include "shell/FrameServices.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QListWidget;
class QToolButton;

namespace qvr {

class CFullTopicPane;
class CTopicFindBar;
struct NavigationServices;

// What a topic view asks of the topic window around it.
class TopicViewOwner {
public:
    virtual ~TopicViewOwner() = default;
    // The Info button of a sub-section closes its window (once the click is over).
    virtual void CloseWindow() = 0;
    virtual bool IsMinimised() const = 0;
    // The window is the active one of the area.
    virtual bool IsActive() const = 0;
    // Hands the view and the window's title to a printing command.
    virtual void PrintTopic(TopicPrintCommand command) = 0;
};

class CTopicViewWnd final : public QWidget {
    Q_OBJECT
public:
    // request gives topic, title and search; the window's caption is Title(). owner outlives
    // the view or tells it first (OwnerGone).
    CTopicViewWnd(NavigationServices& services, const CTopicRequest& request, TopicSection section,
                  TopicViewOwner& owner, QWidget* parent = nullptr);
    ~CTopicViewWnd() override;

    const std::string& Title() const { return title_; }
    std::uint32_t TopicKey() const { return topicKey_; }
    TopicSection Section() const { return section_; }
    std::uint32_t ShownRecord() const { return topicKey_ + static_cast<std::uint32_t>(section_); }
    // The window around the view is going: nothing more is asked of it.
    void OwnerGone() { owner_ = nullptr; }
    const CTopicRequest& Request() const { return request_; }

    bool OnCommand(int id);
    std::optional<bool> CommandEnabled(int id) const;

    void BookmarksChanged() { update(); }
    void SettingsChanged();
    void AfterModal();
    // Marks the request's search terms (whole words when it says so) in place of the window's
    // own, shows the first hit, and keeps them as the window's search from now on.
    void TakeSearch(const CTopicRequest& request);

    CFullTopicPane* TextPane() const { return pane_; }
    QListWidget* QuickFind() const { return quickFind_; }
    QToolButton* HelloButton() const { return hello_; }
    QToolButton* ExtraButton() const { return extra_; }
    QToolButton* InfoButton() const { return info_; }
    // The find bar, once Find in Topic has opened it.
    CTopicFindBar* FindBar() const { return findBar_; }
    TopicViewGeometry Geometry() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* MakeButton(const QString& name, QSize size, const char* objectName);
    void MakeQuickFind();
    void LayOut();
    void OpenSection(TopicSection section);
    void Post(const CTopicRequest& request, TopicSection section);
    void OpenInfo();
    void ToggleBookmark();
    void QuickFindChosen(int entry);
    void OpenFindBar();
    void FindBarClosed();
    LResult PaneMessage(MessageId message, WParam wParam, LParam lParam);

    NavigationServices& services_;
    CTopicRequest request_;
    TopicViewOwner* owner_; // not owned; null once it has gone
    std::uint32_t topicKey_ = 0;
    TopicSection section_ = TopicSection::Info;
    std::string title_;
    CFullTopicPane* pane_ = nullptr;
    QListWidget* quickFind_ = nullptr;
    QToolButton* hello_ = nullptr;
    QToolButton* extra_ = nullptr;
    QToolButton* info_ = nullptr;
    CTopicFindBar* findBar_ = nullptr;
    int labelHeight_ = 20;
    bool extentSet_ = false;
    bool firstPaint_ = true;
    bool syncingQuickFind_ = false;
};

} // namespace qvr
