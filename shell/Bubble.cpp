/*
 * Steps one bubble through pause, optional delay and visible, driven by the host's single timer.
 * The first bubble appears after 100 + 1000 = 1100 ms, later ones after 100 ms until EndTracking.
 */
#include "shell/Bubble.h"

#include "shell/StringTable.h"

namespace qvr {

void CBubbleLogic::Show(Point position, CommandId id) {
    // Clears the previous bubble and its timer but keeps shown mode, which TimerFired reads after
    // the pause.
    Hide();
    text_ = std::string(BubblePart(LoadString(id)));
    position_ = position;
    id_ = id;
    phase_ = Phase::Pause;
    host_.StartBubbleTimer(kBubblePauseMs);
}

void CBubbleLogic::TimerFired() {
    switch (phase_) {
    case Phase::Pause:
        if (shownMode_) {
            Reveal();
        } else {
            phase_ = Phase::Delay;
            host_.StartBubbleTimer(kBubbleDelayMs);
        }
        break;
    case Phase::Delay:
        Reveal();
        shownMode_ = true;
        break;
    case Phase::Idle:
    case Phase::Visible:
        host_.StopBubbleTimer(); // a late tick after a hide
        break;
    }
}

void CBubbleLogic::Reveal() {
    host_.StopBubbleTimer();
    phase_ = Phase::Visible;
    host_.ShowBubbleWindow(position_, text_);
    host_.ShowStatusPrompt(id_);
}

void CBubbleLogic::Hide() {
    // Read before phase_ is overwritten; hiding while idle then leaves the status prompt alone.
    const bool wasActive = phase_ != Phase::Idle;
    phase_ = Phase::Idle;
    host_.StopBubbleTimer();
    host_.HideBubbleWindow();
    if (wasActive) {
        host_.ShowStatusPrompt(0);
    }
}

void CBubbleLogic::EndTracking() {
    Hide();
    shownMode_ = false;
}

} // namespace qvr
