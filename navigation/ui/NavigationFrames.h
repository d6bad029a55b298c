#pragma once
// The MDI children of the navigation windows: CTopicListFrame around a topic list's panes and
// CFullTopicFrame around a topic view.

#include "navigation/ui/TopicListPanes.h"
#include "navigation/ui/TopicViewWnd.h"

#include <QMdiSubWindow>

namespace qvr {

class CTopicListFrame final : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit CTopicListFrame(CTopicListPanes* panes, QWidget* parent = nullptr);
    CTopicListPanes* Panes() const { return panes_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    CTopicListPanes* panes_; // the widget; owned by the window
};

class CFullTopicFrame final : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit CFullTopicFrame(CTopicViewWnd* view, QWidget* parent = nullptr);
    CTopicViewWnd* View() const { return view_; }

private:
    CTopicViewWnd* view_; // the widget; owned by the window
};

} // namespace qvr
