/*
 * Sets up a small family of test prefabs and a repeatable chase scene made from them.
 * BuildChaseScene registers the prefabs, then creates the ground, a circling target, the boxes and
 * the chasers, taking its random values from one seeded generator in a fixed order. The behaviours
 * are tied together by the "Player" tag: each chaser looks the target up once in Start and reads
 * its position from then on. The rig and its animation are tied by names, since the animation
 * paths must spell out the part names used under Test/Zombie.
 */
#include "test_prefabs.h"

#include <cmath>
#include <random>

#include "platform/anim/animator.h"
#include "platform/core/world.h"
#include "platform/math/euler.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/scene/prefab_registry.h"

namespace gw {

namespace {

// The position is local to the parent, so Head at 0.4 on a Body at 1.2 sits 1.6 above the root.
// The part is returned so that it can be the parent of further parts, as Body is for Head and the
// arms.
GameObject& Part(GameObject& parent, const char* name, const Vector3& at, const Vector3& size, const Color& color) {
  GameObjectRef o = parent.world().CreateGameObject(name, &parent.transform());
  o->transform().SetLocalPosition(at);
  Material m;
  m.color = color;
  o->AddComponent<MeshRenderer>(MeshData::Box(size), m);
  return *o;
}

// Walks toward the object tagged "Player" along its own forward axis.
class Chaser : public Behaviour {
 public:
  explicit Chaser(float speed) : m_speed(speed) {}
  void Start() override { m_target = world().FindWithTag("Player"); }
  void Update() override {
    if (!m_target) return;
    Vector3 goal = m_target->transform().position();
    // Aiming at its own height leaves only a turn about the vertical. Without this the chaser
    // would pitch toward the target's 0.9 height and the forward step below would lift it off its
    // level.
    goal.y = transform().position().y;
    transform().LookAt(goal);
    // Translate works along the object's own axes here, so the turn has to come first for +z to
    // point at the goal.
    transform().Translate(Vector3(0, 0, m_speed * world().time().deltaTime()));
  }

 private:
  float m_speed;
  GameObjectRef m_target;
};

// Moves the target around a circle so the chasers keep turning.
class Circler : public Behaviour {
 public:
  void Update() override {
    m_angle += 0.05f * world().time().deltaTime();  // 1.5 units/s: slower than the chasers
    // The radius of 30 turns 0.05 radians per second into 1.5 units per second; a full circle
    // takes about 126 seconds.
    transform().SetPosition(Vector3(std::cos(m_angle) * 30.0f, 0.9f, std::sin(m_angle) * 30.0f));
  }

 private:
  float m_angle = 0.0f;
};

// Switches the object's collider by distance to the target, checking about once a second instead
// of each frame. The object must already carry a Collider, as Test/Zombie does.
class SleepCheck : public Behaviour {
 public:
  void Start() override { m_target = world().FindWithTag("Player"); }
  void Update() override {
    m_timer += world().time().deltaTime();
    // The limit itself does not fire: with steps of 0.25 s the fourth frame reaches 1.0 and
    // returns, and the fifth, at 1.25, runs the check. The excess is dropped by the reset to zero.
    if (m_timer <= 1.0f || !m_target) return;
    m_timer = 0.0f;
    const float d = Distance(transform().position(), m_target->transform().position());
    // A distance of exactly 25 counts as far and turns the collider off.
    gameObject().GetComponent<Collider>()->SetEnabled(d < 25.0f);
  }

 private:
  GameObjectRef m_target;
  float m_timer = 0.0f;
};

}  // namespace

std::shared_ptr<const AnimatorController> TestZombieAnimations() {
  // Built on the first call and shared by later ones; it is const because every zombie points at
  // the same controller.
  static const std::shared_ptr<const AnimatorController> controller = [] {
    auto c = std::make_shared<AnimatorController>();
    c->states.push_back(AnimationState{"Zombie_Idle", 2.0f, true,
                                       {{"Body", {{0.0f, {0, 0, 0}, {}}, {1.0f, {3, 0, 0}, {}}, {2.0f, {0, 0, 0}, {}}}}}});
    // The arms swing in opposite phase, -30 against 30 and swapped at 0.5 s. The last key equals
    // the first, so a repeat starts without a jump.
    c->states.push_back(AnimationState{"Zombie_Walk", 1.0f, true,
                                       {{"Body/ArmL", {{0.0f, {-30, 0, 0}, {}}, {0.5f, {30, 0, 0}, {}}, {1.0f, {-30, 0, 0}, {}}}},
                                        {"Body/ArmR", {{0.0f, {30, 0, 0}, {}}, {0.5f, {-30, 0, 0}, {}}, {1.0f, {30, 0, 0}, {}}}}}});
    c->states.push_back(AnimationState{"Attack_01", 0.5f, false,
                                       {{"Body/ArmL", {{0.0f, {0, 0, 0}, {}}, {0.25f, {-90, 0, 0}, {}}}},
                                        {"Body/ArmR", {{0.0f, {0, 0, 0}, {}}, {0.25f, {-90, 0, 0}, {}}}}}});
    // These paths repeat the ones in the tracks above; renaming an arm means changing both places
    // and the Part calls in Test/Zombie.
    c->upperBodyJoints = {"Body/ArmL", "Body/ArmR"};
    c->defaultState = "Zombie_Idle";
    return c;
  }();
  return controller;
}

void RegisterTestPrefabs() {
  PrefabRegistry& r = PrefabRegistry::Instance();
  r.Register("Test/Zombie", [](GameObject& root) {
    root.SetTag("Enemy");
    auto* capsule = root.AddComponent<CapsuleCollider>(0.4f, 1.8f);
    // Half of the 1.8 height puts the capsule's centre at 0.9, which leaves the root's origin at
    // the feet.
    capsule->SetCenter(Vector3(0, 0.9f, 0));
    auto* rb = root.AddComponent<Rigidbody>();
    rb->SetMass(60.0f);
    // Only rotation about y is left free, so a collision cannot tip the zombie over.
    rb->SetAngularFactor(Vector3(0, 1, 0));
    const Color skin{0.45f, 0.6f, 0.4f, 1.0f};
    Part(root, "Hips", Vector3(0, 0.9f, 0), Vector3(0.4f, 0.2f, 0.25f), skin);
    GameObject& body = Part(root, "Body", Vector3(0, 1.2f, 0), Vector3(0.45f, 0.5f, 0.25f), skin);
    Part(body, "Head", Vector3(0, 0.4f, 0), Vector3(0.25f, 0.25f, 0.25f), skin);
    Part(body, "ArmL", Vector3(-0.3f, 0.1f, 0), Vector3(0.12f, 0.5f, 0.12f), skin);
    Part(body, "ArmR", Vector3(0.3f, 0.1f, 0), Vector3(0.12f, 0.5f, 0.12f), skin);
    GameObjectRef bar = root.world().CreateGameObject("HPBarPoint", &root.transform());
    bar->transform().SetLocalPosition(Vector3(0, 2.1f, 0));
    root.AddComponent<Animator>()->SetController(TestZombieAnimations());
  });
  r.Register("Test/Player", [](GameObject& root) {
    root.SetTag("Player");
    root.AddComponent<CapsuleCollider>(0.4f, 1.8f)->SetCenter(Vector3(0, 0.9f, 0));
    root.AddComponent<Rigidbody>()->SetIsKinematic(true);
    GameObjectRef fire = root.world().CreateGameObject("FirePoint", &root.transform());
    fire->transform().SetLocalPosition(Vector3(0, 1.2f, 0.5f));
  });
  r.Register("Test/Bullet", [](GameObject& root) {
    root.SetTag("Bullet");
    root.AddComponent<SphereCollider>(0.2f)->SetIsTrigger(true);
    root.AddComponent<Rigidbody>()->SetIsKinematic(true);
  });
  r.Register("Test/Wall", [](GameObject& root) {
    // Collider and mesh are both one unit in size, so a single scale on the object keeps them
    // matching.
    root.AddComponent<BoxCollider>(Vector3(1.0f));
    Material m;
    m.color = Color{0.5f, 0.5f, 0.5f, 1.0f};
    root.AddComponent<MeshRenderer>(MeshData::Box(Vector3(1.0f)), m);
  });
  r.Register("Test/Trigger", [](GameObject& root) {
    root.SetTag("Exit");
    root.AddComponent<BoxCollider>(Vector3(2.0f))->SetIsTrigger(true);
  });
}

// The shorter form leaves the other options at their defaults: grounded, and without the sleep
// rule.
void BuildChaseScene(World& world, std::uint32_t seed, int chasers, int boxes) {
  ChaseSceneOptions o;
  o.seed = seed;
  o.chasers = chasers;
  o.boxes = boxes;
  BuildChaseScene(world, o);
}

void BuildChaseScene(World& world, const ChaseSceneOptions& options) {
  RegisterTestPrefabs();
  // The order of the draws is part of the scene. An added, removed or moved draw shifts the values
  // of everything created after it, even with the same seed.
  std::mt19937 rng(options.seed);
  const int boxes = options.boxes;
  const int chasers = options.chasers;
  std::uniform_real_distribution<float> spread(-50.0f, 50.0f);
  std::uniform_real_distribution<float> size(0.5f, 3.0f);
  std::uniform_real_distribution<float> speed(1.0f, 4.0f);

  if (options.grounded) {
    GameObjectRef ground = world.CreateGameObject("Ground");
    ground->AddComponent<BoxCollider>(Vector3(200, 1, 200));
    // The box is 1 thick, so a centre at -0.5 puts its top face at height 0, where boxes and
    // chasers are placed.
    ground->transform().SetPosition(Vector3(0, -0.5f, 0));
  }

  GameObjectRef target = world.CreateGameObject("Target");
  target->SetTag("Player");
  target->AddComponent<Circler>();

  for (int i = 0; i < boxes; ++i) {
    GameObjectRef box = world.Instantiate("Test/Wall");
    const float s = size(rng);
    box->transform().SetLocalScale(Vector3(s, s, s));
    // x and z are drawn in separate statements because C++ does not fix the order in which
    // function arguments are evaluated; drawing inside the Vector3 call could swap them between
    // compilers.
    const float x = spread(rng);
    const float z = spread(rng);
    // Half the size as height rests the box on 0: with s = 2 the centre is at 1 and the box spans
    // 0 to 2.
    box->transform().SetPosition(Vector3(x, s * 0.5f, z));
    // Scaling the -50 to 50 draw by 3.6 gives a yaw from -180 to 180 degrees.
    box->transform().SetEulerAngles(Vector3(0, spread(rng) * 3.6f, 0));
  }
  for (int i = 0; i < chasers; ++i) {
    const float x = spread(rng);
    const float z = spread(rng);
    GameObjectRef z0 = world.Instantiate("Test/Zombie", Vector3(x, options.grounded ? 0.0f : 0.05f, z), IdentityRotation());
    z0->AddComponent<Chaser>(speed(rng));
    if (options.sleepRule) z0->AddComponent<SleepCheck>();
    if (!options.grounded) {
      auto* rb = z0->GetComponent<Rigidbody>();
      rb->SetUseGravity(false);
      rb->FreezePositionY(true);
    }
  }
}

}  // namespace gw
