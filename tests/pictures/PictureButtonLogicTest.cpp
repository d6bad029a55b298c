/*
 * Plays scripted mouse, key and owner events into the button logic and checks what each outcome
 * asks for and which state remains. Do turns one Step into one call, so a table row can spell out
 * a whole gesture as a list. A command is posted by the release that ends a press, and a press
 * that is cancelled, released outside or overridden by its owner posts nothing. Repainting is
 * tested apart from that, since it follows changes of state.
 */
#include "pictures/PictureButtonLogic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qvr::pictures {
namespace {

enum class Step { MouseDown, MouseUpInside, MouseUpOutside, KeyDown, KeyUp, Cancel, ShowPressed };

// The argument of MouseUp says whether the pointer was still inside at the release, so a release
// needs two different steps.
PictureButtonLogic::Outcome Do(PictureButtonLogic& logic, Step step) {
    switch (step) {
    case Step::MouseDown:
        return logic.MouseDown();
    case Step::MouseUpInside:
        return logic.MouseUp(true);
    case Step::MouseUpOutside:
        return logic.MouseUp(false);
    case Step::KeyDown:
        return logic.KeyDown();
    case Step::KeyUp:
        return logic.KeyUp();
    case Step::Cancel:
        return logic.Cancel();
    case Step::ShowPressed:
        return logic.SetState(PictureButtonState::Pressed);
    }
    // Every named step returns from the switch, so this is reached only with a value outside the
    // enumeration.
    return {};
}

// Sequences of events, with how many commands they post and the state they leave.
TEST(PictureButtonLogic, PostsOnlyForAPressThatEndsWhereItBegan) {
    using S = Step;
    struct Case {
        const char* label;
        std::vector<Step> steps;
        // Counts posts over the whole sequence, so a command sent too early or twice shows up as
        // well as one that never came.
        int posts;
        PictureButtonState end;
    };
    // In the row where the mouse takes over, KeyDown begins a press, MouseDown makes it the
    // mouse's, KeyUp then ends nothing, and the release outside posts nothing: 0 in all. With the
    // mouse down first, the key events in between change nothing and the final release inside
    // gives the single post.
    const Case cases[] = {
        {"click", {S::MouseDown, S::MouseUpInside}, 1, PictureButtonState::Up},
        {"released outside", {S::MouseDown, S::MouseUpOutside}, 0, PictureButtonState::Up},
        {"release without a press", {S::MouseUpInside}, 0, PictureButtonState::Up},
        {"key press and release", {S::KeyDown, S::KeyUp}, 1, PictureButtonState::Up},
        {"key release alone", {S::KeyUp}, 0, PictureButtonState::Up},
        {"key held, focus lost", {S::KeyDown, S::Cancel, S::KeyUp}, 0, PictureButtonState::Up},
        {"mouse held, capture lost",
         {S::MouseDown, S::Cancel, S::MouseUpInside},
         0,
         PictureButtonState::Up},
        {"a key during a mouse press is the mouse's",
         {S::MouseDown, S::KeyDown, S::KeyUp, S::MouseUpInside},
         1,
         PictureButtonState::Up},
        {"the mouse takes over a key press",
         {S::KeyDown, S::MouseDown, S::KeyUp, S::MouseUpOutside},
         0,
         PictureButtonState::Up},
        {"shown pressed by its owner", {S::ShowPressed}, 0, PictureButtonState::Pressed},
        {"shown pressed, then clicked",
         {S::ShowPressed, S::MouseDown, S::MouseUpInside},
         1,
         PictureButtonState::Up},
        {"shown pressed mid-press forgets it",
         {S::MouseDown, S::ShowPressed, S::MouseUpInside},
         0,
         PictureButtonState::Up},
    };
    for (const Case& c : cases) {
        // A new object for each row keeps a press left by one sequence out of the next.
        PictureButtonLogic logic;
        int posts = 0;
        for (const Step step : c.steps) {
            posts += Do(logic, step).post ? 1 : 0;
        }
        EXPECT_EQ(posts, c.posts) << c.label;
        EXPECT_EQ(logic.State(), c.end) << c.label;
        // Holds even for the row that ends Pressed: looking pressed because the owner said so is
        // not the same as following a press.
        EXPECT_FALSE(logic.Tracking()) << c.label;
    }
}

TEST(PictureButtonLogic, RepaintsOnlyWhenTheStateChanges) {
    PictureButtonLogic logic;
    EXPECT_TRUE(logic.MouseDown().repaint);
    // The button is already pressed, so a second press leaves the picture as it is.
    EXPECT_FALSE(logic.MouseDown().repaint);
    EXPECT_TRUE(logic.MouseUp(false).repaint);
    EXPECT_FALSE(logic.MouseUp(false).repaint);
    // The button is already up, so neither setting that state nor cancelling needs a repaint.
    EXPECT_FALSE(logic.SetState(PictureButtonState::Up).repaint);
    EXPECT_FALSE(logic.Cancel().repaint);
}

} // namespace
} // namespace qvr::pictures
