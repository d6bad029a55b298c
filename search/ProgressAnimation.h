#pragma once
// The Searching dialog's animation: a step counter that advances once per record visited and
// the index of the icon it shows, which changes every 128 records and repeats every 512.

#include <cstdint>

namespace qvr {

class CProgressAnimation {
public:
    static constexpr int kIconCount = 4;

    // Advances by one record; true when the icon index changed and the new icon must be drawn.
    bool Advance() {
        stepCounter_ = static_cast<std::uint16_t>((stepCounter_ + 1) & 511);
        const int index = (stepCounter_ & 384) >> 7;
        const bool changed = index != iconIndex_;
        iconIndex_ = index;
        return changed;
    }

    std::uint16_t StepCounter() const { return stepCounter_; }
    int IconIndex() const { return iconIndex_; }

private:
    std::uint16_t stepCounter_ = 0; // 0 .. 511
    int iconIndex_ = 0;             // 0 .. 3
};

} // namespace qvr
