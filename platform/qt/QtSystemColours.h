#pragma once
// The system colours from the application's palette.

#include "platform/SystemColours.h"

namespace qvr::qt {

class QtSystemColours final : public SystemColours {
public:
    Colour Get(SystemColour which) const override;
};

} // namespace qvr::qt
