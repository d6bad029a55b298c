#include "navigation/ui/NavigationFrames.h"

#include "navigation/ui/TreeView.h"
#include "platform/qt/QtConversions.h"

#include <QResizeEvent>

namespace qvr {

CTopicListFrame::CTopicListFrame(CTopicListPanes* panes, QWidget* parent)
    : QMdiSubWindow(parent), panes_(panes) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWidget(panes_);
    setWindowTitle(panes_->Title());
    setObjectName(panes_->Spec().searchResult ? "searchResultList" : "topicList");
}

void CTopicListFrame::resizeEvent(QResizeEvent* event) {
    QMdiSubWindow::resizeEvent(event);
    if (!isMinimized() && !isMaximized()) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (CTopicListWnd* list = panes_->ListPane()->List()) {
                    list->Refresh();
                }
            },
            Qt::QueuedConnection);
    }
}

CFullTopicFrame::CFullTopicFrame(CTopicViewWnd* view, QWidget* parent)
    : QMdiSubWindow(parent), view_(view) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWidget(view_);
    setWindowTitle(qt::ToQString(view_->Title()));
    setObjectName("topicWindow");
    setMinimumSize(kMinTopicFrame.width, kMinTopicFrame.height);
}

} // namespace qvr
