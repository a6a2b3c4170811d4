// The desktop's controls on the shipped layouts, without a window: a click at a
// button's centre reaches that button on every screen it is shown on (no stick or
// panel swallows it), and each key reaches the handler of its HUD button.
#include "render/app/desktop_controls.h"
#include "render/app/desktop_settings.h"
#include "render/input/desktop_input.h"
#include "render/input/engine_input_feed.h"
#include "render/scene/camera_math.h"
#include "render/ui/ui_kit_adapter.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/ui/ui_library.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"
#include "session/game_session.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <map>
#include <set>
#include <string>

namespace gw::render {
namespace {

const std::string& LoadLayouts() {
  static const std::string error = UiLibrary::Instance().LoadDirectory(std::string(GW_ASSETS_DIR) + "/ui");
  return error;
}

// A screen made of shipped layouts, every button counting its presses.
class Screen {
 public:
  explicit Screen(std::vector<std::string> keys) {
    EXPECT_EQ(LoadLayouts(), "");
    m_World.MakeCurrent();
    m_Session.Lend(m_World);
    ui::Install(m_World);
    Input::Reset();
    for (const std::string& key : keys) {
      GameObjectRef root = m_World.Instantiate(key);
      EXPECT_NE(root, nullptr) << key;
    }
    CountPresses();
  }
  // Every button counts its clicks and presses instead of calling the game.
  void CountPresses() {
    for (Widget* w : ui::AllWidgets(m_World)) {
      auto* b = dynamic_cast<Button*>(w);
      if (b == nullptr) continue;
      const std::string name = b->Name();
      b->SetOnClick([this, name](GameObject&) { ++clicks[name]; });
      b->SetOnPress([this, name](GameObject&, bool down) {
        if (down) ++presses[name];
      });
    }
  }
  World& world() { return m_World; }
  // The window's size in pixels (1280x720 unless set): other shapes give the canvas room.
  void SetWindow(int width, int height) {
    m_Canvas.pixelWidth = width;
    m_Canvas.pixelHeight = height;
  }
  const UiCanvas& canvas() const { return m_Canvas; }

  // One frame as the desktop runs it: the input, the controls, the engine's UI.
  void Frame(DesktopInput& input) {
    m_World.MakeCurrent();
    DrawList drawn;  // drawing lays the edge-anchored widgets out for the window's shape
    AppendWorldUi(m_World, m_Canvas, drawn);
    const std::array<StickZone, 2> zones = StickZonesOf(m_World, m_Canvas);
    for (int s = 0; s < 2; ++s) input.SetStickZone(s, zones[static_cast<size_t>(s)].centre, zones[static_cast<size_t>(s)].radius);
    input.SetUiHitTest([this](const glm::vec2& at) { return UiCatchesPress(m_World, m_Canvas, at); });
    InputFrame f = input.NextFrame();
    m_Controls.Apply(m_World, f, m_Canvas, nullptr);
    FeedEngineInput(f, m_Canvas);
    ui::DispatchPointer(m_World);
    Input::EndFrame();
  }
  void Click(DesktopInput& input, const glm::vec2& at) {
    input.SetMouseButton(true, at, true);
    Frame(input);
    input.SetMouseButton(true, at, false);
    Frame(input);
  }
  void Key(DesktopInput& input, SDL_Scancode key) {
    input.SetKey(key, true);
    Frame(input);
    input.SetKey(key, false);
    Frame(input);
  }
  int Reached(const std::string& name) { return clicks[name] + presses[name]; }

  std::map<std::string, int> clicks, presses;

 private:
  GameSession m_Session;
  World m_World;
  UiCanvas m_Canvas;
  DesktopControls m_Controls;
};

glm::vec2 CanvasCentre(const Widget& w) {
  const UiRect r = w.ScreenRect();
  return {640.0f + r.x, 360.0f - r.y};
}

// Shows the widget and its ancestors, and hides every other popup (a panel with a
// background) and every other page the screens switch between (the lobby's "menu_"
// tabs and "obj_" parts): the screen on which the button is offered. What always
// stays on screen (headers, tab bars, the HUD) stays.
void ShowOnly(World& world, Widget& target) {
  std::set<const GameObject*> chain;
  for (Transform* t = &target.transform(); t != nullptr; t = t->parent()) {
    chain.insert(&t->gameObject());
    t->gameObject().SetActive(true);
  }
  for (Widget* w : ui::AllWidgets(world)) {
    if (chain.count(&w->gameObject()) != 0) continue;
    if (w->Kind() != WidgetKind::Panel) continue;
    const std::string& n = w->Name();
    const bool page = n.rfind("menu_", 0) == 0 || n.rfind("obj_", 0) == 0 || n.rfind("ob_", 0) == 0;
    if (page || !w->SpriteName().empty()) w->gameObject().SetActive(false);
  }
  target.Enable(true);
}

struct ScreenCase {
  std::string name;
  std::vector<std::string> keys;
};
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.keys.front(); }

// Every shipped layout is a screen of its own (a list row alone in the middle);
// game screens carry the touch sticks the desktop adds to them.
std::vector<ScreenCase> ShippedScreens() {
  LoadLayouts();
  std::vector<ScreenCase> out;
  for (const std::string& key : UiLibrary::Instance().Keys()) {
    if (key.rfind("UI/Test/", 0) == 0 || key == "UI/Game/TouchSticks") continue;
    ScreenCase c{key, {key}};
    if (key.rfind("UI/Game/", 0) == 0) c.keys.push_back("UI/Game/TouchSticks");
    for (char& ch : c.name) {
      if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    out.push_back(c);
  }
  return out;
}

class EveryButton : public testing::TestWithParam<ScreenCase> {};

TEST_P(EveryButton, IsPressedByAClickAtItsCentre) {
  std::vector<std::string> names;
  {
    World probe;
    probe.MakeCurrent();
    for (const std::string& key : GetParam().keys) probe.Instantiate(key);
    for (Widget* w : ui::AllWidgets(probe)) {
      if (dynamic_cast<Button*>(w) != nullptr) names.push_back(w->Name());
    }
  }
  if (names.empty()) GTEST_SKIP() << "no buttons";
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    SCOPED_TRACE(name);
    // A fresh screen per button, as the screens show one popup at a time.
    Screen screen({});
    for (const std::string& key : GetParam().keys) screen.world().Instantiate(key);
    screen.CountPresses();
    // The i-th button (names may repeat across popups).
    Widget* target = nullptr;
    size_t seen = 0;
    for (Widget* w : ui::AllWidgets(screen.world())) {
      if (dynamic_cast<Button*>(w) == nullptr) continue;
      if (seen++ == i) target = w;
    }
    ASSERT_NE(target, nullptr);
    ShowOnly(screen.world(), *target);
    DesktopInput input;
    const glm::vec2 at = CanvasCentre(*target);
    screen.Click(input, at);
    EXPECT_GE(screen.Reached(name), 1) << "a click at " << at.x << "," << at.y << " went elsewhere";
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, EveryButton, testing::ValuesIn(ShippedScreens()),
                         [](const testing::TestParamInfo<ScreenCase>& info) { return info.param.name; });

// The title's start button is the whole window at every shape: side strips of a wide
// window and the bands of a tall one start the game as its middle does.
TEST(DesktopControls, AClickAnywhereOnTheTitleStartsIt) {
  const struct {
    int width, height;
    glm::vec2 at;  // in canvas units of that window
  } cases[] = {
      {1280, 720, {640, 360}},   {1280, 720, {2, 2}},        {2560, 1080, {4, 360}},   {2560, 1080, {1702, 716}},
      {2560, 1080, {1500, 40}},  {1024, 768, {640, 4}},      {1024, 768, {1278, 956}}, {1024, 768, {3, 480}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " + std::to_string(c.at.x) + "," +
                 std::to_string(c.at.y));
    Screen title({"UI/Frontend/Title"});
    title.SetWindow(c.width, c.height);
    ASSERT_LE(c.at.x, title.canvas().Size().x);
    ASSERT_LE(c.at.y, title.canvas().Size().y);
    DesktopInput input;
    input.SetMouseButton(true, c.at, true);
    title.Frame(input);  // the first frame lays the screen out for the window
    input.SetMouseButton(true, c.at, false);
    title.Frame(input);
    EXPECT_EQ(title.clicks["ib_Start"], 1);
  }
}

TEST(DesktopControls, KeysAndPadButtonsPressTheirHudButtons) {
  struct Case {
    SDL_Scancode key;
    const char* button;
  } cases[] = {{SDL_SCANCODE_R, "ib_Reload"},
               {SDL_SCANCODE_Q, "ib_ChangeWeapon"},
               {SDL_SCANCODE_1, "ib_ItemSlot01Button"},
               {SDL_SCANCODE_2, "ib_ItemSlot02Button"},
               {SDL_SCANCODE_3, "ib_ItemSlot03Button"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Screen screen({"UI/Game/HUD", "UI/Game/TouchSticks"});
    // Item slots are enabled once an item is equipped.
    if (auto* b = ui::Find<Button>(screen.world(), c.button)) b->Enable(true);
    DesktopInput input;
    screen.Key(input, c.key);
    EXPECT_EQ(screen.clicks[c.button], 1);
  }
  // The pad's buttons take the same way.
  Screen screen({"UI/Game/HUD", "UI/Game/TouchSticks"});
  DesktopInput input;
  input.SetPadAction(GameAction::e_RELOAD, true);
  screen.Frame(input);
  input.SetPadAction(GameAction::e_RELOAD, false);
  screen.Frame(input);
  EXPECT_EQ(screen.clicks["ib_Reload"], 1);
}

TEST(DesktopControls, EscapeTakesTheTopmostWayBack) {
  Screen game({"UI/Game/HUD"});
  DesktopInput input;
  game.Key(input, SDL_SCANCODE_ESCAPE);
  EXPECT_EQ(game.clicks["ib_Pause"], 1) << "in play Esc opens the game's pause menu";
  ui::FindWidget(game.world(), "PauseMenu")->gameObject().SetActive(true);
  game.Key(input, SDL_SCANCODE_ESCAPE);
  EXPECT_EQ(game.clicks["ib_Resume"], 1) << "with the menu open Esc resumes";
  EXPECT_EQ(game.clicks["ib_Pause"], 1);
  Widget* box = ui::FindWidget(game.world(), "MessageBox");
  box->gameObject().SetActive(true);
  ui::FindWidget(game.world(), "ib_No")->gameObject().SetActive(true);
  ui::FindWidget(game.world(), "ib_Yes")->gameObject().SetActive(true);
  game.Key(input, SDL_SCANCODE_ESCAPE);
  EXPECT_EQ(game.clicks["ib_No"], 1) << "a question above the menu is answered No";

  Screen lobby({"UI/Lobby/Main"});
  for (Widget* w : ui::AllWidgets(lobby.world())) {
    if (w->Kind() == WidgetKind::Panel && !w->SpriteName().empty()) w->gameObject().SetActive(false);
  }
  lobby.Key(input, SDL_SCANCODE_ESCAPE);
  EXPECT_TRUE(lobby.clicks.empty()) << "nothing open: Esc does nothing";
  ui::FindWidget(lobby.world(), "obj_OptionMenu")->gameObject().SetActive(true);
  lobby.Key(input, SDL_SCANCODE_ESCAPE);
  EXPECT_EQ(lobby.clicks["ib_OptionClose"], 1) << "Esc closes the options";
}

TEST(DesktopControls, MouseFiresAndPunchesOnlyWhereNoUiCatchesThePress) {
  Screen game({"UI/Game/HUD", "UI/Game/TouchSticks"});
  DesktopInput input;
  const glm::vec2 open(640.0f, 250.0f);  // the street in front of the character
  input.SetMouseButton(true, open, true);
  game.Frame(input);
  EXPECT_EQ(game.presses["ib_Fire"], 1);
  input.SetMouseButton(true, open, false);
  game.Frame(input);
  input.SetMouseButton(false, open, true);
  game.Frame(input);
  input.SetMouseButton(false, open, false);
  game.Frame(input);
  EXPECT_EQ(game.presses["ib_Punch"], 1);
  // On a button the click is the button's, not a shot.
  const glm::vec2 reload = CanvasCentre(*ui::FindWidget(game.world(), "ib_Reload"));
  game.Click(input, reload);
  EXPECT_EQ(game.clicks["ib_Reload"], 1);
  EXPECT_EQ(game.presses["ib_Fire"], 1);
  // The wheel changes weapon, a notch at a time.
  input.AddWheel(-2);
  game.Frame(input);
  EXPECT_EQ(game.clicks["ib_ChangeWeapon"], 2);
  // A left press on the movement stick moves, it does not shoot.
  const glm::vec2 stick = CanvasCentre(*ui::FindWidget(game.world(), "Joystick0"));
  input.SetMouseButton(true, stick + glm::vec2(40.0f, 0.0f), true);
  InputFrame f = input.NextFrame();
  EXPECT_TRUE(f.sticks[0].Touched());
  EXPECT_GT(f.sticks[0].horizontal, 0.2f);
  EXPECT_LT(f.sticks[0].horizontal, 0.5f);
  // A keener mouse reaches further with the same drag; touches are not changed.
  input.SetMouseSensitivity(2.0f);
  input.SetMouseMotion(stick + glm::vec2(40.0f, 0.0f));
  f = input.NextFrame();
  EXPECT_NEAR(f.sticks[0].horizontal, 2.0f * 40.0f / 130.0f, 0.01f);
}

TEST(DesktopControls, NoStickOutsideAGameScreen) {
  Screen lobby({"UI/Lobby/Main"});
  const std::array<StickZone, 2> zones = StickZonesOf(lobby.world(), UiCanvas{});
  EXPECT_EQ(zones[0].radius, 0.0f);
  EXPECT_EQ(zones[1].radius, 0.0f);
  Screen game({"UI/Game/HUD", "UI/Game/TouchSticks"});
  const std::array<StickZone, 2> sticks = StickZonesOf(game.world(), UiCanvas{});
  EXPECT_GT(sticks[0].radius, 50.0f);
  EXPECT_GT(sticks[1].radius, 50.0f);
}

TEST(DesktopControls, AimAxesTurnTheCharacterTowardThePoint) {
  // Stick up walks away from the camera (-x), right along +z.
  struct Case {
    glm::vec3 to;
    glm::vec2 axes;
  } cases[] = {{{-5, 0, 0}, {0, 1}}, {{0, 0, 3}, {1, 0}}, {{4, 0, 0}, {0, -1}}, {{0, 0, -2}, {-1, 0}}};
  for (const Case& c : cases) {
    const glm::vec2 a = AimAxes(glm::vec3(0.0f), c.to);
    EXPECT_NEAR(a.x, c.axes.x, 1e-5f);
    EXPECT_NEAR(a.y, c.axes.y, 1e-5f);
  }
  // The ray through the middle of a camera looking straight down meets the ground below it.
  RenderCamera cam;
  cam.position = {3.0f, 10.0f, -2.0f};
  cam.rotation = EulerRotation(90.0f, 0.0f, 0.0f);
  const std::optional<glm::vec3> p = PointOnGround(cam, 16.0f / 9.0f, {0.5f, 0.5f}, 0.0f);
  ASSERT_TRUE(p.has_value());
  EXPECT_NEAR(p->x, 3.0f, 1e-3f);
  EXPECT_NEAR(p->z, -2.0f, 1e-3f);
}

}  // namespace
}  // namespace gw::render

namespace gw::render {
namespace {

class SettingsFile : public testing::Test {
 protected:
  void SetUp() override {
    m_Dir = std::filesystem::temp_directory_path() /
            ("gw_settings_" + std::to_string(::getpid()) + "_" + testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(m_Dir);
    std::filesystem::create_directories(m_Dir);
  }
  void TearDown() override { std::filesystem::remove_all(m_Dir); }
  std::filesystem::path File() const { return m_Dir / "settings.toml"; }
  void Write(const std::string& text) const { std::ofstream(File()) << text; }
  std::string Read() const {
    std::ifstream in(File());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::filesystem::path m_Dir;
};

TEST_F(SettingsFile, ARebindingAndTheVolumesAreSavedAndReadBack) {
  Write("# the player's own\n[extra]\nkept = 7\n");
  DesktopSettings s;
  s.bindings.Bind(GameAction::e_RELOAD, {SDL_SCANCODE_J});
  s.musicVolume = 0.25f;
  s.windowWidth = 1600;
  s.windowHeight = 900;
  s.fullscreen = true;
  s.mouseSensitivity = 2.0f;
  std::string error;
  ASSERT_TRUE(s.Save(File(), error)) << error;
  EXPECT_NE(Read().find("kept = 7"), std::string::npos) << "other tables stay";

  DesktopSettings back;
  std::vector<std::string> warnings;
  ASSERT_TRUE(back.Load(File(), warnings, error)) << error;
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(back.bindings.KeysFor(GameAction::e_RELOAD), std::vector<int>{SDL_SCANCODE_J});
  EXPECT_EQ(back.bindings.KeysFor(GameAction::e_FIRE), std::vector<int>{SDL_SCANCODE_SPACE});
  EXPECT_FLOAT_EQ(back.musicVolume, 0.25f);
  EXPECT_FLOAT_EQ(back.effectsVolume, 1.0f);
  EXPECT_EQ(back.windowWidth, 1600);
  EXPECT_TRUE(back.fullscreen);
  EXPECT_FLOAT_EQ(back.mouseSensitivity, 2.0f);
}

TEST_F(SettingsFile, BadValuesAreSkippedWithTheirLineAndABrokenFileIsNeverOverwritten) {
  Write("[audio]\nmusic_volume = 3\neffects_volume = 0.5\n[window]\nwidth = \"big\"\n");
  DesktopSettings s;
  std::vector<std::string> warnings;
  std::string error;
  ASSERT_TRUE(s.Load(File(), warnings, error));
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("settings.toml:2"), std::string::npos) << warnings[0];
  EXPECT_FLOAT_EQ(s.musicVolume, 1.0f);
  EXPECT_FLOAT_EQ(s.effectsVolume, 0.5f);
  EXPECT_EQ(s.windowWidth, 1280);

  const std::string broken = "[keys]\nfire = [\n";
  Write(broken);
  EXPECT_FALSE(s.Load(File(), warnings, error));
  EXPECT_FALSE(s.Save(File(), error));
  EXPECT_EQ(Read(), broken);
}

}  // namespace
}  // namespace gw::render

#include "data/data_manager.h"

namespace gw::render {
namespace {

TEST(DesktopControls, InTheNormalSchemeTheMousePointsTheAimStick) {
  Screen game({"UI/Game/HUD"});
  GameObjectRef player = game.world().CreateGameObject("Player");
  player->SetTag("Player");
  player->transform().SetPosition(Vector3(2.0f, 0.0f, 1.0f));
  // The game's camera: above and behind at (9, 10, 0), looking down at 48 degrees toward
  // -x, so the character stands in the middle of the screen.
  RenderCamera cam;
  cam.position = {11.0f, 10.0f, 1.0f};
  cam.rotation = EulerRotation(48.0f, 270.0f, 0.0f);
  Account& account = DataOf(game.world()).GetAccount();
  const int scheme = account.m_nController;
  DesktopControls controls;
  const auto aimAt = [&](const glm::vec2& mouse) {
    InputFrame f;
    f.mouse.inside = true;
    f.mouse.position = mouse;
    controls.Apply(game.world(), f, UiCanvas{}, &cam);
    return f.sticks[1];
  };
  account.m_nController = 0;
  EXPECT_FALSE(aimAt({640.0f, 100.0f}).Touched()) << "the easy scheme aims by itself";
  account.m_nController = 1;
  StickState up = aimAt({640.0f, 100.0f});  // above the character on screen
  EXPECT_EQ(up.phase, StickPhase::e_BEGAN);
  EXPECT_NEAR(up.vertical, 1.0f, 0.05f);
  EXPECT_NEAR(up.horizontal, 0.0f, 0.05f);
  const StickState right = aimAt({1100.0f, 360.0f});
  EXPECT_EQ(right.phase, StickPhase::e_MOVED);
  EXPECT_NEAR(right.horizontal, 1.0f, 0.05f) << "screen right is the stick's right";
  EXPECT_NEAR(right.vertical, 0.0f, 0.05f);
  account.m_nController = scheme;
}

}  // namespace
}  // namespace gw::render

#include "render/app/desktop_ui.h"

namespace gw::render {
namespace {

TEST(DesktopUi, KeyCapsShowTheBoundKeysAndFollowARebinding) {
  Screen game({"UI/Game/HUD"});
  DesktopSettings settings;
  DesktopInput input(settings.bindings);
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("gw_caps_" + std::to_string(::getpid()) + ".toml");
  DesktopUi desktop(settings, input, file.string(), {});
  InputFrame frame;
  desktop.Update(game.world(), frame, false);
  const auto cap = [&](const char* action) {
    auto* l = ui::Find<Label>(game.world(), std::string("lb_KeyCap_") + action);
    return l != nullptr ? l->GetText() : std::string("(none)");
  };
  EXPECT_EQ(cap("reload"), "R");
  EXPECT_EQ(cap("fire"), "Space");
  EXPECT_EQ(cap("pause"), "Esc");
  // The pause menu's button opens the panel; a key button takes the next key.
  ui::FindWidget(game.world(), "PauseMenu")->gameObject().SetActive(true);
  desktop.Update(game.world(), frame, false);
  auto* opener = ui::Find<Button>(game.world(), "ib_DesktopSettings");
  ASSERT_NE(opener, nullptr);
  opener->Click();
  ASSERT_TRUE(desktop.IsOpen());
  ui::Find<Button>(game.world(), "ib_Key_reload")->Click();
  frame.keyDown = SDL_SCANCODE_J;
  frame.pressed[static_cast<size_t>(GameAction::e_RELOAD)] = true;
  desktop.Update(game.world(), frame, false);
  EXPECT_EQ(frame.keyDown, 0) << "the new key goes to the panel only";
  EXPECT_FALSE(frame.Pressed(GameAction::e_RELOAD));
  desktop.Update(game.world(), frame, false);
  EXPECT_EQ(cap("reload"), "J");
  EXPECT_EQ(input.Bindings().KeysFor(GameAction::e_RELOAD), std::vector<int>{SDL_SCANCODE_J});
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace gw::render
