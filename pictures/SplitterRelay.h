#pragma once
// Which of the program's messages a splitter passes on, and to whom: the list pane's questions
// go to the pane in row 0, column 0; a row change goes up to the splitter's parent. Everything
// else is the splitter's own.

#include "platform/QvrMessages.h"

#include <cstdint>

namespace qvr::pictures {

enum class SplitterRelayTo : std::uint8_t { None, FirstPane, Parent };

constexpr SplitterRelayTo SplitterRelayOf(MessageId message) {
    switch (message) {
    case WM_QVR_GETROW:
    case WM_QVR_GETROWKEY:
    case WM_QVR_GETMODEL:
    case WM_QVR_OWNMODEL:
    case WM_QVR_OPENROW:
        return SplitterRelayTo::FirstPane;
    case WM_QVR_ROWCHANGED:
        return SplitterRelayTo::Parent;
    default:
        return SplitterRelayTo::None;
    }
}

} // namespace qvr::pictures
