/*
 * Feeds raw key, mouse, touch and window events to the input backend and checks what game code
 * reads after the next frame. Events wait until a frame samples them, so the tests queue first,
 * call h.frame() and then read; presses, releases and wheel movement last for one frame, while
 * held state carries on. Orientation is the exception and changes the screen size at once.
 */
#include <gtest/gtest.h>

#include "platform/app.h"
#include "platform/input.h"
#include "platform/testing/harness.h"

using namespace plat;
using namespace plat::input;

namespace {

class Input : public ::testing::Test {
protected:
    plat::testing::Harness h;
};

}  // namespace

// A key that goes down and up between two samples must not be lost, so both edges show in the same
// frame although the key is no longer held.
TEST_F(Input, KeysPressedAndReleasedBetweenSamplesReadBothInOneFrame) {
    h.pressKey(Key::Escape);
    h.frame();
    EXPECT_TRUE(keyPressed(Key::Escape));
    EXPECT_TRUE(keyReleased(Key::Escape));
    EXPECT_FALSE(keyHeld(Key::Escape));
    h.frame();
    EXPECT_FALSE(keyPressed(Key::Escape));
    EXPECT_FALSE(keyReleased(Key::Escape));

    h.keyDown(Key::LeftControl);
    h.frame();
    EXPECT_TRUE(keyPressed(Key::LeftControl));
    h.keyDown(Key::LeftControl);  // auto-repeat
    h.frame();
    EXPECT_FALSE(keyPressed(Key::LeftControl));
    EXPECT_TRUE(keyHeld(Key::LeftControl));
    h.keyUp(Key::LeftControl);
    h.frame();
    EXPECT_TRUE(keyReleased(Key::LeftControl));
    EXPECT_FALSE(keyHeld(Key::LeftControl));

    h.pressKey(Key::Return);
    h.frame();
    // Consuming hides both edges for the rest of the frame, so later readers do not act on the
    // same key press.
    consume(Key::Return);
    EXPECT_FALSE(keyPressed(Key::Return));
    EXPECT_FALSE(keyReleased(Key::Return));
    EXPECT_EQ(keyFromName("LeftBracket"), Key::LeftBracket);
    EXPECT_EQ(keyFromName("F12"), Key::F12);
    EXPECT_EQ(keyFromName("Nope"), Key::None);
    EXPECT_EQ(keyName(Key::Escape), "Escape");
}

TEST_F(Input, MouseButtonsPointerAndWheel) {
    backend().moveMouse({10, 20});
    backend().pressButton(1);
    backend().scrollWheel({0, 1});
    backend().scrollWheel({0, 0.5f});
    h.frame();
    EXPECT_TRUE(buttonPressed(1));
    EXPECT_TRUE(buttonHeld(1));
    EXPECT_FALSE(buttonPressed(0));
    EXPECT_EQ(pointer(), Vec2(10, 20));
    // Scrolls within one frame add up, 1 + 0.5 = 1.5, and the next frame starts again from zero.
    EXPECT_EQ(wheel(), Vec2(0, 1.5f));
    h.frame();
    EXPECT_FALSE(buttonPressed(1));
    EXPECT_EQ(wheel(), Vec2(0, 0));
    backend().releaseButton(1);
    h.frame();
    EXPECT_TRUE(buttonReleased(1));
    // A button that has had no events simply reads as not pressed.
    EXPECT_FALSE(buttonPressed(7));
}

TEST_F(Input, TouchesKeepStartOrderAndPhases) {
    backend().touchBegin(5, {1, 1});
    h.frame();
    backend().touchBegin(2, {9, 9});
    backend().touchMove(5, {3, 1});
    h.frame();
    ASSERT_EQ(touchCount(), 2);
    // Order follows the start of the touch and not its id: 5 began a frame earlier, so it comes
    // before 2.
    EXPECT_EQ(touch(0).id, 5);
    EXPECT_EQ(touch(0).phase, TouchPhase::Moved);
    // The delta is the movement since the last frame, 3 - 1 = 2 along x.
    EXPECT_EQ(touch(0).delta, Vec2(2, 0));
    EXPECT_EQ(touch(1).phase, TouchPhase::Pressed);
    backend().touchCancel(5);
    h.frame();
    EXPECT_EQ(touch(0).phase, TouchPhase::Released);  // a cancel reads as an end at the last position
    EXPECT_EQ(touch(0).position, Vec2(3, 1));
    EXPECT_EQ(touch(1).phase, TouchPhase::Held);
    // The ended touch stayed listed for one frame so that its release could be read; this frame
    // drops it.
    h.frame();
    ASSERT_EQ(touchCount(), 1);
    EXPECT_EQ(touch(0).id, 2);  // indices shift when a touch ends

    // Begins and ends between two samples: Pressed in one frame, Released in the next.
    backend().touchBegin(7, {4, 4});
    backend().touchEnd(7, {4, 4});
    h.frame();
    // Index 1, as touch 2 is still down at index 0. A touch has a single phase, so unlike a key a
    // quick tap needs two frames to show both its start and its end.
    EXPECT_EQ(touch(1).phase, TouchPhase::Pressed);
    h.frame();
    EXPECT_EQ(touch(1).phase, TouchPhase::Released);
    h.frame();
    EXPECT_EQ(touchCount(), 1);
    // An index past the end gives a blank touch with id 0 instead of failing.
    EXPECT_EQ(touch(9).id, 0);
}

TEST_F(Input, ResizeAndOrientationUpdateTheScreen) {
    backend().resize(800, 600);
    EXPECT_NE(app::screenWidth(), 800);  // applied at the next sample
    h.frame();
    EXPECT_EQ(app::screenWidth(), 800);
    EXPECT_EQ(app::screenHeight(), 600);
    app::setOrientation(app::Orientation::Portrait);
    // Setting the orientation swaps width and height without waiting for a frame. Repeating the
    // same orientation must not swap them back.
    EXPECT_EQ(app::screenWidth(), 600);
    EXPECT_EQ(app::screenHeight(), 800);
    app::setOrientation(app::Orientation::Portrait);
    EXPECT_EQ(app::screenWidth(), 600);
    app::setOrientation(app::Orientation::LandscapeLeft);
    EXPECT_EQ(app::screenWidth(), 800);
}
