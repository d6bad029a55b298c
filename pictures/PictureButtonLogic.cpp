/*
 * Tracks one press of the picture button at a time and tells the caller when to repaint and when
 * to post the command. tracking_ remembers whether mouse or key began the press, and the matching
 * release ends it.
 */
#include "pictures/PictureButtonLogic.h"

namespace qvr::pictures {

PictureButtonLogic::Outcome PictureButtonLogic::Show(PictureButtonState state) {
    const bool changed = state != state_;
    state_ = state;
    return {changed, false};
}

PictureButtonLogic::Outcome PictureButtonLogic::SetState(PictureButtonState state) {
    // Forgetting the press means a release that arrives later posts nothing.
    tracking_ = Press::None;
    return Show(state);
}

PictureButtonLogic::Outcome PictureButtonLogic::MouseDown() {
    // Replaces a key press in progress, whose KeyUp is then ignored.
    tracking_ = Press::Mouse;
    return Show(PictureButtonState::Pressed);
}

PictureButtonLogic::Outcome PictureButtonLogic::MouseUp(bool inside) {
    Outcome outcome = Show(PictureButtonState::Up);
    if (tracking_ == Press::Mouse) {
        tracking_ = Press::None;
        // Releasing outside the button ends the press without the command.
        outcome.post = inside;
    }
    return outcome;
}

PictureButtonLogic::Outcome PictureButtonLogic::KeyDown() {
    if (tracking_ == Press::Mouse) {
        return {}; // the mouse press in progress decides
    }
    tracking_ = Press::Key;
    return Show(PictureButtonState::Pressed);
}

PictureButtonLogic::Outcome PictureButtonLogic::KeyUp() {
    if (tracking_ != Press::Key) {
        return {};
    }
    tracking_ = Press::None;
    Outcome outcome = Show(PictureButtonState::Up);
    outcome.post = true;
    return outcome;
}

PictureButtonLogic::Outcome PictureButtonLogic::Cancel() {
    if (tracking_ == Press::None) {
        return {};
    }
    tracking_ = Press::None;
    return Show(PictureButtonState::Up);
}

} // namespace qvr::pictures
