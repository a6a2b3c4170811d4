// A fixed number of chase frames for profilers (callgrind instruction counts are steady
// on a loaded machine where wall-clock figures are not). Run by hand:
//   valgrind --tool=callgrind --collect-atstart=no
//     --toggle-collect='*RunProfiledFrames*' build/bench/engine/engine_profile flat 300
// Variants: flat, grounded, sleep (grounded, far chasers' colliders off once a second).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <btBulletDynamicsCommon.h>

#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "test_prefabs.h"

namespace {

__attribute__((noinline)) void RunProfiledFrames(gw::World& world, int frames) {
  for (int i = 0; i < frames; ++i) world.Step(1.0f / 60.0f);
}

}  // namespace

int main(int argc, char** argv) {
  const char* variant = argc > 1 ? argv[1] : "flat";
  const int frames = argc > 2 ? std::atoi(argv[2]) : 300;
  const bool sleep = std::strcmp(variant, "sleep") == 0;
  const bool grounded = sleep || std::strcmp(variant, "grounded") == 0;
  if (!grounded && std::strcmp(variant, "flat") != 0) {
    std::fprintf(stderr, "usage: engine_profile flat|grounded|sleep [frames]\n");
    return 2;
  }
  gw::World world;
  gw::ChaseSceneOptions options;
  options.seed = 42;
  options.grounded = grounded;
  options.sleepRule = sleep;
  gw::BuildChaseScene(world, options);
  for (int i = 0; i < 120; ++i) world.Step(1.0f / 60.0f);
  RunProfiledFrames(world, frames);
  // What the last step handed the narrow phase and the solver.
  btDiscreteDynamicsWorld& bullet = world.physics().bulletWorld();
  btDispatcher* dispatcher = bullet.getDispatcher();
  int withPoints = 0;
  int points = 0;
  for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
    const int n = dispatcher->getManifoldByIndexInternal(i)->getNumContacts();
    points += n;
    if (n > 0) ++withPoints;
  }
  std::printf("%s: %d frames; at the end %d broadphase pairs, %d manifolds, %d with %d points, %zu touching\n",
              variant, frames, bullet.getPairCache()->getNumOverlappingPairs(), dispatcher->getNumManifolds(),
              withPoints, points, world.physics().touchingPairCount());
  return 0;
}
