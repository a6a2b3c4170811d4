#include "render/input/desktop_input.h"
#include "render/input/key_bindings.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace gw::render {
namespace {

TEST(KeyBindings, DefaultsCoverTheDesktopControls) {
  const KeyBindings b = KeyBindings::Defaults();
  struct Case {
    SDL_Scancode key;
    GameAction action;
  } cases[] = {{SDL_SCANCODE_W, GameAction::e_MOVE_UP},      {SDL_SCANCODE_UP, GameAction::e_MOVE_UP},
               {SDL_SCANCODE_A, GameAction::e_MOVE_LEFT},    {SDL_SCANCODE_RIGHT, GameAction::e_MOVE_RIGHT},
               {SDL_SCANCODE_SPACE, GameAction::e_FIRE},     {SDL_SCANCODE_RETURN, GameAction::e_PUNCH},
               {SDL_SCANCODE_G, GameAction::e_GRENADE},      {SDL_SCANCODE_R, GameAction::e_RELOAD},
               {SDL_SCANCODE_Q, GameAction::e_WEAPON_CHANGE}, {SDL_SCANCODE_1, GameAction::e_ITEM_1},
               {SDL_SCANCODE_3, GameAction::e_ITEM_3},       {SDL_SCANCODE_ESCAPE, GameAction::e_PAUSE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GetScancodeName(c.key));
    EXPECT_EQ(b.ActionsFor(c.key), std::vector<GameAction>{c.action});
  }
  EXPECT_TRUE(b.ActionsFor(SDL_SCANCODE_Z).empty());
}

TEST(KeyBindings, SettingsRebindActions) {
  KeyBindings b = KeyBindings::Defaults();
  std::vector<std::string> warnings;
  std::string error;
  ASSERT_TRUE(b.LoadToml("[keys]\nfire = [\"J\", \"Space\"]\npunch = \"K\"\n", "settings.toml", warnings, error));
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(b.KeysFor(GameAction::e_FIRE), (std::vector<int>{SDL_SCANCODE_J, SDL_SCANCODE_SPACE}));
  EXPECT_EQ(b.KeysFor(GameAction::e_PUNCH), std::vector<int>{SDL_SCANCODE_K});
  EXPECT_EQ(b.KeysFor(GameAction::e_RELOAD), std::vector<int>{SDL_SCANCODE_R});  // untouched
}

TEST(KeyBindings, MistakesAreReportedWithTheirLineAndLoseNothing) {
  struct Case {
    const char* text;
    const char* warning;  // part of the single expected warning
  } cases[] = {{"[keys]\nfire = \"J\"\nshout = \"X\"\n", "settings.toml:3: unknown action 'shout'"},
               {"[keys]\nfire = \"NoSuchKey\"\n", "settings.toml:2: unknown key 'NoSuchKey'"},
               {"[keys]\nfire = 5\n", "settings.toml:2: 'fire' needs a key name"},
               {"[keys]\nfire = [\"J\", 7]\n", "settings.toml:2: key names must be text"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    KeyBindings b = KeyBindings::Defaults();
    std::vector<std::string> warnings;
    std::string error;
    ASSERT_TRUE(b.LoadToml(c.text, "settings.toml", warnings, error));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
    // Fire always keeps at least one key.
    EXPECT_FALSE(b.KeysFor(GameAction::e_FIRE).empty());
  }
}

TEST(KeyBindings, BrokenSettingsLeaveEveryBindingAsItWas) {
  KeyBindings b = KeyBindings::Defaults();
  std::vector<std::string> warnings;
  std::string error;
  EXPECT_FALSE(b.LoadToml("[keys]\nfire = \"J\"\npunch = [\n", "user/settings.toml", warnings, error));
  EXPECT_NE(error.find("user/settings.toml:"), std::string::npos) << error;
  EXPECT_EQ(b.KeysFor(GameAction::e_FIRE), std::vector<int>{SDL_SCANCODE_SPACE});
}

TEST(KeyBindings, ActionNamesRoundTrip) {
  for (int a = 0; a < kActionCount; ++a) {
    const auto action = static_cast<GameAction>(a);
    EXPECT_EQ(ActionFromName(ActionName(action)), action);
  }
  EXPECT_EQ(ActionFromName("nope"), GameAction::e_COUNT);
}

TEST(StickPhase, FollowsTouchAndMovement) {
  struct Case {
    bool was, is, changed;
    StickPhase phase;
  } cases[] = {{false, true, true, StickPhase::e_BEGAN},       {false, true, false, StickPhase::e_BEGAN},
               {true, true, true, StickPhase::e_MOVED},        {true, true, false, StickPhase::e_STATIONARY},
               {true, false, true, StickPhase::e_ENDED},       {false, false, false, StickPhase::e_NONE}};
  for (const Case& c : cases) EXPECT_EQ(NextPhase(c.was, c.is, c.changed), c.phase);
}

TEST(DesktopInput, MovementKeysDriveTheFirstStickThroughItsPhases) {
  DesktopInput in;
  in.SetKey(SDL_SCANCODE_D, true);
  InputFrame f = in.NextFrame();
  EXPECT_EQ(f.sticks[0].phase, StickPhase::e_BEGAN);
  EXPECT_FLOAT_EQ(f.sticks[0].horizontal, 1.0f);
  f = in.NextFrame();
  EXPECT_EQ(f.sticks[0].phase, StickPhase::e_STATIONARY);
  in.SetKey(SDL_SCANCODE_UP, true);  // arrows and WASD mix
  f = in.NextFrame();
  EXPECT_EQ(f.sticks[0].phase, StickPhase::e_MOVED);
  EXPECT_FLOAT_EQ(f.sticks[0].vertical, 1.0f);
  in.SetKey(SDL_SCANCODE_D, false);
  in.SetKey(SDL_SCANCODE_UP, false);
  f = in.NextFrame();
  EXPECT_EQ(f.sticks[0].phase, StickPhase::e_ENDED);
  EXPECT_FLOAT_EQ(f.sticks[0].horizontal, 0.0f);
  EXPECT_EQ(in.NextFrame().sticks[0].phase, StickPhase::e_NONE);
  // Opposite keys cancel out.
  in.SetKey(SDL_SCANCODE_A, true);
  in.SetKey(SDL_SCANCODE_D, true);
  EXPECT_EQ(in.NextFrame().sticks[0].phase, StickPhase::e_NONE);
}

TEST(DesktopInput, ButtonsReportPressHoldAndRelease) {
  DesktopInput in;
  in.SetKey(SDL_SCANCODE_SPACE, true);
  InputFrame f = in.NextFrame();
  EXPECT_TRUE(f.Pressed(GameAction::e_FIRE));
  EXPECT_TRUE(f.Held(GameAction::e_FIRE));
  f = in.NextFrame();
  EXPECT_FALSE(f.Pressed(GameAction::e_FIRE));
  EXPECT_TRUE(f.Held(GameAction::e_FIRE));
  in.SetKey(SDL_SCANCODE_SPACE, true);  // key repeat changes nothing
  EXPECT_FALSE(in.NextFrame().Pressed(GameAction::e_FIRE));
  in.SetKey(SDL_SCANCODE_SPACE, false);
  f = in.NextFrame();
  EXPECT_TRUE(f.Released(GameAction::e_FIRE));
  EXPECT_FALSE(f.Held(GameAction::e_FIRE));
}

TEST(DesktopInput, ATapBetweenTwoFramesStillCounts) {
  DesktopInput in;
  in.SetKey(SDL_SCANCODE_G, true);
  in.SetKey(SDL_SCANCODE_G, false);
  const InputFrame f = in.NextFrame();
  EXPECT_TRUE(f.Pressed(GameAction::e_GRENADE));
  EXPECT_TRUE(f.Released(GameAction::e_GRENADE));
  EXPECT_FALSE(f.Held(GameAction::e_GRENADE));
  EXPECT_FALSE(in.NextFrame().Pressed(GameAction::e_GRENADE));
}

TEST(DesktopInput, TwoKeysOnOneActionHoldUntilBothAreUp) {
  DesktopInput in;
  in.SetKey(SDL_SCANCODE_RETURN, true);
  in.SetKey(SDL_SCANCODE_KP_ENTER, true);
  in.NextFrame();
  in.SetKey(SDL_SCANCODE_RETURN, false);
  EXPECT_TRUE(in.NextFrame().Held(GameAction::e_PUNCH));
  in.SetKey(SDL_SCANCODE_KP_ENTER, false);
  EXPECT_TRUE(in.NextFrame().Released(GameAction::e_PUNCH));
}

TEST(DesktopInput, PointerGrabsTheStickInsideItsZone) {
  DesktopInput in;
  in.SetStickZone(0, {200, 500}, 100);
  in.SetStickZone(1, {1000, 500}, 100);
  in.SetPointer(7, {250, 500}, true);  // half way right on the left stick
  InputFrame f = in.NextFrame();
  EXPECT_EQ(f.sticks[0].phase, StickPhase::e_BEGAN);
  EXPECT_NEAR(f.sticks[0].horizontal, 0.5f, 1e-5f);
  EXPECT_FALSE(f.pointerPressed);  // a stick touch is not a UI click
  in.SetPointer(7, {200, 100}, true);  // dragged far up: clamped to full tilt, canvas y is down
  f = in.NextFrame();
  EXPECT_EQ(f.sticks[0].phase, StickPhase::e_MOVED);
  EXPECT_NEAR(f.sticks[0].vertical, 1.0f, 1e-5f);
  EXPECT_NEAR(f.sticks[0].horizontal, 0.0f, 1e-5f);
  // A second finger on the right stick aims at the same time.
  in.SetPointer(8, {1000, 550}, true);
  f = in.NextFrame();
  EXPECT_EQ(f.sticks[1].phase, StickPhase::e_BEGAN);
  EXPECT_NEAR(f.sticks[1].vertical, -0.5f, 1e-5f);
  EXPECT_EQ(f.sticks[0].phase, StickPhase::e_STATIONARY);
  in.SetPointer(7, {200, 100}, false);
  EXPECT_EQ(in.NextFrame().sticks[0].phase, StickPhase::e_ENDED);
}

TEST(DesktopInput, PointerOutsideTheSticksIsAUiPress) {
  DesktopInput in;
  in.SetStickZone(0, {200, 500}, 100);
  in.SetPointer(-1, {640, 100}, true);
  InputFrame f = in.NextFrame();
  EXPECT_TRUE(f.pointerPressed);
  EXPECT_TRUE(f.pointerDown);
  EXPECT_EQ(f.pointer, glm::vec2(640, 100));
  EXPECT_EQ(f.sticks[0].phase, StickPhase::e_NONE);
  in.SetPointer(-1, {640, 100}, false);
  f = in.NextFrame();
  EXPECT_TRUE(f.pointerReleased);
  EXPECT_FALSE(f.pointerDown);
}

TEST(DesktopInput, GamepadSticksHaveADeadZoneAndTriggersFire) {
  DesktopInput in;
  in.SetPadAxis(0, {0.1f, -0.1f});
  EXPECT_EQ(in.NextFrame().sticks[0].phase, StickPhase::e_NONE);
  in.SetPadAxis(0, {0.0f, -1.0f});  // SDL's y runs down: pushed up
  InputFrame f = in.NextFrame();
  EXPECT_EQ(f.sticks[0].phase, StickPhase::e_BEGAN);
  EXPECT_NEAR(f.sticks[0].vertical, 1.0f, 1e-5f);
  in.SetPadAxis(1, {1.0f, 0.0f});
  EXPECT_NEAR(in.NextFrame().sticks[1].horizontal, 1.0f, 1e-5f);

  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
  e.caxis.value = 30000;
  in.HandleEvent(e);
  EXPECT_TRUE(in.NextFrame().Pressed(GameAction::e_FIRE));
  e.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERLEFT;
  in.HandleEvent(e);
  EXPECT_TRUE(in.NextFrame().Pressed(GameAction::e_PUNCH));
}

TEST(DesktopInput, MouseEventsLandOnTheCanvasAtAnyWindowScale) {
  DesktopInput in;
  UiCanvas canvas;
  canvas.pixelWidth = 2560;  // a high-DPI window of 1280x720 points
  canvas.pixelHeight = 1440;
  in.SetCanvas(canvas, 2.0f);
  in.SetStickZone(0, {0, 0}, 0);
  in.SetStickZone(1, {0, 0}, 0);
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 640;
  e.button.y = 360;
  in.HandleEvent(e);
  const InputFrame f = in.NextFrame();
  EXPECT_TRUE(f.pointerPressed);
  EXPECT_NEAR(f.pointer.x, 640.0f, 1e-3f);
  EXPECT_NEAR(f.pointer.y, 360.0f, 1e-3f);
}

}  // namespace
}  // namespace gw::render

namespace gw::render {
namespace {

TEST(DesktopInput, APressOnAControlBelongsToTheControlEvenInsideAStick) {
  DesktopInput in;
  in.SetStickZone(1, {1110, 560}, 130);
  in.SetUiHitTest([](const glm::vec2& at) { return glm::length(at - glm::vec2(1160, 620)) < 75; });  // a button
  in.SetPointer(3, {1160, 620}, true);  // a finger on the button
  InputFrame f = in.NextFrame();
  EXPECT_FALSE(f.sticks[1].Touched());
  EXPECT_TRUE(f.pointerPressed);
  in.SetPointer(3, {1160, 620}, false);
  in.NextFrame();
  in.SetPointer(4, {1060, 520}, true);  // beside it: the stick's
  f = in.NextFrame();
  EXPECT_TRUE(f.sticks[1].Touched());
  EXPECT_FALSE(f.pointerPressed);
  // A screen without sticks takes every press as a UI press.
  DesktopInput none;
  none.SetPointer(5, {170, 560}, true);
  f = none.NextFrame();
  EXPECT_FALSE(f.sticks[0].Touched());
  EXPECT_TRUE(f.pointerPressed);
}

}  // namespace
}  // namespace gw::render
