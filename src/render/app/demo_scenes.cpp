/*
 * Provides the demo scenes that can be picked by name through MakeDemoScene. Update advances a
 * scene's own state from time and input, and Build then describes that state from scratch: models
 * and cameras into the RenderScene, interface elements into the DrawList. The test, interface and
 * runway scenes keep nothing but a few numbers. The street scene also owns an engine World, which
 * it makes current at the start of Update and Build, and copies its own positions onto the world's
 * objects before they are drawn. The engine and cast scenes are made by functions defined
 * elsewhere.
 */
#include "render/app/demo_scenes.h"

#include "render/app/engine_scene.h"
#include "content/prefabs.h"
#include "platform/anim/animator.h"
#include "platform/core/world.h"
#include "platform/physics/rigidbody.h"
#include "render/scene/camera_math.h"
#include "render/scene/scene_dressing.h"
#include "render/scene/scene_graph_adapter.h"
#include "session/game_session.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace gw::render {
namespace {

constexpr float kPi = 3.14159265f;

// The result keeps the stick's length, so callers can test it against a dead zone and, as
// TestScene does, scale the speed by it. Stick fully up gives (-1, 0, 0).
glm::vec3 MoveFromStick(const StickState& s) {
  // The camera looks toward -x, so stick up walks away from it (-x) and stick
  // right walks toward +z, as the player sees the screen.
  return glm::vec3(-s.vertical, 0.0f, s.horizontal);
}

// Yaw in degrees, 0 along +z and 90 along +x; a target toward -x gives -90, the same heading as
// 270. Height is ignored, and equal points give 0.
float YawToward(const glm::vec3& from, const glm::vec3& to) {
  const glm::vec3 d = to - from;
  return glm::degrees(std::atan2(d.x, d.z));
}

// Positions are in canvas units from the top left corner. Items on the right and bottom are
// measured back from size, so they keep to their edges when the canvas changes. The button looks
// and several gauge values are fixed samples; only time, health, combo and message vary.
void AddHud(DrawList& ui, const UiCanvas& canvas, float time, float health, int combo, const std::string& message) {
  const glm::vec2 size = canvas.Size();
  // Player panel, top left.
  ui.AddPanel({16, 16}, {330, 104}, glm::vec4(0.05f, 0.07f, 0.1f, 0.7f));
  ui.AddSprite("ui_face_02", {26, 26}, {84, 84});
  ui.AddText("Lv.12 [ffd040]Mina[-]", {122, 24}, {210, 30}, 24.0f);
  ui.AddProgress(health, {122, 60}, {210, 20}, glm::vec4(0.85f, 0.2f, 0.2f, 1.0f));
  ui.AddProgress(0.7f, {122, 88}, {210, 14}, glm::vec4(0.95f, 0.8f, 0.2f, 1.0f));
  // Clock, top centre: hh:mm from timer digit sprites; the colon blinks.
  const int seconds = static_cast<int>(time);
  // The left pair counts whole 60-second steps and the right pair the seconds left over: 754 gives
  // 1, 2, 3, 4. The first digit wraps to 0 after 6000 seconds.
  const int digits[4] = {(seconds / 600) % 10, (seconds / 60) % 10, (seconds % 60) / 10, seconds % 10};
  const float cx = size.x * 0.5f;
  for (int i = 0; i < 4; ++i) {
    // Digits are 44 apart, with 24 more before the third to make room for the colon. They start at
    // -100, -56, 12 and 56 from the centre, and the colon's box runs from -14 to 10 between the
    // 40-wide second and third.
    const float x = cx - 100.0f + static_cast<float>(i) * 44.0f + (i >= 2 ? 24.0f : 0.0f);
    ui.AddSprite("InGame_Timer_" + std::to_string(digits[i]), {x, 14}, {40, 54});
  }
  ui.AddText(":", {cx - 14.0f, 14}, {24, 54}, 40.0f, glm::vec4(1, 1, 1, BlinkAlpha(time, 1.0f)), Align::e_CENTRE);
  // Combo counter.
  if (combo > 1) {
    ui.AddText("COMBO", {size.x - 330, 250}, {160, 50}, 34.0f, glm::vec4(1.0f, 0.85f, 0.3f, 1.0f), Align::e_END);
    // Two digits are drawn in every case: 7 shows as 07, and a count above 99 shows its last two
    // digits.
    ui.AddSprite("text_combo_" + std::to_string(combo / 10 % 10), {size.x - 160, 240}, {52, 70});
    ui.AddSprite("text_combo_" + std::to_string(combo % 10), {size.x - 106, 240}, {52, 70});
  }
  // Sticks and buttons along the bottom edge.
  ui.AddSprite("joystick", {60, size.y - 270}, {220, 220});
  ui.AddSprite("joystick_knob", {130, size.y - 200}, {80, 80});
  ui.AddButton("ib_Fire", "FIRE", {size.x - 230, size.y - 230}, {180, 180}, Look::e_NORMAL, 30.0f);
  ui.AddButton("ib_Punch", "PUNCH", {size.x - 400, size.y - 150}, {140, 110}, Look::e_PRESSED);
  ui.AddButton("ib_Grenade", "G", {size.x - 360, size.y - 290}, {100, 100}, Look::e_DISABLED, 34.0f);
  ui.AddSprite("ib_Reload", {size.x - 140, size.y - 330}, {90, 90}, glm::vec4(1.0f), 0.65f, FillMethod::e_RADIAL);
  if (!message.empty()) {
    // The box spans the full canvas width, so the centred text stays in the middle at any size.
    ui.AddText(message, {0, size.y * 0.3f}, {size.x, 40}, 30.0f, glm::vec4(1, 1, 1, PulseAlpha(time, 1.2f, 0.4f)),
               Align::e_CENTRE);
  }
}

// Simple shapes and one player capsule, with no engine world behind them. Update writes the
// player's position into status, and Build prints that text in the panel.
class TestScene : public DemoScene {
 public:
  void Update(float dt, const InputFrame& input) override {
    m_fTime += dt;
    const glm::vec3 move = MoveFromStick(input.sticks[0]);
    // The threshold keeps normalize away from a zero vector, which would give NaN. The length is
    // capped at 1, so half a tilt moves at 2 units per second and a diagonal of length 1.41 still
    // at 4.
    if (glm::length(move) > 0.01f) m_Player += glm::normalize(move) * std::min(1.0f, glm::length(move)) * 4.0f * dt;
    char line[64];
    std::snprintf(line, sizeof line, "player %.2f %.2f", static_cast<double>(m_Player.x),
                  static_cast<double>(m_Player.z));
    status = line;
  }
  void Build(RenderScene& scene, DrawList& ui, MeshLibrary& meshes, const UiCanvas& canvas) override {
    scene.Add(meshes.Get("Ground"), glm::mat4(1.0f));
    const glm::vec4 colours[4] = {{0.9f, 0.3f, 0.25f, 1}, {0.3f, 0.6f, 0.95f, 1}, {0.95f, 0.8f, 0.2f, 1},
                                  {0.4f, 0.85f, 0.4f, 1}};
    for (int i = 0; i < 6; ++i) {
      // Six boxes 60 degrees apart on a circle of radius 4.5 around x = -4. Each is turned 25
      // degrees further than the one before, and all spin at 20 degrees per second.
      const float a = static_cast<float>(i) * kPi / 3.0f;
      const glm::vec3 p(-4.0f + 4.5f * std::cos(a), 0.75f, 4.5f * std::sin(a));
      scene.Add(meshes.Get("Box"), WorldMatrix(p, EulerRotation(0, 25.0f * static_cast<float>(i) + m_fTime * 20.0f, 0),
                                               glm::vec3(1.5f)),
                colours[i % 4]);
    }
    for (int i = 0; i < 3; ++i) {
      scene.Add(meshes.Get("Capsule"), WorldMatrix({-11.0f, 1.0f, -3.0f + 3.0f * static_cast<float>(i)}, glm::quat(1, 0, 0, 0)),
                colours[(i + 1) % 4]);
    }
    scene.Add(meshes.Get("Sphere"), WorldMatrix({-1.0f, 0.5f, -2.5f}, glm::quat(1, 0, 0, 0)), glm::vec4(0.9f, 0.9f, 0.95f, 1));
    // The player: a white capsule the sticks and keys move.
    scene.Add(meshes.Get("Capsule"), WorldMatrix(m_Player + glm::vec3(0, 1, 0), glm::quat(1, 0, 0, 0)),
              glm::vec4(1.0f));
    // The camera looks at the player's starting point and does not follow, so the capsule can walk
    // out of view.
    scene.cameras.push_back(FollowCamera(glm::vec3(-3.0f, 0.0f, 0.0f), glm::vec3(9.0f, 10.0f, 0.0f)));
    ui.AddPanel({16, 16}, {360, 48}, glm::vec4(0, 0, 0, 0.55f));
    ui.AddText("Test scene  [80ff80]" + status + "[-]", {28, 16}, {340, 48}, 22.0f);
    (void)canvas;
  }
  glm::vec3 PlayerPosition() const override { return m_Player; }

 private:
  glm::vec3 m_Player{-3.0f, 0.0f, 0.0f};
  float m_fTime = 0.0f;
};

// The busy street: the game's own zombie and survivor prefabs in an engine world
// of the scene's own, posed by their animators and drawn through the adapter just
// as a game scene draws them (their model files, skinned, the gun in the hand).
// Their actors are switched off: where they walk and what they play is the scene's.
class StreetScene : public DemoScene {
 public:
  enum class Mood { e_DAY, e_NIGHT, e_DAY_OVER };
  // The world is made current and lent to by the session, and the prefabs are registered, before
  // the first Instantiate asks for one by key. The figures then live as long as this scene's
  // world.
  StreetScene(GameSession& session, int zombies, Mood look) : m_eLook(look) {
    m_World = std::make_unique<World>();
    m_World->MakeCurrent();
    session.Lend(*m_World);
    content::RegisterContentPrefabs();
    const std::vector<std::string> ordinary = content::OrdinaryZombieKeys();
    // Zombies start on rings around the player, mostly in front of the camera.
    for (int i = 0; i < zombies; ++i) {
      Zombie z;
      // Six radii in turn, from 3 to 11.5.
      const float ring = 3.0f + static_cast<float>(i % 6) * 1.7f;
      const float angle = static_cast<float>(i) * 2.39996f;  // golden angle spreads them evenly
      // The absolute cosine keeps x at -2.5 or less, on the side of the player the camera looks
      // toward. The first zombie has ring 3 and angle 0 and starts at (-5.5, 0, 0).
      z.position = glm::vec3(-2.5f - std::fabs(std::cos(angle)) * ring, 0.0f, std::sin(angle) * ring * 1.1f);
      // Five speeds from 0.35 to 0.55, so the crowd does not advance in lockstep.
      z.speed = 0.35f + 0.05f * static_cast<float>(i % 5);
      // Every ordinary model in every colour (8 steps through the 21 keys visit them
      // all, neighbours differing in both), a boomer and a tank in every thirty.
      const std::string key = i % 30 == 7    ? "Monster/SimpleZombies_Boomer"
                              : i % 30 == 19 ? "Monster/SimpleZombies_Tank"
                                             : ordinary[static_cast<size_t>(i * 8) % ordinary.size()];
      z.object = Pose(m_World->Instantiate(key));
      if (Animator* a = z.animator()) {
        a->Play("Zombie_Walk");
        a->Advance(static_cast<float>(i) * 0.137f);  // out of step with each other
      }
      m_Zombies.push_back(std::move(z));
    }
    // Mina, with the AK-style rifle in her hand.
    m_Character = Pose(m_World->Instantiate(content::CharacterResource(1)));
    if (GameObject* c = m_Character.get()) {
      if (Transform* guns = c->transform().Find("SimpleMilitary_Characters/Body/ArmR/Weapons_Root_jnt")) {
        // Exactly the child with this name is left active and its siblings are hidden. The
        // comparison includes the spelling, so a changed name in the model would leave the hand
        // empty.
        for (Transform* gun : guns->children()) gun->gameObject().SetActive(gun->gameObject().name() == "Weapon_AssultRifle01");
      }
    }
    // Puts the figures in place at once, so a Build before the first Update does not find them
    // where Instantiate left them.
    Place();
  }
  void Update(float dt, const InputFrame& input) override {
    // Another world may have been made current since the last call, so this scene selects its own
    // again before touching its objects.
    m_World->MakeCurrent();
    m_fTime += dt;
    const glm::vec3 move = MoveFromStick(input.sticks[0]);
    const bool moving = glm::length(move) > 0.01f;
    if (moving) {
      // Any tilt past the threshold walks at the full 4 units per second, unlike in TestScene. The
      // yaw below is set only while moving, so the character keeps its last heading when it stops.
      m_Player += glm::normalize(move) * 4.0f * dt;
      m_fPlayerYaw = glm::degrees(std::atan2(move.x, move.z));
    }
    if (Animator* a = AnimatorOf(m_Character)) {
      a->CrossFade(moving ? "Walk 0" : "Idle", 0.3f);
      const bool firing = input.Held(GameAction::e_FIRE);
      if (firing) a->CrossFade("AK47_Auto_FullAuto_Shoot", 0.2f, Animator::kUpperBodyLayer);
      // The shooting clip has a layer of its own, weighted 1 while fire is held and 0 otherwise,
      // so the walk or idle goes on beneath it.
      a->SetLayerWeight(Animator::kUpperBodyLayer, firing ? 1.0f : 0.0f);
    }
    for (Zombie& z : m_Zombies) {
      const glm::vec3 d = m_Player - z.position;
      const float dist = glm::length(glm::vec2(d.x, d.z));
      // Within 1.6 units a zombie stops and attacks; beyond that it walks straight at the player
      // at its own speed. Each frame decides anew, so it sets off again when the player moves
      // away.
      const bool close = dist <= 1.6f;
      if (!close) z.position += d / std::max(dist, 1e-3f) * z.speed * dt;
      if (Animator* a = z.animator()) a->CrossFade(close ? "Attack_01" : "Zombie_Walk", 0.3f);
    }
    // Positions are written before the step, so the world advances this frame with the figures
    // already where the scene wants them.
    Place();
    m_World->Step(dt);
  }
  void Build(RenderScene& scene, DrawList& ui, MeshLibrary& meshes, const UiCanvas& canvas) override {
    m_World->MakeCurrent();
    // Adds what the world holds, the zombies and the character. The ground, buildings, cars,
    // pickups and bullets are no world objects and are added by hand below.
    m_Adapter.Collect(*m_World, scene);
    RenderEnvironment& env = scene.environment;
    // Night changes the tint, fog and light, and the end of the day lays a 55 percent black
    // overlay on top. Plain day keeps the environment as it came.
    if (m_eLook == Mood::e_NIGHT) {
      env.tint = glm::vec3(0.42f, 0.48f, 0.78f);
      env.fogColour = glm::vec3(0.12f, 0.14f, 0.22f);
      env.lightColour = glm::vec3(0.7f, 0.75f, 0.95f);
    } else if (m_eLook == Mood::e_DAY_OVER) {
      env.overlay = glm::vec4(0.0f, 0.0f, 0.0f, 0.55f);
    }
    env.hasFocus = true;
    env.focus = m_Player;
    // The ground follows the player in whole steps of 16 and lies still in between. fmod keeps the
    // sign, so the step is toward zero: x = 37 puts it at 32 and x = -20 at -16.
    scene.Add(meshes.Get("Ground"), WorldMatrix(glm::vec3(m_Player.x - std::fmod(m_Player.x, 16.0f), 0.0f,
                                                          m_Player.z - std::fmod(m_Player.z, 16.0f)),
                                                glm::quat(1, 0, 0, 0)));
    // A street: buildings along both sides, parked cars, an ammunition box.
    ForEachBuilding(meshes, [&](const Model* building, const glm::vec3& at) {
      scene.Add(building, WorldMatrix(at, glm::quat(1, 0, 0, 0)));
    });
    // Cars stand 9 apart from x = -22 to 14, alternating between the two sides of the road, each
    // turned 7 degrees more than the last.
    for (int i = 0; i < 5; ++i) {
      scene.Add(meshes.Get("Car/" + std::to_string(i)),
                WorldMatrix({-22.0f + static_cast<float>(i) * 9.0f, 0, i % 2 ? 9.0f : -9.5f},
                            EulerRotation(0, 90.0f + static_cast<float>(i) * 7.0f, 0)));
    }
    scene.Add(meshes.Get("Pickup/AmmoBox"), WorldMatrix(kAmmoBoxAt, EulerRotation(0, 30, 0)));
    // Floats 0.4 above its marked spot and makes half a turn per second.
    scene.Add(meshes.Get("Pickup/Gold"), WorldMatrix(kGoldAt + glm::vec3(0, 0.4f, 0), EulerRotation(0, m_fTime * 180.0f, 0)));
    // Bullets in flight from the player.
    for (int i = 0; i < 4; ++i) {
      // Each bullet repeats its flight three times a second, and the four are a quarter of a
      // flight apart. At time 0 they are 1, 4, 7 and 10 units ahead of the player; at 13 each
      // starts over. They fly whether or not fire is held.
      const float t = std::fmod(m_fTime * 3.0f + static_cast<float>(i) * 0.25f, 1.0f);
      const glm::quat yaw = EulerRotation(0, m_fPlayerYaw, 0);
      scene.Add(meshes.Get("Bullet"), WorldMatrix(m_Player + glm::vec3(0, 1.3f, 0) + yaw * glm::vec3(0, 0, 1.0f + t * 12.0f), yaw));
    }
    RenderCamera main = FollowCamera(m_Player, glm::vec3(9.0f, 10.0f, 0.0f));
    scene.cameras.push_back(main);
    // Minimap in the top-right corner, as the game's: straight down over the
    // player, showing the street's plan and a mark for every figure and pickup.
    RenderCamera map;
    map.position = m_Player + glm::vec3(0.0f, 6.0f, 0.0f);
    // Pitch 90 looks straight down, and yaw 270 matches the main camera, so up on the map is -x,
    // the way up on the main screen.
    map.rotation = EulerRotation(90.0f, 270.0f, 0.0f);
    map.orthographic = true;
    map.orthographicSize = 7.0f;
    map.layerCull.fill(8.0f);
    // Fractions of the screen: x runs from 0.8 to 0.98 and y from 0.7 to 0.97, which leaves a thin
    // margin at the corner.
    map.viewport = {0.8f, 0.7f, 0.18f, 0.27f};
    map.depth = 1;
    map.fog = false;
    map.background = glm::vec4(0.1f, 0.1f, 0.12f, 1.0f);
    map.minimap = true;
    scene.cameras.push_back(map);
    // Called once the map camera is fully set up, as the view is built for that camera.
    AddMinimap(scene, map, meshes);
    const glm::vec2 size = canvas.Size();
    const std::string message = m_eLook == Mood::e_DAY_OVER ? "[ff6060]날이 저물었습니다![-] Reach the exit!" : "";
    if (m_eLook == Mood::e_NIGHT) ui.AddText("NIGHT 03", {size.x * 0.5f - 100, 74}, {200, 30}, 24.0f,
                                             glm::vec4(0.7f, 0.8f, 1.0f, 1.0f), Align::e_CENTRE);
    // Starting from 754 makes the clock read 12:34 when the scene opens. The health of 0.8 and the
    // combo of 7 are fixed samples.
    AddHud(ui, canvas, 754.0f + m_fTime, 0.8f, 7, message);
    // Nothing in this class writes status, so the line appears only when it has been set from
    // outside.
    if (!status.empty()) ui.AddText(status, {16, size.y - 40}, {600, 30}, 20.0f, glm::vec4(0.8f, 1.0f, 0.8f, 1.0f));
  }
  glm::vec3 PlayerPosition() const override { return m_Player; }
  int ZombieCount() const override { return static_cast<int>(m_Zombies.size()); }
  // Ownership of the returned models passes to the caller.
  std::vector<std::unique_ptr<Model>> RetiredModels() override { return m_Adapter.TakeRetired(); }

 private:
  // The position here is the one that counts. Place copies it onto the object every update, so
  // moving the object directly would be undone.
  struct Zombie {
    GameObjectRef object;
    glm::vec3 position{0.0f};
    float speed = 0.4f;
    Animator* animator() const { return AnimatorOf(object); }
  };
  // Looked up on every call instead of cached, so an empty reference or a figure without an
  // animator gives null, which the callers check for.
  static Animator* AnimatorOf(const GameObjectRef& figure) {
    GameObject* o = figure.get();
    return o != nullptr ? o->GetComponentInChildren<Animator>() : nullptr;
  }
  // A figure that only poses: its actor and the rest of its behaviours off, its body
  // carried where the scene puts it.
  static GameObjectRef Pose(GameObjectRef figure) {
    if (GameObject* o = figure.get()) {
      for (Behaviour* b : o->GetComponents<Behaviour>()) {
        // Only behaviours on the figure's root object are visited. Animators are spared, since the
        // scene still plays clips through them.
        if (dynamic_cast<Animator*>(b) == nullptr) b->SetEnabled(false);
      }
      // A kinematic body is not moved by forces or collisions, so the position set by Place holds
      // through the physics step.
      if (Rigidbody* rb = o->GetComponent<Rigidbody>()) rb->SetIsKinematic(true);
    }
    return figure;
  }
  // The street's pickups, and its buildings along both sides.
  static constexpr glm::vec3 kAmmoBoxAt{-6.0f, 0.0f, 4.0f}, kGoldAt{-4.0f, 0.0f, -3.0f};
  // Build and the minimap plan both take the buildings from here, so the map cannot drift from the
  // street. Rows run from x = -60 to 48 in steps of 12; the far row is two kinds ahead in the
  // cycle of five, so facing buildings differ.
  template <class Fn>
  static void ForEachBuilding(MeshLibrary& meshes, Fn fn) {
    for (int i = 0; i < 10; ++i) {
      const float x = -60.0f + static_cast<float>(i) * 12.0f;
      fn(meshes.Get("Building/" + std::to_string(i % 5)), glm::vec3(x, 0.0f, -18.0f));
      fn(meshes.Get("Building/" + std::to_string((i + 2) % 5)), glm::vec3(x, 0.0f, 18.0f));
    }
  }
  void AddMinimap(RenderScene& scene, const RenderCamera& map, MeshLibrary& meshes) {
    // Made on the first Build, when a MeshLibrary is at hand, and kept from then on because the
    // street's layout never changes.
    if (m_MapPlan == nullptr) {
      MinimapPlan plan;
      plan.ground = {-80.0f, -40.0f, 70.0f, 40.0f};
      plan.roads.push_back({-80.0f, -7.0f, 70.0f, 7.0f});
      ForEachBuilding(meshes, [&](const Model* b, const glm::vec3& at) {
        // A building's footprint is its model bounds moved to its place, in the order low x, low
        // z, high x, high z. This holds because Build draws the buildings neither rotated nor
        // scaled: bounds of -4 to 4 at x = -60 become -64 to -56.
        plan.buildings.push_back({at.x + b->boundsLo.x, at.z + b->boundsLo.z, at.x + b->boundsHi.x, at.z + b->boundsHi.z});
      });
      m_MapPlan = MinimapPlanModel(plan);
      m_MapMark = MinimapMarkModel();
    }
    std::vector<MinimapMark> marks;
    // Marks are gathered afresh each frame, as the zombies and the player move. The pickups use
    // the same constants as their models in Build.
    for (const Zombie& z : m_Zombies) marks.push_back({Dressing::Mark::e_ZOMBIE, z.position});
    marks.push_back({Dressing::Mark::e_PICKUP, kAmmoBoxAt});
    marks.push_back({Dressing::Mark::e_PICKUP, kGoldAt});
    marks.push_back({Dressing::Mark::e_PLAYER, m_Player});
    AddMinimapView(scene, map, *m_MapPlan, *m_MapMark, marks);
  }
  // Every figure where the scene has it, facing its way (zombies face the player).
  void Place() {
    for (Zombie& z : m_Zombies) {
      if (GameObject* o = z.object.get()) {
        o->transform().SetPosition(z.position);
        // Worked out even for a zombie that stands still, so one that is attacking keeps turning
        // with the player.
        o->transform().SetEulerAngles(Vector3(0.0f, YawToward(z.position, m_Player), 0.0f));
      }
    }
    if (GameObject* c = m_Character.get()) {
      c->transform().SetPosition(m_Player);
      c->transform().SetEulerAngles(Vector3(0.0f, m_fPlayerYaw, 0.0f));
    }
  }
  Mood m_eLook;
  // Members are destroyed in reverse order, so the object references, the map models and the
  // adapter are gone before the world they worked with.
  std::unique_ptr<World> m_World;
  SceneGraphAdapter m_Adapter;
  std::unique_ptr<Model> m_MapPlan, m_MapMark;
  std::vector<Zombie> m_Zombies;
  GameObjectRef m_Character;
  glm::vec3 m_Player{0.0f};
  // 270 faces -x, so the character starts with its back to the camera.
  float m_fPlayerYaw = 270.0f;
  float m_fTime = 0.0f;
};
// A sheet of samples of the interface drawing calls. The buttons, toggles and slider are drawn in
// fixed states and do not react; a pointer press anywhere only raises the click count.
class UiScene : public DemoScene {
 public:
  void Update(float dt, const InputFrame& input) override {
    m_fTime += dt;
    if (input.pointerPressed) m_nClicks++;
  }
  void Build(RenderScene& scene, DrawList& ui, MeshLibrary& meshes, const UiCanvas& canvas) override {
    (void)meshes;
    // No model is added to this scene; the camera is there to supply the background colour.
    RenderCamera cam;
    cam.background = glm::vec4(0.16f, 0.2f, 0.28f, 1.0f);
    scene.cameras.push_back(cam);
    const glm::vec2 size = canvas.Size();
    ui.AddPanel({40, 40}, {size.x - 80, size.y - 80}, glm::vec4(0.05f, 0.06f, 0.09f, 0.85f));
    ui.AddText("Gravewick UI", {60, 50}, {600, 60}, 44.0f, glm::vec4(1.0f, 0.85f, 0.3f, 1.0f));
    ui.AddText("[ff4040]Red[-] [40ff40]green[-] [4080ff]blue[-] and plain", {60, 110}, {700, 40}, 28.0f);
    ui.AddText("좀비로부터 살아남으세요  Survive 25 days", {60, 150}, {800, 40}, 28.0f);
    const char* names[] = {"text_combo_0", "text_combo_5", "InGame_Timer_9", "ui_face_00", "ui_face_03",
                           "Gun_rifle", "result_star", "result_check", "icon_heart", "lock", "item_potion"};
    // The bound must match the length of names. The row runs from x = 60 to 800 in steps of 74.
    for (int i = 0; i < 11; ++i) {
      ui.AddSprite(names[i], {60.0f + static_cast<float>(i) * 74.0f, 210}, {64, 64});
    }
    ui.AddButton("ib_Yes", "Yes", {60, 310}, {200, 70}, Look::e_NORMAL);
    ui.AddButton("ib_Yes", "Pressed", {280, 310}, {200, 70}, Look::e_PRESSED);
    ui.AddButton("ib_No", "Disabled", {500, 310}, {200, 70}, Look::e_DISABLED);
    ui.AddToggle("Sound", true, {60, 410}, {220, 48});
    ui.AddToggle("Music", false, {300, 410}, {220, 48});
    ui.AddSlider(0.65f, {60, 490}, {400, 40});
    ui.AddProgress(0.4f, {60, 560}, {400, 26}, glm::vec4(0.3f, 0.85f, 0.4f, 1.0f));
    ui.AddSprite("result_star", {520, 480}, {80, 80}, glm::vec4(1, 1, 1, BlinkAlpha(m_fTime, 1.0f)));
    ui.AddSprite("ib_Timer", {620, 480}, {80, 80}, glm::vec4(1.0f), 0.3f, FillMethod::e_RADIAL);
    // Filled to 0.6 vertically, beside the radial sample, so both fill methods can be compared on
    // one screen.
    ui.AddSprite("bar_fill", {720, 480}, {30, 80}, glm::vec4(0.9f, 0.5f, 0.2f, 1.0f), 0.6f, FillMethod::e_VERTICAL);
    ui.AddText("clicks: " + std::to_string(m_nClicks), {size.x - 300, 50}, {240, 40}, 24.0f,
               glm::vec4(1.0f), Align::e_END);
  }

 private:
  float m_fTime = 0.0f;
  int m_nClicks = 0;
};

// An aeroplane speeds down the runway and takes off while the closing title fades in. The motion
// depends on time alone; input is ignored.
class RunwayScene : public DemoScene {
 public:
  void Update(float dt, const InputFrame&) override {
    m_fTime += dt;
    // Gains 6 units per second each second, so the limit of 40 is reached after about 6.7 seconds.
    m_fSpeed = std::min(40.0f, m_fSpeed + 6.0f * dt);
    m_Plane.z += m_fSpeed * dt;
    // The climb begins above speed 25, about 4.2 seconds in, and grows with the excess, up to (40
    // - 25) * 0.3 = 4.5 units per second.
    if (m_fSpeed > 25.0f) m_Plane.y += (m_fSpeed - 25.0f) * 0.3f * dt;
  }
  void Build(RenderScene& scene, DrawList& ui, MeshLibrary& meshes, const UiCanvas& canvas) override {
    scene.environment.fogColour = glm::vec3(0.75f, 0.7f, 0.6f);
    // floor steps downward for negative values too: the start at z = -150 gives -10 * 16 = -160.
    // The ground therefore moves in even steps of 16 as the plane crosses zero.
    scene.Add(meshes.Get("Ground"), WorldMatrix({0, 0, std::floor(m_Plane.z / 16.0f) * 16.0f}, glm::quat(1, 0, 0, 0)));
    scene.Add(meshes.Get("Runway"), glm::mat4(1.0f));
    // The nose tips up by 8 degrees as soon as the plane has left the ground; negative pitch is
    // up, as FollowCamera uses positive pitch to look down.
    scene.Add(meshes.Get("Aeroplane"), WorldMatrix(m_Plane, EulerRotation(m_Plane.y > 0.01f ? -8.0f : 0.0f, 0, 0), glm::vec3(0.6f)));
    scene.Add(meshes.Get("Exit"), WorldMatrix({20.0f, 0, 10.0f}, glm::quat(1, 0, 0, 0)));
    RenderCamera cam = FollowCamera(m_Plane, glm::vec3(9.0f, 10.0f, 0.0f));
    // Replaces the 36 set by FollowCamera, so this scene is drawn to a greater distance.
    cam.layerCull.fill(80.0f);
    scene.cameras.push_back(cam);
    const glm::vec2 size = canvas.Size();
    // The title reaches full opacity after 2 seconds.
    ui.AddText("THE END", {0, 60}, {size.x, 60}, 48.0f, glm::vec4(1.0f, 1.0f, 1.0f, std::min(1.0f, m_fTime * 0.5f)),
               Align::e_CENTRE);
    ui.AddButton("ib_SkipStaffRoll", "Skip", {size.x - 220, size.y - 110}, {180, 70}, gw::render::Look::e_NORMAL);
  }
  glm::vec3 PlayerPosition() const override { return m_Plane; }

 private:
  glm::vec3 m_Plane{0.0f, 0.0f, -150.0f};
  float m_fSpeed = 0.0f;
  float m_fTime = 0.0f;
};

}  // namespace

// The pitch follows from the offset: (9, 10, 0) gives atan2(10, 9), about 48 degrees down. The yaw
// is fixed, so the target is centred only when the offset has a positive x and no z. Callers may
// change the returned camera, as RunwayScene does with its distances.
RenderCamera FollowCamera(const glm::vec3& target, const glm::vec3& offset) {
  RenderCamera c;
  c.position = target + offset;
  // Facing -x (yaw 270), tipped down so the character sits mid-screen.
  c.rotation = EulerRotation(glm::degrees(std::atan2(offset.y, std::hypot(offset.x, offset.z))), 270.0f, 0.0f);
  c.layerCull.fill(36.0f);
  c.background = glm::vec4(0.55f, 0.58f, 0.62f, 1.0f);
  return c;
}

// Returns null for an unknown name, and also for the street variants, engine and cast when there
// is no session, so the caller must check the result.
std::unique_ptr<DemoScene> MakeDemoScene(std::string_view name, GameSession* session) {
  if (name == "test") return std::make_unique<TestScene>();
  if (session != nullptr) {
    // Among 90 zombies there are three boomers (7, 37, 67) and three tanks (19, 49, 79); the 40 of
    // the day-over scene include two boomers and one tank.
    if (name == "street") return std::make_unique<StreetScene>(*session, 90, StreetScene::Mood::e_DAY);
    if (name == "night") return std::make_unique<StreetScene>(*session, 90, StreetScene::Mood::e_NIGHT);
    if (name == "dayover") return std::make_unique<StreetScene>(*session, 40, StreetScene::Mood::e_DAY_OVER);
  }
  if (name == "ui") return std::make_unique<UiScene>();
  if (name == "runway") return std::make_unique<RunwayScene>();
  if (name == "engine") return session != nullptr ? MakeEngineTestScene(*session) : nullptr;
  if (name == "cast") return session != nullptr ? MakeCastScene(*session) : nullptr;
  return nullptr;
}

// Kept by hand in step with the names MakeDemoScene accepts. It also lists the scenes that need a
// session, so a listed name can still give null.
std::vector<std::string> DemoSceneNames() { return {"test", "street", "night", "dayover", "ui", "runway", "engine", "cast"}; }

}  // namespace gw::render
