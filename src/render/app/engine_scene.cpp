#include "render/app/engine_scene.h"

#include "data/constants.h"
#include "data/data_manager.h"
#include "frontend/loading_scene.h"
#include "game/game_control.h"
#include "net/server_link.h"
#include "content/prefabs.h"
#include "platform/anim/animator.h"
#include "platform/camera/camera.h"
#include "platform/physics/rigidbody.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/scene/scene_registry.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"
#include "render/audio/openal_backend.h"
#include "render/input/engine_input_feed.h"
#include "render/scene/scene_renderer.h"
#include "render/scene/scene_graph_adapter.h"
#include "render/ui/ui_kit_adapter.h"
#include "session/game_session.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace gw::render {
namespace {

class EngineScene : public DemoScene {
 public:
  explicit EngineScene(GameSession& session) : m_Session(session) {
    m_World = std::make_unique<World>();
    m_World->MakeCurrent();
    m_Session.Lend(*m_World);
    ui::Install(*m_World);
    // Reports sent just before a scene change still go out while no channel is alive.
    InstallHttpFrameHook(*m_World);
    Input::Reset();
  }

  // Builds the test world.
  void BuildTestWorld() {
    World& w = *m_World;
    MeshLibrary lib;
    auto mesh = [&](const char* key) { return ToEngineMesh(*lib.Get(key)); };
    auto add = [&](const char* name, std::shared_ptr<MeshData> m, const Vector3& at, const Color& c,
                   const Vector3& scale = Vector3(1.0f)) {
      GameObjectRef o = w.CreateGameObject(name);
      o->transform().SetPosition(at);
      o->transform().SetLocalScale(scale);
      o->AddComponent<MeshRenderer>(std::move(m), Material{c, ""});
      return o;
    };
    add("Ground", mesh("Ground"), Vector3(0.0f), Color{});
    const Color colours[4] = {{0.9f, 0.3f, 0.25f, 1}, {0.3f, 0.6f, 0.95f, 1}, {0.95f, 0.8f, 0.2f, 1}, {0.4f, 0.85f, 0.4f, 1}};
    for (int i = 0; i < 6; ++i) {
      GameObjectRef box = add("Box", MeshData::Box(Vector3(1.5f)), Vector3(-6.0f - 2.5f * static_cast<float>(i % 3), 0.75f,
                                                                    i < 3 ? -4.0f : 4.0f),
                              colours[i % 4]);
      box->transform().SetEulerAngles(Vector3(0.0f, 20.0f * static_cast<float>(i), 0.0f));
    }
    for (int i = 0; i < 3; ++i) {
      add("Capsule", mesh("Capsule"), Vector3(-12.0f, 1.0f, -2.0f + 2.0f * static_cast<float>(i)), colours[(i + 1) % 4]);
    }
    GameObjectRef player = add("Player", mesh("Capsule"), Vector3(-3.0f, 1.0f, 0.0f), Color{});
    player->SetTag("Player");
    m_Player = player;

    GameObjectRef cam = w.CreateGameObject("Main Camera");
    cam->SetTag("MainCamera");
    auto* main = cam->AddComponent<Camera>();
    main->SetAllLayerCullDistances(36.0f);
    m_MainCamera = cam;
    GameObjectRef map = w.CreateGameObject("MiniMap Camera");
    auto* mini = map->AddComponent<Camera>();
    mini->SetOrthographic(true);
    mini->SetOrthographicSize(7.0f);
    mini->SetAllLayerCullDistances(8.0f);
    mini->SetRect(ViewportRect{0.8f, 0.7f, 0.18f, 0.27f});
    mini->SetDepth(1.0f);
    map->transform().SetEulerAngles(Vector3(90.0f, 270.0f, 0.0f));
    m_MapCamera = map;
    FollowPlayer();

    // A few widgets of the UI kit, drawn through its own draw list.
    GameObjectRef title = w.CreateGameObject("lb_Title");
    auto* label = title->AddComponent<Label>();
    label->SetText("Engine test  [80ff80]boxes, capsules, cameras[-]  엔진");
    label->SetSize(900.0f, 40.0f);
    label->SetLocalPosition(-120.0f, 320.0f);
    label->SetFontSize(26.0f);
    GameObjectRef button = w.CreateGameObject("ib_Yes");
    auto* yes = button->AddComponent<Button>();
    yes->SetText("Click");
    yes->SetSize(180.0f, 70.0f);
    yes->SetLocalPosition(0.0f, -280.0f);
    yes->SetOnClick([this](GameObject&) { ++m_nClicks; });
    GameObjectRef bar = w.CreateGameObject("pb_Health");
    auto* progress = bar->AddComponent<ProgressBar>();
    progress->SetSize(300.0f, 24.0f);
    progress->SetLocalPosition(-450.0f, 270.0f);
    progress->SetValue(0.75f);
    progress->SetColour(Colour{0.85f, 0.2f, 0.2f, 1.0f});
  }

  // The cast for close-ups: the four survivors and every kind of zombie in a
  // row on a patch of street, their actors switched off so they only pose.
  void BuildCast() {
    World& w = *m_World;
    content::RegisterContentPrefabs();
    GameObjectRef ground = w.CreateGameObject("Ground");
    ground->AddComponent<MeshRenderer>(MeshData::Box(Vector3(40.0f, 1.0f, 24.0f), Vector3(0.0f, -0.5f, 0.0f)), Material{});
    GameObjectRef road = w.CreateGameObject("Road_X00");
    road->AddComponent<MeshRenderer>(MeshData::Box(Vector3(40.0f, 0.02f, 8.0f), Vector3(0.0f, 0.01f, 0.0f)), Material{});
    const char* cast[] = {"Character/Player_04", "Character/Player_05", "Character/Player_02", "Character/Player_03",
                          "Monster/SimpleZombies_01_Green", "Monster/SimpleZombies_02_Blue", "Monster/SimpleZombies_03_Grey",
                          "Monster/SimpleZombies_Punk_Green", "Monster/SimpleZombies_BusinessMan_Grey",
                          "Monster/SimpleZombies_Sherif_Blue", "Monster/SimpleZombies_Police_Green",
                          "Monster/SimpleZombies_Boomer", "Monster/SimpleZombies_Tank"};
    float z = -13.0f;
    for (const char* key : cast) {
      GameObjectRef o = w.Instantiate(key);
      if (o == nullptr) continue;
      const bool zombie = std::string(key).starts_with("Monster/");
      for (Behaviour* b : o->GetComponents<Behaviour>()) {
        if (dynamic_cast<Animator*>(b) == nullptr) b->SetEnabled(false);
      }
      if (Animator* a = o->GetComponentInChildren<Animator>()) a->Play(zombie ? "Zombie_Idle" : "Idle");
      if (Rigidbody* rb = o->GetComponent<Rigidbody>()) rb->SetIsKinematic(true);
      o->transform().SetPosition(Vector3(zombie ? -1.5f : 0.5f, 0.0f, z));
      o->transform().SetEulerAngles(Vector3(0.0f, 90.0f, 0.0f));
      z += std::string(key).find("Tank") != std::string::npos || std::string(key).find("Boomer") != std::string::npos ? 2.6f : 2.0f;
    }
    // In front of them, every effect, held at full size.
    z = -11.0f;
    for (const std::string& key : content::EffectKeys()) {
      GameObjectRef e = w.Instantiate(key);
      if (e == nullptr) continue;
      for (Behaviour* b : e->GetComponents<Behaviour>()) b->SetEnabled(false);
      e->transform().SetPosition(Vector3(3.5f, key.find("GunFire") != std::string::npos || key.find("Hit_01") != std::string::npos ? 1.2f : 0.0f, z));
      z += 2.4f;
    }
    GameObjectRef cam = w.CreateGameObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>()->SetAllLayerCullDistances(60.0f);
    cam->transform().SetPosition(Vector3(10.0f, 5.5f, 0.0f));
    cam->transform().SetEulerAngles(Vector3(24.0f, 270.0f, 0.0f));
  }

  void Update(float dt, const InputFrame& input) override {
    m_World->MakeCurrent();
    AddTouchSticks();
    InputFrame frame = input;
    m_Controls.Apply(*m_World, frame, m_LastCanvas, m_bHaveCamera ? &m_LastCamera : nullptr);
    FeedEngineInput(frame, m_LastCanvas);
    if (GameObject* p = m_Player.get()) {
      const ::gw::StickState s = Input::GetStick("Joystick0");
      // The camera looks toward -x: stick up walks away from it.
      const Vector3 move(-s.m_fVertical, 0.0f, s.m_fHorizontal);
      if (glm::length(move) > 0.01f) p->transform().SetPosition(p->transform().position() + move * (4.0f * dt));
    }
    m_World->Step(dt);
    FollowPlayer();
    char line[96];
    std::snprintf(line, sizeof line, "clicks %d", m_nClicks);
    status = line;
  }

  void Build(RenderScene& scene, DrawList& ui, MeshLibrary&, const UiCanvas& canvas) override {
    m_LastCanvas = canvas;
    m_Adapter.Collect(*m_World, scene);
    FitUiCameras(scene, canvas);
    // The mouse aims through the camera the player sees.
    const RenderCamera* main = SceneRenderer::MainCamera(scene);
    m_bHaveCamera = main != nullptr;
    if (main != nullptr) m_LastCamera = *main;
    // No main camera in a scene yet (a menu screen): still clear to something calm.
    if (scene.cameras.empty()) scene.cameras.push_back(RenderCamera{});
    AppendWorldUi(*m_World, canvas, ui);
    PrepareNextScene();
  }

  glm::vec3 PlayerPosition() const override {
    if (const GameObject* p = m_Player.get()) return p->transform().position() - Vector3(0, 1, 0);
    // A loaded game scene: its character carries the Player tag.
    const GameObjectRef tagged = m_World->FindWithTag("Player");
    return tagged != nullptr ? tagged->transform().position() : glm::vec3(0.0f);
  }
  void AttachAudio(OpenAlDevice& device) override {
    m_World->SetAudioBackend(std::make_unique<OpenAlAudioBackend>(device));
  }
  bool HasOwnSound() const override { return true; }
  bool HandlesPause() const override { return true; }
  std::string StateLine() const override {
    DataManager& dm = m_Session.Data();
    const auto* game = dynamic_cast<const GameControl*>(m_World->sceneController());
    const bool paused = game != nullptr && game->m_Hud.m_bPauseEnable;
    const bool result = game != nullptr && game->m_Results.m_bResult;
    char line[256];
    std::snprintf(line, sizeof line,
                  "scene %s mode %d day %d time_scale %.2f paused %d result %d dead %d stars %d fires %d hits %d kills %d "
                  "stamina %d",
                  m_World->sceneName().empty() ? "-" : m_World->sceneName().c_str(), dm.m_nGameMode, dm.m_nDay,
                  static_cast<double>(m_World->time().timeScale()), paused ? 1 : 0, result ? 1 : 0,
                  game != nullptr && game->m_bPlayerDead ? 1 : 0, game != nullptr ? game->m_Results.m_nResultStarCount : 0,
                  dm.m_nFireCount, dm.m_nHitZombie, dm.m_nKillZombie, dm.GetAccount().m_nStamina);
    return line;
  }
  World* EngineWorld() override { return m_World.get(); }
  int GraphicsLevel() const override { return m_Session.Data().GetAccount().m_nGraphics; }
  std::string RunCommand(const std::vector<std::string>& words) override {
    auto* game = dynamic_cast<GameControl*>(m_World->sceneController());
    if (game == nullptr || words.empty()) return "'" + (words.empty() ? std::string() : words.front()) + "' needs a game scene";
    DataManager& dm = m_Session.Data();
    const auto number = [&](size_t i) { return static_cast<std::int32_t>(std::stol(words[i])); };
    if (words[0] == "combo" && words.size() == 2) {
      // The game's own combo state: its HUD shows and fades it as in play.
      dm.m_nCombo = number(1);
      dm.m_bComboFlag = true;
      dm.m_fComboFalgCount = 0.0f;
      return {};
    }
    if (words[0] == "result") {
      if (words.size() == 6) {
        dm.m_nHitZombie = number(1);
        dm.m_nFireCount = number(2);
        dm.m_nKillZombie = number(3);
        dm.m_nZombieCount = number(4);
        dm.m_nMaxCombo = number(5);
      }
      game->SetResult(true);
      return {};
    }
    return "unknown game command '" + words[0] + "'";
  }
  void OnBackground(bool background) override {
    Time& t = m_World->time();
    if (background && !m_bBackground) {
      m_fTimeScale = t.timeScale();
      t.SetTimeScale(0.0f);
    } else if (!background && m_bBackground) {
      t.SetTimeScale(m_fTimeScale);
    }
    m_bBackground = background;
  }
  std::vector<std::unique_ptr<Model>> RetiredModels() override { return m_Adapter.TakeRetired(); }
  std::vector<const Model*> ModelsToPreload() override { return std::exchange(m_Preload, {}); }
  std::array<StickZone, 2> StickZones(const UiCanvas& canvas) override { return StickZonesOf(*m_World, canvas); }
  bool UiAt(const glm::vec2& at) override { return UiCatchesPress(*m_World, m_LastCanvas, at); }

  bool Load(const std::string& name, std::string& error) {
    m_World->MakeCurrent();
    return m_World->LoadSceneNow(name, &error);
  }

 private:
  // Models built ahead a frame: few enough that the Loading screen's frames stay short,
  // enough that a map's pieces are ready long before its bar is full.
  static constexpr int kPreparedPerFrame = 4;

  // Behind the Loading screen the next game scene's dressing is built and uploaded
  // a few pieces a frame, so its first frame does not stall. Only reads what the
  // rules decided (mode, day, night) and the scene's file.
  void PrepareNextScene() {
    if (dynamic_cast<const LoadingScene*>(m_World->sceneController()) == nullptr) return;
    const DataManager& dm = m_Session.Data();
    const std::string next = LoadingScene::GameSceneName(dm.m_nGameMode, dm.m_nDay);
    const std::optional<SceneRegistry::Source> source = SceneRegistry::Instance().Find(next);
    if (!source || source->path.empty()) return;
    std::vector<const Model*> built = m_Adapter.Prepare(next, source->path, dm.m_bNight, kPreparedPerFrame);
    m_Preload.insert(m_Preload.end(), built.begin(), built.end());
  }

  // A game's screen gets the touch sticks (the movement stick bottom left, the aim
  // stick at the right edge, clear of the attack buttons), once per game scene.
  void AddTouchSticks() {
    if (m_Sticks.get() != nullptr || dynamic_cast<GameControl*>(m_World->sceneController()) == nullptr) return;
    m_Sticks = m_World->Instantiate("UI/Game/TouchSticks");
  }

  void FollowPlayer() {
    const GameObject* p = m_Player.get();
    if (p == nullptr) return;
    const Vector3 at = p->transform().position() - Vector3(0, 1, 0);
    if (GameObject* cam = m_MainCamera.get()) {
      // The game's camera rule: the fixed offset above and behind, the scene's angle.
      cam->transform().SetPosition(at + Vector3(9.0f, 10.0f, 0.0f));
      cam->transform().SetEulerAngles(Vector3(48.0f, 270.0f, 0.0f));
    }
    if (GameObject* map = m_MapCamera.get()) map->transform().SetPosition(at + Vector3(0.0f, 6.0f, 0.0f));
  }

  // A camera drawing in UI units (orthographic, half the reference height) covers the
  // canvas as the UI does, so figures placed in UI coordinates stay on their widgets at
  // every aspect. A screen drawn only by such cameras is a menu: its figures are lit
  // from the front, without the world's shadow map.
  static void FitUiCameras(RenderScene& scene, const UiCanvas& canvas) {
    bool onlyUi = !scene.cameras.empty();
    for (RenderCamera& c : scene.cameras) {
      const bool ui = c.orthographic && std::fabs(c.orthographicSize - canvas.referenceHeight * 0.5f) < 0.5f;
      if (ui) c.orthographicSize = canvas.Size().y * 0.5f;
      onlyUi = onlyUi && ui;
    }
    if (!onlyUi) return;
    scene.environment.shadows = false;
    scene.environment.fog = false;
    scene.environment.lightDirection = glm::normalize(glm::vec3(0.45f, -0.55f, 0.7f));
    scene.environment.ambient = glm::vec3(0.5f, 0.52f, 0.58f);
    for (RenderCamera& c : scene.cameras) c.background = glm::vec4(0.118f, 0.129f, 0.149f, 1.0f);
  }

  GameSession& m_Session;
  std::unique_ptr<World> m_World;
  SceneGraphAdapter m_Adapter;
  UiCanvas m_LastCanvas;
  GameObjectRef m_Player, m_MainCamera, m_MapCamera;
  int m_nClicks = 0;
  DesktopControls m_Controls;
  RenderCamera m_LastCamera;
  bool m_bHaveCamera = false;
  GameObjectRef m_Sticks;  // dies with its game scene
  std::vector<const Model*> m_Preload;
  bool m_bBackground = false;
  float m_fTimeScale = 1.0f;
};

}  // namespace

std::unique_ptr<DemoScene> MakeEngineTestScene(GameSession& session) {
  auto scene = std::make_unique<EngineScene>(session);
  scene->BuildTestWorld();
  return scene;
}

bool SetUpGameFromSceneName(const std::string& name, int& gameMode, int& day) {
  if (name == "Infinity") {
    if (gameMode == GameMode::STORY) gameMode = GameMode::UNLIMIT;
    return true;
  }
  if (name.size() != 5 || name.compare(0, 3, "Day") != 0 || !std::isdigit(static_cast<unsigned char>(name[3])) ||
      !std::isdigit(static_cast<unsigned char>(name[4]))) {
    return false;
  }
  const int n = (name[3] - '0') * 10 + (name[4] - '0');
  if (n < 1 || n > 25) return false;
  gameMode = GameMode::STORY;
  day = n;
  return true;
}

std::unique_ptr<DemoScene> MakeCastScene(GameSession& session) {
  auto scene = std::make_unique<EngineScene>(session);
  scene->BuildCast();
  return scene;
}

std::unique_ptr<DemoScene> MakeLoadedEngineScene(const std::string& name, GameSession& session, std::string& error) {
  // A game scene named on the command line plays the mode and day it names.
  DataManager& dm = session.Data();
  SetUpGameFromSceneName(name, dm.m_nGameMode, dm.m_nDay);
  auto scene = std::make_unique<EngineScene>(session);
  if (!scene->Load(name, error)) return nullptr;
  return scene;
}

}  // namespace gw::render
