#pragma once
// The window system's colour scheme, as far as the program paints with it.

#include "platform/Types.h"

namespace qvr {

enum class SystemColour {
    Window,
    WindowText,
    Highlight,
    HighlightText,
    GrayText,
    ButtonFace,
    ButtonShadow,
    ButtonHighlight,
    ButtonText,
    WindowFrame,
};

class SystemColours {
public:
    virtual ~SystemColours() = default;
    virtual Colour Get(SystemColour which) const = 0;
};

} // namespace qvr
