/*
 * Builds figures out of boxes and makes the keyframe tables that move them. BuildHumanoid creates
 * the joints through AddJoint, and the two controller functions fill lists of states with the
 * small helpers Gait, Swing, Fall and Hold. Tracks find their joints by path, such as "Body/ArmL",
 * so the joint names and the track names must change together. Angles are in degrees and times in
 * seconds. Each controller is built on its first request and then shared.
 */
#include "content/box_rig.h"

#include <utility>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace gw::content {

// The pivot becomes the joint's local position, while the offset is baked into the mesh. Turning
// the joint therefore swings the box about the pivot instead of about its own centre, as an arm
// hangs from a shoulder.
GameObject& AddJoint(GameObject& parent, const std::string& name, const Vector3& pivot, const Vector3& size,
                     const Vector3& offset, const Color& colour) {
  GameObjectRef joint = parent.world().CreateGameObject(name, &parent.transform());
  joint->transform().SetLocalPosition(pivot);
  Material m;
  m.color = colour;
  joint->AddComponent<MeshRenderer>(MeshData::Box(size, offset), m);
  return *joint;
}

// Head and arms hang below Body and follow its lean; Hips and legs hang below the root and do not.
// At height 1 the head pivot is at 1.0 + 0.6 = 1.6 and its box ends at 1.88, while a leg box
// reaches down from 0.85 to 0.005, just above the ground. The head's size is fixed, so only its
// position changes with the shape.
void BuildHumanoid(GameObject& root, const RigColours& c, const RigShape& s) {
  const float w = s.fWidth;
  const float g = s.fGirth;
  const float h = s.fHeight;
  AddJoint(root, "Hips", Vector3(0, 0.9f * h, 0), Vector3(0.4f * w, 0.2f * h, 0.25f * g), Vector3(0), c.trousers);
  GameObject& body = AddJoint(root, "Body", Vector3(0, 1.0f * h, 0), Vector3(0.45f * w, 0.55f * h, 0.28f * g),
                              Vector3(0, 0.27f * h, 0), c.shirt);
  AddJoint(body, "Head", Vector3(0, 0.6f * h, 0), Vector3(0.26f, 0.28f, 0.26f), Vector3(0, 0.14f, 0), c.skin);
  AddJoint(body, "ArmL", Vector3(-0.3f * w, 0.5f * h, 0), Vector3(0.12f, 0.55f * h, 0.12f), Vector3(0, -0.25f * h, 0),
           c.skin);
  AddJoint(body, "ArmR", Vector3(0.3f * w, 0.5f * h, 0), Vector3(0.12f, 0.55f * h, 0.12f), Vector3(0, -0.25f * h, 0),
           c.skin);
  AddJoint(root, "LegL", Vector3(-0.11f * w, 0.85f * h, 0), Vector3(0.15f, 0.85f * h, 0.16f), Vector3(0, -0.42f * h, 0),
           c.trousers);
  AddJoint(root, "LegR", Vector3(0.11f * w, 0.85f * h, 0), Vector3(0.15f, 0.85f * h, 0.16f), Vector3(0, -0.42f * h, 0),
           c.trousers);
}

namespace {

using Keys = std::vector<PoseKey>;

// One key: time, turn about x, y and z, and a shift. Most tracks turn about x only, hence the
// defaults.
PoseKey K(float t, float x, float y = 0.0f, float z = 0.0f, Vector3 offset = Vector3(0.0f)) {
  return PoseKey{t, Vector3(x, y, z), offset};
}

// A looping swing of arms and legs: `arm` and `leg` degrees, `armLift` raises both arms
// forward (zombies reach out), over `length` seconds.
AnimationState Gait(const std::string& name, float length, float arm, float leg, float armLift, float lean) {
  // Each arm swings against the leg on its side, and the last key equals the first so that the
  // loop closes without a jump. Zombie_Walk (length 1.4, arm 10, armLift 70) takes the left arm
  // through -80, -60, -80 at 0, 0.7 and 1.4 s, and the right arm through -60, -80, -60.
  const float half = length * 0.5f;
  AnimationState s{name, length, true, {}};
  s.tracks.push_back({"Body", Keys{K(0, lean), K(length, lean)}});
  s.tracks.push_back({"Body/ArmL", Keys{K(0, -armLift - arm), K(half, -armLift + arm), K(length, -armLift - arm)}});
  s.tracks.push_back({"Body/ArmR", Keys{K(0, -armLift + arm), K(half, -armLift - arm), K(length, -armLift + arm)}});
  s.tracks.push_back({"LegL", Keys{K(0, leg), K(half, -leg), K(length, leg)}});
  s.tracks.push_back({"LegR", Keys{K(0, -leg), K(half, leg), K(length, -leg)}});
  return s;
}

// A one-shot swing of both arms from `from` to `to` degrees and back.
AnimationState Swing(const std::string& name, float length, float from, float to, bool loop = false) {
  AnimationState s{name, length, loop, {}};
  // The far angle comes at 40% of the length, so the way out is quicker than the way back.
  // Attack_01 goes from -60 to -150 in 0.24 s and returns by 0.6 s. Ending on the first angle also
  // lets the state loop.
  s.tracks.push_back({"Body/ArmL", Keys{K(0, from), K(length * 0.4f, to), K(length, from)}});
  s.tracks.push_back({"Body/ArmR", Keys{K(0, from), K(length * 0.4f, to), K(length, from)}});
  return s;
}

// Falls over backwards (or forwards) and stays down.
AnimationState Fall(const std::string& name, float angle) {
  AnimationState s{name, 1.0f, false, {}};
  s.tracks.push_back({"Body", Keys{K(0, 0), K(0.8f, angle)}});
  s.tracks.push_back({"Hips", Keys{K(0, 0, 0, 0), K(0.8f, 0, 0, 0, Vector3(0, -0.7f, 0))}});
  // The legs are not below Body, so they need tracks of their own. They turn the other way by 80%
  // of the angle: a body at -85 has its legs at 68.
  s.tracks.push_back({"LegL", Keys{K(0, 0), K(0.8f, -angle * 0.8f)}});
  s.tracks.push_back({"LegR", Keys{K(0, 0), K(0.8f, -angle * 0.8f)}});
  return s;
}

// A resting pose that sways by 4 degrees, the arms in opposite directions. Zombie_Idle moves the
// left arm from -20 to -16 and the right from -25 to -29 by mid-loop, then back.
AnimationState Hold(const std::string& name, float armL, float armR, float length = 2.0f) {
  AnimationState s{name, length, true, {}};
  s.tracks.push_back({"Body/ArmL", Keys{K(0, armL), K(length * 0.5f, armL + 4.0f), K(length, armL)}});
  s.tracks.push_back({"Body/ArmR", Keys{K(0, armR), K(length * 0.5f, armR - 4.0f), K(length, armR)}});
  return s;
}

}  // namespace

std::shared_ptr<const AnimatorController> ZombieAnimations() {
  // A function-local static is built once, even if several threads ask first. The controller is
  // const because all callers get the same one.
  static const std::shared_ptr<const AnimatorController> controller = [] {
    auto c = std::make_shared<AnimatorController>();
    c->states.push_back(Hold("Zombie_Idle", -20.0f, -25.0f, 2.5f));
    c->states.push_back(Gait("Zombie_Walk", 1.4f, 10.0f, 18.0f, 70.0f, 10.0f));
    c->states.push_back(Gait("Walk", 1.0f, 25.0f, 25.0f, 0.0f, 5.0f));
    c->states.push_back(Gait("Zombie_Run", 0.6f, 15.0f, 35.0f, 80.0f, 20.0f));
    c->states.push_back(Gait("Walk2", 1.6f, 12.0f, 15.0f, 30.0f, 8.0f));
    c->states.push_back(Gait("Run", 0.7f, 30.0f, 35.0f, 10.0f, 15.0f));
    AnimationState jump{"Jump", 1.0f, false, {}};
    jump.tracks.push_back({"Body", Keys{K(0, 0), K(0.3f, 30), K(1.0f, 0)}});
    jump.tracks.push_back({"Hips", Keys{K(0, 0), K(0.5f, 0, 0, 0, Vector3(0, 0.6f, 0)), K(1.0f, 0)}});
    c->states.push_back(jump);
    c->states.push_back(Swing("Attack_01", 0.6f, -60.0f, -150.0f));
    c->states.push_back(Swing("Attack_02", 0.7f, -30.0f, -120.0f));
    c->states.push_back(Swing("Attack_03", 0.8f, -90.0f, -170.0f));
    AnimationState eat{"Zombie_Eating", 1.2f, true, {}};
    eat.tracks.push_back({"Body", Keys{K(0, 60), K(0.6f, 75), K(1.2f, 60)}});
    // Both keys hold the same shift, so the hips stay lowered through the whole loop.
    eat.tracks.push_back({"Hips", Keys{K(0, 0, 0, 0, Vector3(0, -0.5f, 0)), K(1.2f, 0, 0, 0, Vector3(0, -0.5f, 0))}});
    eat.tracks.push_back({"Body/ArmL", Keys{K(0, -80), K(0.3f, -40), K(1.2f, -80)}});
    eat.tracks.push_back({"Body/ArmR", Keys{K(0, -40), K(0.6f, -80), K(1.2f, -40)}});
    c->states.push_back(eat);
    c->states.push_back(Fall("Death_01", -85.0f));
    c->states.push_back(Fall("Death_02", 85.0f));
    // The Body joint and what hangs below it; Hips and legs are left out. The paths must match
    // those in the tracks.
    c->upperBodyJoints = {"Body", "Body/Head", "Body/ArmL", "Body/ArmR"};
    c->defaultState = "Zombie_Idle";
    return c;
  }();
  return controller;
}

std::shared_ptr<const AnimatorController> CharacterAnimations() {
  static const std::shared_ptr<const AnimatorController> controller = [] {
    auto c = std::make_shared<AnimatorController>();
    c->states.push_back(Hold("Idle", -5.0f, -5.0f));
    c->states.push_back(Gait("Walk 0", 0.8f, 30.0f, 30.0f, 0.0f, 3.0f));
    c->states.push_back(Hold("Idle_CheckWatch", -10.0f, -80.0f, 3.0f));
    c->states.push_back(Hold("Idle_WipeMouth", -5.0f, -140.0f, 2.5f));
    c->states.push_back(Hold("Idle_HandOnHips", 30.0f, 30.0f, 3.0f));
    c->states.push_back(Hold("Idle_CrossedArms", -60.0f, -60.0f, 3.0f));
    const std::pair<const char*, float> shoots[] = {
        {"Handgun_Shoot", 0.3f}, {"Shotgun_Shoot", 0.8f}, {"AK47_Auto_FullAuto_Shoot", 0.12f},
        {"M4_Auto_FullAuto_Shoot", 0.12f}, {"UZI_FullAuto_Shoot", 0.1f}, {"Rifle_Shoot_Reload", 1.0f},
        {"SniperRifle_Shoot_Reload", 1.2f}};
    // A kick of 10 degrees, from -85 to -95, that loops for as long as the state plays. At 0.12 s
    // a turn that is about eight kicks a second.
    for (const auto& [name, length] : shoots) c->states.push_back(Swing(name, length, -85.0f, -95.0f, true));
    for (const char* name : {"Handgun_Reload", "Shotgun_Reload", "AK47_Auto_Reload", "M4_Auto_Reload", "UZI_Reload",
                             "Rifle_Reload"}) {
      c->states.push_back(Swing(name, 1.5f, -60.0f, -20.0f));
    }
    c->states.push_back(Swing("Punch", 0.5f, -10.0f, -100.0f));
    c->states.push_back(Swing("GrenadeThrow", 0.8f, 0.0f, -170.0f));
    c->states.push_back(Fall("Death_01", -85.0f));
    c->states.push_back(Fall("Death_02", 85.0f));
    c->upperBodyJoints = {"Body", "Body/Head", "Body/ArmL", "Body/ArmR"};
    // Must name one of the states pushed above.
    c->defaultState = "Idle";
    return c;
  }();
  return controller;
}

}  // namespace gw::content
