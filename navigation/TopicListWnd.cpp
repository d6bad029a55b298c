/*
 * Passes row changes and Tab to the parent window and posts row activations to the main frame.
 */
#include "navigation/TopicListWnd.h"

namespace qvr {

void CTopicListWnd::SelectionChanged(std::int32_t index) {
    Host().SendToParent(WM_QVR_ROWCHANGED, 0, index);
}

void CTopicListWnd::RowActivated(std::int32_t) {
    Host().PostCommandToMainFrame(navmsg::kCommandTopicInformation);
}

LResult CTopicListWnd::KeyPressed(WParam key) {
    if (key == vlmsg::kKeyTab) {
        Host().SendToParent(WM_QVR_FOCUSFIND, 0, 0);
        // -2 reports the key as handled; -1 leaves it to the list.
        return -2;
    }
    if (key == vlmsg::kKeyReturn) {
        RowActivated(Selection());
        return -2;
    }
    return -1;
}

} // namespace qvr
