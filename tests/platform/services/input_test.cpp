/*
 * Feeds sticks, keys and a pointer into the static Input state and reads them back as game code
 * would. Setters change the state at once, and EndFrame closes the frame: it clears the one-frame
 * edges and moves touch phases on. Tests therefore follow the order set, read, EndFrame, read
 * again. The state is shared by the whole process, so the fixture resets it on both sides of each
 * test.
 */
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <cmath>

namespace gw {
namespace {

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { Input::Reset(); }
  void TearDown() override { Input::Reset(); }
};

// Pins the numbers at both ends of the enum and checks that each name converts to a phase and
// back. An unknown name gives an empty result.
TEST_F(InputTest, PhaseNumbersAndNames) {
  EXPECT_EQ(static_cast<int>(TouchPhase::Began), 0);
  EXPECT_EQ(static_cast<int>(TouchPhase::NoTouch), 4);
  for (const char* name : {"began", "moved", "stationary", "ended", "none"}) {
    auto phase = TouchPhaseFromName(name);
    // Must stop the test on failure, because the next check dereferences the result.
    ASSERT_TRUE(phase) << name;
    EXPECT_STREQ(TouchPhaseName(*phase), name);
  }
  EXPECT_FALSE(TouchPhaseFromName("dragged"));
}

// A stick that was never set reads as untouched. Setting one with NoTouch drops the given axes, so
// 0.7 reads back as 0.
TEST_F(InputTest, UntouchedStickRestsAtCentre) {
  EXPECT_EQ(Input::GetStickPhase("Joystick0"), TouchPhase::NoTouch);
  Input::SetStick("Joystick0", 0.7f, -0.2f, TouchPhase::NoTouch);
  EXPECT_EQ(Input::GetStickAxis("Joystick0", "Horizontal"), 0.0f);
}

TEST_F(InputTest, SticksAreIndependentAndAxesClamped) {
  Input::SetStick("Joystick0", 0.0f, 1.0f, TouchPhase::Moved);
  // Out of range and not a number at once: 3 is cut to 1, and NAN becomes 0. NAN needs care of its
  // own, as comparisons with it are false and an ordinary clamp can let it through.
  Input::SetStick("Joystick1", 3.0f, NAN, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetStickAxis("Joystick0", "Vertical"), 1.0f);
  EXPECT_EQ(Input::GetStickAxis("Joystick0", "Horizontal"), 0.0f);
  EXPECT_EQ(Input::GetStickAxis("Joystick1", "Horizontal"), 1.0f);
  EXPECT_EQ(Input::GetStickAxis("Joystick1", "Vertical"), 0.0f);
  // An unknown axis name reads as centred and is not an error.
  EXPECT_EQ(Input::GetStickAxis("Joystick0", "Sideways"), 0.0f);
  EXPECT_EQ(Input::GetStickPhase("Joystick1"), TouchPhase::Stationary);
}

// A touch begins for one frame and ends for one frame; a held drag stays as set.
TEST_F(InputTest, PhasesAdvanceAtTheEndOfAFrame) {
  struct Case {
    TouchPhase set, next;
    float axisAfter;
  };
  const Case cases[] = {
      {TouchPhase::Began, TouchPhase::Stationary, 0.5f},
      {TouchPhase::Moved, TouchPhase::Moved, 0.5f},
      {TouchPhase::Stationary, TouchPhase::Stationary, 0.5f},
      {TouchPhase::Ended, TouchPhase::NoTouch, 0.0f},
  };
  for (const Case& c : cases) {
    // The same stick is set again for each case, so nothing from the case before carries over.
    Input::SetStick("Joystick0", 0.5f, 0.0f, c.set);
    EXPECT_EQ(Input::GetStickPhase("Joystick0"), c.set);
    Input::EndFrame();
    EXPECT_EQ(Input::GetStickPhase("Joystick0"), c.next) << TouchPhaseName(c.set);
    // Only a finished touch returns to centre: after Ended the axis goes from 0.5 to 0, while the
    // other phases keep 0.5.
    EXPECT_EQ(Input::GetStickAxis("Joystick0", "Horizontal"), c.axisAfter) << TouchPhaseName(c.set);
  }
}

// GetKey tells whether the key is held; GetKeyDown and GetKeyUp tell that it changed during this
// frame. EndFrame clears the changes but not the held state.
TEST_F(InputTest, KeyEdgesLastOneFrame) {
  Input::SetKey("Space", true);
  EXPECT_TRUE(Input::GetKeyDown("Space"));
  EXPECT_TRUE(Input::GetKey("Space"));
  EXPECT_FALSE(Input::GetKeyUp("Space"));
  Input::EndFrame();
  EXPECT_FALSE(Input::GetKeyDown("Space"));
  EXPECT_TRUE(Input::GetKey("Space"));
  Input::SetKey("Space", true);  // auto-repeat is not a new press
  EXPECT_FALSE(Input::GetKeyDown("Space"));
  Input::SetKey("Space", false);
  EXPECT_TRUE(Input::GetKeyUp("Space"));
  EXPECT_FALSE(Input::GetKey("Space"));
  Input::EndFrame();
  EXPECT_FALSE(Input::GetKeyUp("Space"));
  // A key that was never set reads as up.
  EXPECT_FALSE(Input::GetKey("G"));
}

// Press and release are recorded as they happen. Comparing the held state between frames would
// miss this tap, since the key is up at both ends.
TEST_F(InputTest, TapWithinOneFrameShowsBothEdges) {
  Input::SetKey("Return", true);
  Input::SetKey("Return", false);
  EXPECT_TRUE(Input::GetKeyDown("Return"));
  EXPECT_TRUE(Input::GetKeyUp("Return"));
  EXPECT_FALSE(Input::GetKey("Return"));
}

// Follows the same frame rule as keys. A release carries a position too, so Y moves to 22 with it.
TEST_F(InputTest, PointerPressAndRelease) {
  Input::SetPointer(10, 20, true);
  EXPECT_TRUE(Input::PointerDown());
  EXPECT_TRUE(Input::PointerPressed());
  EXPECT_EQ(Input::PointerX(), 10.0f);
  Input::EndFrame();
  Input::SetPointer(12, 22, false);
  EXPECT_TRUE(Input::PointerUp());
  EXPECT_FALSE(Input::PointerDown());
  EXPECT_EQ(Input::PointerY(), 22.0f);
}

}  // namespace
}  // namespace gw
