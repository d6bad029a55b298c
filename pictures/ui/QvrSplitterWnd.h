#pragma once
// CQvrSplitterWnd: Qt's splitter that also passes the program's messages on, so the frame and
// the panes of the topic list window can talk through it. The list pane's questions
// (WM_QVR_GETROW, WM_QVR_GETROWKEY, WM_QVR_GETMODEL, WM_QVR_OWNMODEL, WM_QVR_OPENROW) go to the
// pane in row 0, column 0 (the first widget); WM_QVR_ROWCHANGED goes to the nearest ancestor
// that takes messages. Each is passed at once with its parameters and the receiver's answer is
// returned; with no receiver the answer is 0.

#include "platform/QvrMessages.h"

#include <QSplitter>

namespace qvr::pictures {

class CQvrSplitterWnd final : public QSplitter, public MessageTarget {
    Q_OBJECT
public:
    explicit CQvrSplitterWnd(Qt::Orientation orientation, QWidget* parent = nullptr);

    LResult HandleMessage(MessageId message, WParam wParam, LParam lParam) override;

private:
    MessageTarget* FirstPane() const;
    MessageTarget* ParentTarget() const;
};

} // namespace qvr::pictures
