#pragma once
// CBubble's timing, without a window: the one-second delay before the first bubble, shown mode
// (later bubbles follow after the short pause only), and what ends it. The host owns the one
// timer and the window; tests fire the timer themselves, so no real time passes in them.

#include "platform/Types.h"
#include "shell/CommandIds.h"

#include <string>
#include <string_view>

namespace qvr {

inline constexpr int kBubbleDelayMs = 1000;
inline constexpr int kBubblePauseMs = 100;

class BubbleHost {
public:
    virtual ~BubbleHost() = default;
    // One timer: starting it again restarts it.
    virtual void StartBubbleTimer(int milliseconds) = 0;
    virtual void StopBubbleTimer() = 0;
    virtual void ShowBubbleWindow(Point position, std::string_view text) = 0;
    virtual void HideBubbleWindow() = 0;
    // The status bar shows the prompt of id; 0 shows the idle prompt.
    virtual void ShowStatusPrompt(CommandId id) = 0;
};

class CBubbleLogic {
public:
    // host outlives this object.
    explicit CBubbleLogic(BubbleHost& host) : host_(host) {}

    // Shows the bubble of id at position: after the pause in shown mode, after the pause and the
    // delay otherwise.
    void Show(Point position, CommandId id);
    // The host's timer fired.
    void TimerFired();
    // Hides the bubble, stops the timer and puts the idle prompt back; shown mode stays.
    void Hide();
    // A key, a button press or cancel mode: hides it and leaves shown mode.
    void EndTracking();

    bool ShownMode() const { return shownMode_; }
    bool Visible() const { return phase_ == Phase::Visible; }
    CommandId Id() const { return id_; }

private:
    enum class Phase { Idle, Pause, Delay, Visible };
    void Reveal();

    BubbleHost& host_; // not owned
    Phase phase_ = Phase::Idle;
    bool shownMode_ = false;
    CommandId id_ = 0;
    Point position_;
    std::string text_;
};

} // namespace qvr
