#include "actors/zombie_manager.h"
#include "platform/camera/camera.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/ui/ui_draw_list.h"
#include "platform/ui/ui_library.h"
#include "platform/ui/ui_system.h"
#include "render/input/engine_input_feed.h"
#include "content/mesh/mesh_library.h"
#include "render/scene/scene_graph_adapter.h"
#include "render/ui/ui_kit_adapter.h"
#include "session/game_session.h"

#include <gtest/gtest.h>

namespace gw::render {
namespace {

class Adapter : public testing::Test {
 protected:
  GameObjectRef AddMesh(const char* name, std::shared_ptr<MeshData> mesh, const Color& c = Color{}) {
    GameObjectRef o = m_World.CreateGameObject(name);
    o->AddComponent<MeshRenderer>(std::move(mesh), Material{c, ""});
    return o;
  }
  // The scene dressing reads whether it is night from the session the process publishes.
  GameSession m_Session;
  World m_World;
  SceneGraphAdapter m_Adapter;
};

TEST_F(Adapter, DrawsActiveEnabledRenderersAtTheirWorldTransform) {
  std::shared_ptr<MeshData> box = MeshData::Box(Vector3(1.0f));
  GameObjectRef parent = m_World.CreateGameObject("Parent");
  parent->transform().SetPosition({10, 0, 0});
  GameObjectRef child = AddMesh("Child", box, Color{1, 0, 0, 0.5f});
  child->transform().SetParent(&parent->transform());
  child->transform().SetLocalPosition({0, 2, 0});
  child->SetLayer(9);
  AddMesh("Hidden", box)->SetActive(false);
  AddMesh("Switched off", box)->GetComponent<MeshRenderer>()->SetEnabled(false);
  m_World.CreateGameObject("Empty")->AddComponent<MeshRenderer>();

  RenderScene scene;
  m_Adapter.Collect(m_World, scene);
  ASSERT_EQ(scene.items.size(), 1u);
  const RenderItem& item = scene.items[0];
  EXPECT_EQ(item.layer, 9);
  EXPECT_EQ(item.colour, glm::vec4(1, 0, 0, 0.5f));
  EXPECT_EQ(glm::vec3(item.world[3]), glm::vec3(10, 2, 0));
  EXPECT_EQ(m_Adapter.CachedMeshes(), 1u);
}

TEST_F(Adapter, SharedMeshesConvertOnceAndGoWhenReleased) {
  std::shared_ptr<MeshData> box = MeshData::Box(Vector3(1.0f));
  GameObjectRef a = AddMesh("A", box);
  AddMesh("B", box);
  box.reset();
  RenderScene scene;
  m_Adapter.Collect(m_World, scene);
  ASSERT_EQ(scene.items.size(), 2u);
  EXPECT_EQ(scene.items[0].model, scene.items[1].model);
  m_World.Destroy(a);
  m_World.Destroy(m_World.Find("B"));
  m_World.Step(0.016f);
  for (int i = 0; i < 130; ++i) {
    scene.Clear();
    m_Adapter.Collect(m_World, scene);
  }
  EXPECT_EQ(m_Adapter.CachedMeshes(), 0u);
  EXPECT_EQ(m_Adapter.TakeRetired().size(), 1u);
  EXPECT_TRUE(m_Adapter.TakeRetired().empty());
}

TEST_F(Adapter, CamerasCarryTheirSettings) {
  GameObjectRef o = m_World.CreateGameObject("Main Camera");
  o->transform().SetPosition({9, 10, 0});
  o->transform().SetEulerAngles({45, 270, 0});
  auto* cam = o->AddComponent<Camera>();
  cam->SetAllLayerCullDistances(36.0f);
  cam->SetRect(ViewportRect{0.8f, 0.7f, 0.2f, 0.3f});
  cam->SetDepth(2.0f);
  GameObjectRef off = m_World.CreateGameObject("Off");
  off->AddComponent<Camera>()->SetEnabled(false);
  RenderScene scene;
  m_Adapter.Collect(m_World, scene);
  ASSERT_EQ(scene.cameras.size(), 1u);
  const RenderCamera& c = scene.cameras[0];
  EXPECT_EQ(c.position, glm::vec3(9, 10, 0));
  EXPECT_FLOAT_EQ(c.layerCull[5], 36.0f);
  EXPECT_EQ(c.viewport, glm::vec4(0.8f, 0.7f, 0.2f, 0.3f));
  EXPECT_EQ(c.depth, 2);
  const glm::vec3 forward = c.rotation * glm::vec3(0, 0, 1);
  EXPECT_LT(forward.x, -0.5f);
  EXPECT_LT(forward.y, -0.5f);
}

// The title has a perspective street and an orthographic camera in interface units over
// it; the lobby has only the latter, with its figures placed in interface units.
TEST(InterfaceCameras, OnlyThoseOverAPerspectiveViewAreLeftOut) {
  RenderCamera view, ui, map, under;
  ui.orthographic = map.orthographic = under.orthographic = true;
  ui.depth = 1;
  map.depth = 2;
  map.minimap = true;
  map.viewport = {0.75f, 0.7f, 0.25f, 0.3f};
  under.depth = -1;  // drawn first, the view paints over it
  std::vector<RenderCamera> title = {view, ui, map, under};
  DropInterfaceCamerasOverAView(title);
  ASSERT_EQ(title.size(), 3u);
  EXPECT_FALSE(title[0].orthographic);
  EXPECT_TRUE(title[1].minimap);
  EXPECT_EQ(title[2].depth, -1);
  std::vector<RenderCamera> lobby = {ui};
  DropInterfaceCamerasOverAView(lobby);
  EXPECT_EQ(lobby.size(), 1u);
  RenderCamera corner = view;  // a perspective camera in a corner is no view under the interface
  corner.viewport = {0.0f, 0.0f, 0.5f, 0.5f};
  std::vector<RenderCamera> inset = {corner, ui};
  DropInterfaceCamerasOverAView(inset);
  EXPECT_EQ(inset.size(), 2u);
}

TEST_F(Adapter, AZombieJustHitFlashesWhiteForAMoment) {
  // Two zombies with a body each; only the one whose hit points drop flashes.
  std::shared_ptr<MeshData> box = MeshData::Box(Vector3(1.0f));
  ZombieManager* zombies[2];
  for (ZombieManager*& z : zombies) {
    GameObjectRef root = m_World.CreateGameObject("Zombie");
    root->SetTag("Enemy");
    z = root->AddComponent<ZombieManager>();
    z->m_fHP = z->m_fMaxHP = 24.0f;
    AddMesh("Body", box)->transform().SetParent(&root->transform());
  }
  const auto flashing = [&] {
    RenderScene scene;
    m_Adapter.Collect(m_World, scene);
    EXPECT_EQ(scene.items.size(), 2u);
    std::vector<bool> lit;
    for (const RenderItem& item : scene.items) lit.push_back((item.flags & kItemHitFlash) != 0);
    return lit;
  };
  EXPECT_EQ(flashing(), (std::vector<bool>{false, false})) << "first sight is no hit";
  zombies[0]->m_fHP = 17.0f;
  EXPECT_EQ(flashing(), (std::vector<bool>{true, false})) << "the frame its hit points drop";
  const int flashFrames = static_cast<int>(SceneGraphAdapter::kHitFlashTime * 60.0f);  // frames advance 1/60 s
  for (int f = 1; f < flashFrames - 1; ++f) EXPECT_EQ(flashing(), (std::vector<bool>{true, false})) << f;
  for (int f = 0; f < 3; ++f) flashing();
  EXPECT_EQ(flashing(), (std::vector<bool>{false, false})) << "back to normal after the flash";
  // Healing or standing still is no hit; the next hit flashes again.
  zombies[1]->m_fHP = 30.0f;
  EXPECT_EQ(flashing(), (std::vector<bool>{false, false}));
  zombies[1]->m_fHP = 0.0f;
  EXPECT_EQ(flashing(), (std::vector<bool>{false, true}));
}

TEST(ConvertMesh, MakesUpNormalsAndDropsBadTriangles) {
  MeshData m;
  m.vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
  m.indices = {0, 1, 2, 0, 1, 7};  // the second triangle points past the vertices
  const std::unique_ptr<Model> model = SceneGraphAdapter::ConvertMesh(m);
  EXPECT_EQ(model->mesh.indices.size(), 3u);
  // Clockwise seen from above in the left-handed world: the face looks up.
  EXPECT_NEAR(model->mesh.vertices[0].normal.y, 1.0f, 1e-5f);
  EXPECT_EQ(model->mesh.vertices[0].colour, glm::vec4(1.0f));
  EXPECT_FALSE(model->castsShadow);
}

TEST(ConvertMesh, ProceduralModelsRoundTripThroughTheEngineMesh) {
  MeshLibrary lib;
  const Model* car = lib.Get("Car/2");
  const std::shared_ptr<MeshData> engine = ToEngineMesh(*car);
  ASSERT_EQ(engine->vertices.size(), car->mesh.vertices.size());
  const std::unique_ptr<Model> back = SceneGraphAdapter::ConvertMesh(*engine);
  EXPECT_EQ(back->mesh.indices, car->mesh.indices);
  // It stands where it stood, on the ground.
  EXPECT_NEAR(glm::length(back->boundsCentre - car->boundsCentre), 0.0f, 1e-4f);
}

TEST(UiKitAdapter, MapsUiUnitsOntoTheCanvas) {
  UiCanvas canvas;  // 1280 x 720
  EXPECT_EQ(UiToCanvas(canvas, 0, 0), glm::vec2(640, 360));
  EXPECT_EQ(UiToCanvas(canvas, -640, 360), glm::vec2(0, 0));
  EXPECT_EQ(CanvasToUi(canvas, {1280, 720}), glm::vec2(640, -360));
  canvas.pixelWidth = 1920;  // wider window: the centre stays the centre
  canvas.pixelHeight = 720;
  EXPECT_EQ(UiToCanvas(canvas, 0, 0), glm::vec2(960, 360));
}

TEST(UiKitAdapter, WidgetsBecomeDrawCommands) {
  UiDrawItem button;
  button.m_eKind = WidgetKind::Button;
  button.m_strName = "ib_Yes";
  button.m_strSprite = "btn_yes";
  button.m_Rect = UiRect{0, 0, 200, 80};
  button.m_bEnabled = false;
  button.m_Runs = {gw::TextRun{"Yes", Colour{1, 1, 0, 1}}};
  UiDrawItem panel;  // a bare panel is only a container
  panel.m_eKind = WidgetKind::Panel;
  UiDrawItem gauge;
  gauge.m_eKind = WidgetKind::Sprite;
  gauge.m_strSprite = "bar_fill";
  gauge.m_fFill = 0.25f;
  DrawList list;
  AppendUiItems({button, panel, gauge}, UiCanvas{}, list);
  ASSERT_EQ(list.Commands().size(), 3u);
  const DrawCommand& b = list.Commands()[0];
  EXPECT_EQ(b.kind, DrawCommand::Kind::e_SPRITE);
  EXPECT_EQ(b.name, "btn_yes");
  EXPECT_EQ(b.look, Look::e_DISABLED);
  EXPECT_EQ(b.position, glm::vec2(540, 320));
  ASSERT_EQ(list.Commands()[1].runs.size(), 1u);
  EXPECT_EQ(list.Commands()[1].runs[0].colour, glm::vec4(1, 1, 0, 1));
  EXPECT_EQ(list.Commands()[2].fillMethod, FillMethod::e_HORIZONTAL);
  EXPECT_FLOAT_EQ(list.Commands()[2].fill, 0.25f);
}

// What lies in a scroll view is cut at the view's edges, every command a
// widget makes (a button's picture and its caption), and a nested clip only
// ever narrows the one around it.
TEST(UiKitAdapter, ScrollViewContentIsClippedToTheView) {
  UiDrawItem inside;
  inside.m_eKind = WidgetKind::Button;
  inside.m_strName = "ib_Day01";
  inside.m_strSprite = "ui_day";
  inside.m_Rect = UiRect{0, 0, 200, 80};
  inside.m_Runs = {gw::TextRun{"Day 1", Colour{1, 1, 1, 1}}};
  inside.m_Clip = UiRect{50, 0, 200, 40};  // centre (50, 0): canvas x 590..790, y 340..380
  UiDrawItem outside = inside;
  outside.m_Clip.reset();
  DrawList list;
  AppendUiItems({inside, outside}, UiCanvas{}, list);
  ASSERT_EQ(list.Commands().size(), 4u);
  for (size_t i = 0; i < 2; ++i) {
    const DrawCommand& c = list.Commands()[i];
    EXPECT_TRUE(c.clipped);
    EXPECT_EQ(c.clipPosition, glm::vec2(590, 340));
    EXPECT_EQ(c.clipSize, glm::vec2(200, 40));
  }
  EXPECT_FALSE(list.Commands()[2].clipped);
  EXPECT_FALSE(list.Commands()[3].clipped);
  // A button with no picture of its own is only its caption.
  UiDrawItem bare = outside;
  bare.m_strSprite.clear();
  DrawList only;
  AppendUiItems({bare}, UiCanvas{}, only);
  ASSERT_EQ(only.Commands().size(), 1u);
  EXPECT_EQ(only.Commands()[0].kind, DrawCommand::Kind::e_TEXT);

  list.ClipFrom(0, {700, 300}, {500, 60});  // overlaps x 700..790, y 340..360
  EXPECT_EQ(list.Commands()[0].clipPosition, glm::vec2(700, 340));
  EXPECT_EQ(list.Commands()[0].clipSize, glm::vec2(90, 20));
  list.ClipFrom(0, {0, 0}, {10, 10});  // no overlap: nothing left to draw
  EXPECT_EQ(list.Commands()[0].clipSize, glm::vec2(0, 0));
}

// On screens of another shape than the layouts' 16:9, what a layout anchors keeps its
// distance to its edge or corner, centred things stay centred, a filling tint covers
// the screen, and a press at the middle of what is drawn reaches that widget; the
// widgets' own positions (the rules') never move.
TEST(UiKitAdapter, AnchoredWidgetsKeepToTheirEdgesOnEveryScreenShape) {
  const char* layout = R"(<ui><layout key="UI/Test/Anchors">
  <panel name="Screen" w="1280" h="720">
    <sprite name="spr_Tint" anchor="fill" w="1280" h="720" sprite="t_tint"/>
    <panel name="Header" anchor="top" y="320" w="4000" h="80">
      <button name="ib_Face" anchor="left" x="-590" w="60" h="60" sprite="t_face"/>
      <button name="ib_Clock" w="100" h="60" sprite="t_clock"/>
    </panel>
    <button name="ib_Fire" anchor="bottom-right" x="520" y="-260" w="150" h="150" sprite="t_fire"/>
    <panel name="Popup" w="400" h="300" sprite="t_popup"><button name="ib_Ok" y="-100" w="100" h="50" sprite="t_ok"/></panel>
  </panel></layout></ui>)";
  const LayoutParseResult parsed = ParseLayoutText(layout, "anchors.xml");
  ASSERT_TRUE(parsed.ok()) << parsed.m_strError;
  World world;
  ui::Install(world);
  GameObjectRef root = world.CreateGameObject("Screen");
  BuildWidgetTree(*root, parsed.m_Layouts[0].m_Root);
  // Where each picture's middle lies, as distances: x from the left (l), the right (r)
  // or the centre (c) of the screen; y from the top (t), the bottom (b) or the centre.
  struct Expect {
    const char* sprite;
    const char* widget;
    char fromX;
    float x;
    char fromY;
    float y;
  } expects[] = {
      {"t_face", "ib_Face", 'l', 50, 't', 40},  {"t_clock", "ib_Clock", 'c', 0, 't', 40},
      {"t_fire", "ib_Fire", 'r', 120, 'b', 100}, {"t_ok", "ib_Ok", 'c', 0, 'c', 100},
      {"t_popup", nullptr, 'c', 0, 'c', 0},
  };
  const std::pair<int, int> sizes[] = {{1280, 720}, {1024, 768}, {2560, 1080}, {1920, 1440}};
  for (auto [w, h] : sizes) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    UiCanvas canvas;
    canvas.pixelWidth = w;
    canvas.pixelHeight = h;
    const glm::vec2 size = canvas.Size();
    DrawList list;
    AppendWorldUi(world, canvas, list);
    for (const Expect& e : expects) {
      SCOPED_TRACE(e.sprite);
      const DrawCommand* drawn = nullptr;
      for (const DrawCommand& c : list.Commands()) {
        if (c.name == e.sprite) drawn = &c;
      }
      ASSERT_NE(drawn, nullptr);
      const glm::vec2 mid = drawn->position + drawn->size * 0.5f;
      const float wantX = e.fromX == 'l' ? e.x : e.fromX == 'r' ? size.x - e.x : size.x * 0.5f + e.x;
      const float wantY = e.fromY == 't' ? e.y : e.fromY == 'b' ? size.y - e.y : size.y * 0.5f + e.y;
      EXPECT_NEAR(mid.x, wantX, 0.01f);
      EXPECT_NEAR(mid.y, wantY, 0.01f);
      if (e.widget != nullptr) {
        const glm::vec2 at = CanvasToUi(canvas, mid);
        const Widget* hit = ui::HitTest(world, at.x, at.y);
        EXPECT_EQ(hit == nullptr ? std::string("nothing") : hit->Name(), e.widget) << "a press at what is drawn";
      }
    }
    for (const DrawCommand& c : list.Commands()) {
      if (c.name != "t_tint") continue;
      EXPECT_EQ(c.position, glm::vec2(0.0f));
      EXPECT_NEAR(c.size.x, size.x, 0.01f);
      EXPECT_NEAR(c.size.y, size.y, 0.01f);
    }
    const Widget* fire = ui::FindWidget(world, "ib_Fire");
    EXPECT_EQ(fire->LocalX(), 520.0f);
    EXPECT_EQ(fire->LocalY(), -260.0f);
  }
  ui::SetSpareRoom(world, 0.0f, 0.0f);  // the next world made here is not drawn
}

// A camera view shown in an anchored frame (the minimap) moves with the frame and keeps
// its size in UI units; on the reference screen it is the rules' view.
TEST(UiKitAdapter, AViewInAnAnchoredFrameMovesWithIt) {
  const glm::vec4 view(0.75f, 0.6f, 0.2f, 0.35f);  // the top right of a 1280 x 720 screen
  const UiAnchor topRight{1, 1};
  EXPECT_EQ(AnchoredViewport(view, topRight, {0, 0}), view);
  struct Case {
    glm::vec2 room;
  } cases[] = {{{213.33f, 0}}, {{0, 120}}, {{100, 50}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.room.x << " " << c.room.y);
    const glm::vec2 size = glm::vec2(1280, 720) + 2.0f * c.room;
    const glm::vec4 v = AnchoredViewport(view, topRight, c.room);
    // Its distances to the right and the top edge, and its size, in UI units, stay.
    EXPECT_NEAR((1.0f - v.x - v.z) * size.x, (1.0f - view.x - view.z) * 1280.0f, 0.01f);
    EXPECT_NEAR((1.0f - v.y - v.w) * size.y, (1.0f - view.y - view.w) * 720.0f, 0.01f);
    EXPECT_NEAR(v.z * size.x, view.z * 1280.0f, 0.01f);
    EXPECT_NEAR(v.w * size.y, view.w * 720.0f, 0.01f);
    // Without an anchor it stays as far from the centre.
    const glm::vec4 centred = AnchoredViewport(view, UiAnchor{}, c.room);
    EXPECT_NEAR((centred.x - 0.5f) * size.x, (view.x - 0.5f) * 1280.0f, 0.01f);
  }
}

TEST(EngineInputFeed, SticksKeysAndPointerReachTheEngine) {
  Input::Reset();
  InputFrame f;
  f.sticks[0] = {0.5f, -1.0f, StickPhase::e_MOVED};
  f.held[static_cast<size_t>(GameAction::e_MOVE_UP)] = true;
  f.pressed[static_cast<size_t>(GameAction::e_GRENADE)] = true;  // a tap inside one frame
  f.pointer = {640, 360};
  f.pointerDown = true;
  FeedEngineInput(f, UiCanvas{});
  EXPECT_EQ(Input::GetStickPhase("Joystick0"), TouchPhase::Moved);
  EXPECT_FLOAT_EQ(Input::GetStickAxis("Joystick0", "Vertical"), -1.0f);
  EXPECT_TRUE(Input::GetKey("W"));
  EXPECT_TRUE(Input::GetKey("UpArrow"));
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
  EXPECT_TRUE(Input::GetKeyDown("G"));
  EXPECT_FALSE(Input::GetKey("G"));
  EXPECT_TRUE(Input::PointerPressed());
  EXPECT_FLOAT_EQ(Input::PointerX(), 0.0f);
  EXPECT_FLOAT_EQ(Input::PointerY(), 0.0f);
  Input::Reset();
}

}  // namespace
}  // namespace gw::render

namespace gw::render {
namespace {

// A list longer than its view shows a scroll bar whose thumb is the share shown and moves
// down as the list scrolls; a list that fits shows none.
TEST(UiKitAdapter, LongListsShowWhereTheyAreScrolled) {
  UiDrawItem view;
  view.m_eKind = WidgetKind::ScrollView;
  view.m_Rect = UiRect{0, 0, 400, 200};
  DrawList fits;
  AppendUiItems({view}, UiCanvas{}, fits);
  EXPECT_TRUE(fits.Empty());
  view.m_fScrollMax = 200.0f;  // content twice the view
  DrawList top, bottom;
  AppendUiItems({view}, UiCanvas{}, top);
  view.m_fScrollOffset = 200.0f;
  AppendUiItems({view}, UiCanvas{}, bottom);
  ASSERT_EQ(top.Commands().size(), 2u);
  const DrawCommand& thumbTop = top.Commands()[1];
  const DrawCommand& thumbEnd = bottom.Commands()[1];
  EXPECT_FLOAT_EQ(thumbTop.size.y, 100.0f);
  EXPECT_FLOAT_EQ(thumbTop.position.y, top.Commands()[0].position.y);
  EXPECT_FLOAT_EQ(thumbEnd.position.y + thumbEnd.size.y, bottom.Commands()[0].position.y + 200.0f);
}

}  // namespace
}  // namespace gw::render
