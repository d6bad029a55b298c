/*
 * Relays messages chosen by SplitterRelayOf. The receiver is looked up afresh for each message, so
 * panes and parents may change between messages.
 */
#include "pictures/ui/QvrSplitterWnd.h"

#include "pictures/SplitterRelay.h"

namespace qvr::pictures {

CQvrSplitterWnd::CQvrSplitterWnd(Qt::Orientation orientation, QWidget* parent)
    : QSplitter(orientation, parent) {}

// Null when there is no pane or the first one is not a MessageTarget; later panes are not tried.
MessageTarget* CQvrSplitterWnd::FirstPane() const {
    return count() > 0 ? dynamic_cast<MessageTarget*>(widget(0)) : nullptr;
}

MessageTarget* CQvrSplitterWnd::ParentTarget() const {
    // Starts above the splitter, so it cannot find itself, and passes over ancestors that take no
    // messages.
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        if (auto* target = dynamic_cast<MessageTarget*>(up)) {
            return target;
        }
    }
    return nullptr;
}

LResult CQvrSplitterWnd::HandleMessage(MessageId message, WParam wParam, LParam lParam) {
    MessageTarget* receiver = nullptr;
    switch (SplitterRelayOf(message)) {
    case SplitterRelayTo::FirstPane:
        receiver = FirstPane();
        break;
    case SplitterRelayTo::Parent:
        receiver = ParentTarget();
        break;
    case SplitterRelayTo::None:
        break;
    }
    return receiver ? SendMessage(*receiver, message, wParam, lParam) : 0;
}

} // namespace qvr::pictures
