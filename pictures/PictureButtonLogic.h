#pragma once
// The picture button's behaviour without a window: up or pressed, and whether a release opens
// the topic. A press with the mouse or with Space or Enter shows the button pressed; the release
// shows it up again and, when it ends a press that started on the button and (for the mouse)
// ends inside it, asks for the button's command to be posted.

#include <cstdint>

namespace qvr::pictures {

enum class PictureButtonState : std::uint8_t { Pressed = 1, Up = 2 };

class PictureButtonLogic {
public:
    struct Outcome {
        bool repaint = false; // the state changed
        bool post = false;    // post the button's command now
        friend bool operator==(const Outcome&, const Outcome&) = default;
    };

    PictureButtonState State() const { return state_; }
    bool Tracking() const { return tracking_ != Press::None; }

    // The owner shows the button up or pressed (the preview shows a row that cannot be opened
    // with the button pressed); a press in progress is forgotten.
    Outcome SetState(PictureButtonState state);

    Outcome MouseDown();
    // inside: the pointer is over the button's client area.
    Outcome MouseUp(bool inside);
    // Space or Enter; key repeats are not passed in.
    Outcome KeyDown();
    Outcome KeyUp();
    // The button lost the focus or the mouse: a press in progress ends without its command.
    Outcome Cancel();

private:
    enum class Press : std::uint8_t { None, Mouse, Key };
    Outcome Show(PictureButtonState state);

    PictureButtonState state_ = PictureButtonState::Up;
    Press tracking_ = Press::None;
};

} // namespace qvr::pictures
