#pragma once

#include <cstdint>
#include <memory>

#include "platform/anim/animation_state.h"

namespace gw {

class World;

// A small prefab set for engine tests, tools and benchmarks, under "Test/...":
//   Test/Zombie  tag "Enemy", capsule (r 0.4, h 1.8) on an upright dynamic body,
//                jointed box rig (Hips, Body, Body/Head, Body/ArmL, Body/ArmR) with an
//                animator ("Zombie_Idle", "Zombie_Walk", "Attack_01"), child "HPBarPoint"
//   Test/Player  tag "Player", capsule on a kinematic body, child "FirePoint"
//   Test/Bullet  tag "Bullet", sphere trigger (r 0.2) on a kinematic body
//   Test/Wall    a static 1x1x1 box with a grey mesh
//   Test/Trigger a static 2x2x2 trigger box (tag "Exit")
// Registering again is harmless.
void RegisterTestPrefabs();

// The zombie rig's animation states.
std::shared_ptr<const AnimatorController> TestZombieAnimations();

// A seeded scene for determinism checks and the benchmark: a ground plane, `boxes`
// static boxes scattered over 100 x 100 units, and `chasers` Test/Zombie objects that
// each frame turn toward and walk at a moving target (tag "Player"). Every random draw
// comes from `seed`, so the same seed gives the same scene and the same run.
void BuildChaseScene(World& world, std::uint32_t seed, int chasers, int boxes);

struct ChaseSceneOptions {
  std::uint32_t seed = 1;
  int chasers = 100;
  int boxes = 300;
  // true: a ground box and gravity, the chasers stand on it. false: no ground; the
  // chasers keep their height (gravity off, vertical position frozen) and only meet
  // the boxes and each other.
  bool grounded = true;
  // As the game runs its zombies: once a second each chaser farther than 25 units from
  // its target switches its collider off (and back on when it comes nearer).
  bool sleepRule = false;
};
void BuildChaseScene(World& world, const ChaseSceneOptions& options);

}  // namespace gw
