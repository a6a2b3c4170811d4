/*
 * Drives the widget system end to end: a layout text is loaded, instantiated into a World and
 * worked by pointer input or direct calls, and the results are read from a controller's log, from
 * widget state or from the draw list. Pointer changes take effect when the world steps, so a press
 * and its release need a step each. The input, the layout library and the handler table are shared
 * by the whole process, which is why the fixture resets the first two around its tests and fills
 * the third once. The last two tests build their own worlds without the fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads/ad_providers.h"
#include "platform/ads/advertising.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/scene/prefab_registry.h"
#include "platform/ui/ui_draw_list.h"
#include "platform/ui/ui_handlers.h"
#include "platform/ui/ui_library.h"
#include "platform/ui/ui_system.h"

namespace gw {
namespace {

// Logs each handler call as text in the order it arrives, so a test can compare one list to prove
// what fired, how often and in which order.
class MenuController : public Behaviour {
 public:
  void OnPressMessageBoxButton(GameObject& button) { pressed.push_back(button.name()); }
  void OnButtonFirePress() { pressed.push_back("fire down"); }
  void OnButtonFireRelease() { pressed.push_back("fire up"); }
  void OnToggle(GameObject& toggle) { pressed.push_back("toggle " + toggle.name()); }
  std::vector<std::string> pressed;
};

// Positions are centres measured from the parent's centre, with y pointing up. The tests rely on
// some overlaps: ib_Yes, inside the box of depth 5, lies exactly over ib_Under at (-100, -100),
// and ib_Row2 starts below the edge of its scroll view. Moving or resizing a widget here means
// recomputing the coordinates the tests tap.
constexpr const char* kLayout = R"(<ui>
  <layout key="UI/Test/Menu">
    <panel name="Menu" w="1280" h="720">
      <panel name="MessageBox" w="500" h="300" depth="5">
        <label name="lb_Message" text="[ff0000]Buy[-] it?" alpha="0.5"/>
        <button name="ib_Yes" x="-100" y="-100" w="150" h="60" onClick="OnPressMessageBoxButton"/>
        <button name="ib_No" x="100" y="-100" w="150" h="60" onClick="OnPressMessageBoxButton" depth="1"/>
      </panel>
      <button name="ib_Fire" x="500" y="-250" w="120" h="120" onPress="OnButtonFirePress" onRelease="OnButtonFireRelease"/>
      <button name="ib_Under" x="-100" y="-100" w="150" h="60" onClick="OnPressMessageBoxButton"/>
      <toggle name="tg_Easy" x="-300" y="200" group="1" value="1" onChange="OnToggle"/>
      <toggle name="tg_Normal" x="-100" y="200" group="1" onChange="OnToggle"/>
      <grid name="RankGrid" x="-400" y="0" columns="2" cellWidth="50" cellHeight="20"/>
      <scroll name="Nested" x="-400" y="-300" w="100" h="40">
        <grid name="NestedGrid" columns="2" cellWidth="50" cellHeight="20"/>
      </scroll>
      <sprite name="spr_Gauge" x="0" y="300" w="300" h="20" sprite="bar_fill" fill="0.25"/>
      <sprite name="spr_Cooldown" x="0" y="250" w="40" h="40" sprite="bar_fill" fill="0.5" fillDirection="radial"/>
      <scroll name="List" x="400" y="100" w="200" h="100">
        <button name="ib_Row0" y="25" w="200" h="50" onClick="OnPressMessageBoxButton"/>
        <button name="ib_Row1" y="-25" w="200" h="50" onClick="OnPressMessageBoxButton"/>
        <button name="ib_Row2" y="-75" w="200" h="50" onClick="OnPressMessageBoxButton"/>
      </scroll>
    </panel>
  </layout>
  <layout key="UI/Test/Row"><label name="Row" w="50" h="20" text="row"/></layout>
</ui>)";

// Gives each test a new world with the menu open and a controller that listens to it. The world
// and the log start empty, while the static registries have to be cleared by hand.
class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The handler table outlives a single test, so the handlers are registered by the first one
    // only.
    static bool registered = false;
    if (!registered) {
      UiHandlers::Register<MenuController>("OnPressMessageBoxButton", &MenuController::OnPressMessageBoxButton);
      UiHandlers::Register<MenuController>("OnButtonFirePress", &MenuController::OnButtonFirePress);
      UiHandlers::Register<MenuController>("OnButtonFireRelease", &MenuController::OnButtonFireRelease);
      UiHandlers::Register<MenuController>("OnToggle", &MenuController::OnToggle);
      registered = true;
    }
    Input::Reset();
    UiLibrary::Instance().Clear();
    // LoadText returns its error as text, and an empty string means the layouts were accepted. It
    // has to come before Instantiate, which looks the menu up by its key.
    ASSERT_EQ(UiLibrary::Instance().LoadText(kLayout, "menu.xml"), "");
    ui::Install(world);
    GameObjectRef host = world.CreateGameObject("Controller");
    controller = host->AddComponent<MenuController>();
    world.SetSceneController(*controller);
    menu = world.Instantiate("UI/Test/Menu");
    ASSERT_TRUE(menu);
  }
  void TearDown() override {
    Input::Reset();
    UiLibrary::Instance().Clear();
  }

 public:
  // A fresh copy of the menu, as if the screen had just opened.
  void Reopen() {
    // Destroyed objects are gone after a step. Without it, a lookup by name could still meet the
    // old menu's widgets beside the new ones.
    world.Destroy(menu);
    world.Step(1.0f / 60);
    controller->pressed.clear();
    menu = world.Instantiate("UI/Test/Menu");
  }
  // Reports a missing widget but still returns the null pointer, since a gtest ASSERT cannot be
  // used in a function that returns a value.
  template <class T>
  T* Get(const char* name) {
    T* w = ui::Find<T>(world, name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // Presses and releases at one point, with a step after each so that the system sees both states.
  // Had both calls come before one step, the press would be overwritten by the release.
  void Tap(float x, float y) {
    Input::SetPointer(x, y, true);
    world.Step(1.0f / 60);
    Input::SetPointer(x, y, false);
    world.Step(1.0f / 60);
  }

  World world;
  MenuController* controller = nullptr;
  GameObjectRef menu;
};

TEST_F(UiTest, SharedHandlerReceivesThePressedButton) {
  EXPECT_TRUE(Get<Button>("ib_Yes")->Click());
  EXPECT_TRUE(Get<Button>("ib_No")->Click());
  EXPECT_EQ(controller->pressed, (std::vector<std::string>{"ib_Yes", "ib_No"}));
}

// A button that cannot be used must refuse a direct Click, be left out of the search for pressable
// buttons and ignore the pointer.
TEST_F(UiTest, DisabledOrHiddenButtonsCannotBePressed) {
  struct Case {
    const char* what;
    std::function<void(UiTest&)> change;
  };
  const Case cases[] = {
      {"disabled", [](UiTest& t) { t.Get<Button>("ib_Yes")->Enable(false); }},
      {"hidden", [](UiTest& t) { t.Get<Button>("ib_Yes")->Show(false); }},
      {"parent hidden", [](UiTest& t) { t.Get<Panel>("MessageBox")->Show(false); }},
  };
  for (const Case& c : cases) {
    // The change made by the previous case stays on the widgets, so each case starts from a new
    // menu.
    Reopen();
    c.change(*this);
    // The plain search must still find the button even when it is hidden. Only the pressable
    // search below leaves it out.
    Button* yes = ui::Find<Button>(world, "ib_Yes");
    ASSERT_NE(yes, nullptr) << c.what;
    EXPECT_FALSE(yes->Click()) << c.what;
    EXPECT_EQ(ui::FindPressableButton(world, "ib_Yes"), nullptr) << c.what;
    Tap(-100, -100);
    // A hidden button uncovers the one beneath; a disabled one swallows the press.
    const std::vector<std::string> expected =
        std::string(c.what) == "disabled" ? std::vector<std::string>{} : std::vector<std::string>{"ib_Under"};
    EXPECT_EQ(controller->pressed, expected) << c.what;
  }
}

TEST_F(UiTest, PointerPressesTheTopmostControl) {
  Tap(-100, -100);  // ib_Yes, inside the box of depth 5, lies over ib_Under
  Tap(100, -100);
  Tap(0, 0);        // the message box background: nothing
  EXPECT_EQ(controller->pressed, (std::vector<std::string>{"ib_Yes", "ib_No"}));
}

TEST_F(UiTest, ReleasingOutsideTheButtonDoesNotClick) {
  Input::SetPointer(-100, -100, true);
  world.Step(1.0f / 60);
  // ib_Yes covers x -175..-25 and y -130..-70, so (300, 300) is well outside it. The click is
  // decided at the release, not at the press.
  Input::SetPointer(300, 300, false);
  world.Step(1.0f / 60);
  EXPECT_TRUE(controller->pressed.empty());
}

TEST_F(UiTest, HeldButtonReportsPressAndRelease) {
  Button* fire = Get<Button>("ib_Fire");
  Input::SetPointer(500, -250, true);
  world.Step(1.0f / 60);
  EXPECT_TRUE(fire->IsHeld());
  // A second step with the pointer still down must not report the press again: the log below has
  // one "fire down".
  world.Step(1.0f / 60);
  Input::SetPointer(500, -250, false);
  world.Step(1.0f / 60);
  EXPECT_FALSE(fire->IsHeld());
  EXPECT_EQ(controller->pressed, (std::vector<std::string>{"fire down", "fire up"}));

  // A button hidden while held still lets go, so fire never sticks on.
  controller->pressed.clear();
  ASSERT_TRUE(fire->PressDown());
  fire->Show(false);
  EXPECT_TRUE(fire->PressUp());
  EXPECT_EQ(controller->pressed, (std::vector<std::string>{"fire down", "fire up"}));
}

TEST_F(UiTest, ToggleGroupKeepsOneOn) {
  Toggle* easy = Get<Toggle>("tg_Easy");
  Toggle* normal = Get<Toggle>("tg_Normal");
  ASSERT_TRUE(easy->Value());
  // Switching tg_Normal on switches tg_Easy off, and both report the change, the one going off
  // first. The second tap changes nothing, so the log stays at two entries.
  Tap(-100, 200);
  EXPECT_TRUE(normal->Value());
  EXPECT_FALSE(easy->Value());
  Tap(-100, 200);  // pressing the one that is on keeps it on
  EXPECT_TRUE(normal->Value());
  EXPECT_EQ(controller->pressed, (std::vector<std::string>{"toggle tg_Easy", "toggle tg_Normal"}));
}

TEST_F(UiTest, ScrollViewClipsAndScrollsWithinItsContent) {
  ScrollView* list = Get<ScrollView>("List");
  Tap(400, 25);  // row 2 hangs below the window (y 50 … 150): clipped away
  EXPECT_TRUE(controller->pressed.empty());
  Tap(400, 75);
  EXPECT_EQ(controller->pressed, (std::vector<std::string>{"ib_Row1"}));
  // The rows reach from +50 down to -100 in the view's own coordinates, 150 units of content in a
  // window of 100, which leaves 50 to scroll.
  EXPECT_FLOAT_EQ(list->MaxScroll(), 50.0f);
  // Asking for more than there is stops at the end and is no error.
  list->Scroll(500);
  EXPECT_FLOAT_EQ(list->ScrollOffset(), 50.0f);
  controller->pressed.clear();
  Tap(400, 75);  // scrolled to the end, row 2 sits where row 1 was
  EXPECT_EQ(controller->pressed, (std::vector<std::string>{"ib_Row2"}));
  list->ResetScroll();
  EXPECT_FLOAT_EQ(Get<Button>("ib_Row0")->LocalY(), 25.0f);
}

// A press on a row may turn out to be a drag, so the row's click has to wait for the release and
// is dropped once the pointer has moved far enough.
TEST_F(UiTest, DraggingInAScrollViewScrollsItWithoutPressingTheRow) {
  ScrollView* list = Get<ScrollView>("List");
  // Plays a whole gesture: one step for each height with the pointer down, then a release at the
  // last height. The list of heights must not be empty, because the release reads its last
  // element.
  auto drag = [&](float x, std::initializer_list<float> ys) {
    for (float y : ys) {
      Input::SetPointer(x, y, true);
      world.Step(1.0f / 60);
    }
    Input::SetPointer(x, *(ys.end() - 1), false);
    world.Step(1.0f / 60);
  };
  drag(400, {75, 80, 90, 110});  // starts on row 1, moves 35 up
  EXPECT_TRUE(controller->pressed.empty()) << "a drag is not a press";
  EXPECT_FLOAT_EQ(list->ScrollOffset(), 35.0f);  // the content follows the pointer from the press
  drag(400, {110, 200, 300});  // far past the end: held at the last row
  EXPECT_FLOAT_EQ(list->ScrollOffset(), list->MaxScroll());
  // From 75 to 55 is 20 down, and the content moves back by the same amount from its end position
  // of 50 to 30.
  drag(400, {75, 60, 55});  // 20 back down
  EXPECT_FLOAT_EQ(list->ScrollOffset(), list->MaxScroll() - 20.0f);
  // A small wobble is still a press.
  drag(400, {75, 80, 70});
  // The pointer strays no more than 5 units from where it went down, too little to count as a
  // drag, so the release clicks. Only the number of clicks is checked, not which row got it.
  EXPECT_EQ(controller->pressed.size(), 1u);
}

// The rows are grandchildren of the scroll view, so measuring only its direct children would miss
// them.
TEST_F(UiTest, ScrollViewReachesRowsNestedInAGrid) {
  ScrollView* scroll = Get<ScrollView>("Nested");
  Grid* grid = Get<Grid>("NestedGrid");
  EXPECT_FLOAT_EQ(scroll->MaxScroll(), 0.0f);  // nothing in it yet
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(world.Instantiate("UI/Test/Row", &grid->transform()));
  // New rows get their cell positions here, and the scroll range below depends on those positions.
  grid->Reposition();
  // Three rows of 20 from the top edge (+10) down to -50; the window's bottom is at -20.
  EXPECT_FLOAT_EQ(scroll->MaxScroll(), 30.0f);
  scroll->Scroll(100);
  EXPECT_FLOAT_EQ(scroll->ScrollOffset(), 30.0f);
  EXPECT_FLOAT_EQ(scroll->MaxScroll(), 30.0f);  // the same once scrolled
}

TEST_F(UiTest, RowsFromTemplatesAreLaidOutByTheGrid) {
  Grid* grid = Get<Grid>("RankGrid");
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(world.Instantiate("UI/Test/Row", &grid->transform()));
  grid->Reposition();
  std::vector<std::pair<float, float>> at;
  for (Transform* child : grid->transform().children()) at.emplace_back(child->localPosition().x, child->localPosition().y);
  // Cells fill from left to right, then downwards: with two columns of 50 and rows of 20, the
  // third child starts the second row at (0, -20). The positions are relative to the grid, so its
  // own x of -400 does not show.
  EXPECT_EQ(at, (std::vector<std::pair<float, float>>{{0, 0}, {50, 0}, {0, -20}}));
}

TEST_F(UiTest, DrawListCarriesRunsAlphaOrderAndState) {
  Get<Button>("ib_No")->Enable(false);
  // Setting an opaque colour must not undo the alpha of 0.5 from the layout, which is still part
  // of the product checked below.
  Get<Label>("lb_Message")->SetColour(Colour{1, 1, 1, 1});
  Get<Panel>("MessageBox")->SetAlpha(0.5f);
  const std::vector<UiDrawItem> items = BuildUiDrawList(world);
  // The pointers returned here point into items, so they hold only as long as that vector is left
  // unchanged.
  auto find = [&](const char* name) -> const UiDrawItem* {
    for (const auto& i : items) {
      if (i.m_strName == name) return &i;
    }
    return nullptr;
  };
  const UiDrawItem* message = find("lb_Message");
  ASSERT_NE(message, nullptr);
  ASSERT_EQ(message->m_Runs.size(), 2u);
  EXPECT_EQ(message->m_Runs[0].m_strText, "Buy");
  EXPECT_EQ(message->m_Runs[0].m_Colour, (Colour{1, 0, 0, 0.25f}));  // 0.5 of its own x 0.5 of the box
  EXPECT_EQ(message->m_Runs[1].m_strText, " it?");
  ASSERT_NE(find("ib_No"), nullptr);
  // A disabled button stays in the list with its flag cleared, so the renderer can show it as
  // disabled.
  EXPECT_FALSE(find("ib_No")->m_bEnabled);
  // A sprite's fill goes to the renderer with the direction its layout gives (left to
  // right when none is given).
  ASSERT_NE(find("spr_Gauge"), nullptr);
  EXPECT_EQ(find("spr_Gauge")->m_eFillDirection, FillDirection::Horizontal);
  EXPECT_FLOAT_EQ(find("spr_Gauge")->m_fFill, 0.25f);
  ASSERT_NE(find("spr_Cooldown"), nullptr);
  EXPECT_EQ(find("spr_Cooldown")->m_eFillDirection, FillDirection::Radial);
  // Depths add up the tree; deeper widgets come later, whatever their place in it.
  EXPECT_EQ(items.back().m_strName, "ib_No");
  // The box gives 5 and the button adds 1 of its own. ib_Yes has no depth of its own and stays at
  // 5.
  EXPECT_EQ(items.back().m_nDepth, 6);
  EXPECT_EQ(find("ib_Yes")->m_nDepth, 5);
  // Menu shares depth 0 with children such as ib_Fire and still comes first, so a parent is
  // painted beneath its children.
  EXPECT_EQ(items.front().m_strName, "Menu");

  // Unlike a disabled button, a disabled label leaves the list altogether, just as a hidden button
  // does.
  Get<Label>("lb_Message")->Enable(false);
  Get<Button>("ib_Fire")->Show(false);
  const auto after = BuildUiDrawList(world);
  for (const auto& i : after) {
    EXPECT_NE(i.m_strName, "lb_Message");
    EXPECT_NE(i.m_strName, "ib_Fire");
  }
}

TEST_F(UiTest, WidgetsDieWithTheirObjects) {
  world.Destroy(menu);
  world.Step(1.0f / 60);
  EXPECT_EQ(ui::FindWidget(world, "ib_Yes"), nullptr);
  EXPECT_TRUE(ui::AllWidgets(world).empty());
}

TEST_F(UiTest, LayoutKeysAreUniqueAcrossFiles) {
  const std::string error = UiLibrary::Instance().LoadText("<ui>\n<layout key=\"UI/Test/Row\"><panel/></layout></ui>", "other.xml");
  EXPECT_EQ(error, "other.xml:2: layout key \"UI/Test/Row\" is already defined in menu.xml");
  EXPECT_TRUE(PrefabRegistry::Instance().Contains("UI/Test/Menu"));
}

TEST(InputFieldTest, MaxLengthCountsCharactersNotBytes) {
  World world;
  GameObjectRef o = world.CreateGameObject("if_Name");
  auto* field = o->AddComponent<InputField>();
  // Each of these Hangul characters takes three bytes in UTF-8, so a limit counted in bytes would
  // let in just one of them.
  field->SetMaxLength(3);
  field->Type("가나다라");
  EXPECT_EQ(field->GetText(), "가나다");
  // Removes one whole character. Taking off a single byte would leave broken UTF-8 behind.
  field->Backspace();
  EXPECT_EQ(field->GetText(), "가나");
  // Two characters are left, so "a" takes the last place. Neither the line break nor "b" gets in.
  field->Type("a\nb");
  EXPECT_EQ(field->GetText(), "가나a");
}

TEST(HouseAdPanel, ShowsWhileTheAdvertRunsAndClosesByItsButton) {
  // Declared before the world, so it is destroyed after the world that was given a reference to
  // it.
  Advertising ads;
  ads.SetProvider(std::make_unique<HouseAdProvider>(5.0f, 3.0f));
  World world;
  world.services().Provide(ads);
  ui::Install(world);
  bool closed = false, rewarded = false;
  RewardBasedVideoAd& video = ads.GetRewardBasedVideo();
  video.OnAdClosed.Subscribe([&] { closed = true; });
  video.OnAdRewarded.Subscribe([&](const AdReward&) { rewarded = true; });
  video.LoadAd(AdRequest{}, "unit");
  world.Step(0.1f);
  video.Show();
  world.Step(0.1f);
  Button* close = ui::FindPressableButton(world, "ib_HouseAdClose");
  ASSERT_NE(close, nullptr);
  // About 4.9 of the 5 seconds are left after one step, and the label still reads 5 rather than 4.
  EXPECT_EQ(ui::Find<Label>(world, "lb_HouseAdTime")->GetText(), "5");
  EXPECT_TRUE(close->Click());
  // The outcome is checked after two more steps, not straight after the click. Closing this early,
  // with most of the time still to run, must bring the closed event but no reward.
  world.Step(0.1f);
  world.Step(0.1f);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(rewarded);
  EXPECT_EQ(ui::FindWidget(world, "ib_HouseAdClose"), nullptr);
  ads.Reset();
}

}  // namespace
}  // namespace gw
