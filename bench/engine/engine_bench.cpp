// Headless frame rate of the engine core: 100 dynamic capsules chasing a moving target
// among 300 static boxes, one core. Run by hand:
//   build/bench/engine/engine_bench
// "Flat": the chasers keep their height (no gravity, vertical position frozen) and meet
// only the boxes and each other. "Grounded": they also stand on a ground box under
// gravity, one extra resting contact per capsule every step.
#include <benchmark/benchmark.h>

#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "test_prefabs.h"

namespace {

void ChaseFrames(benchmark::State& state, bool grounded) {
  gw::World world;
  gw::ChaseSceneOptions options;
  options.seed = 42;
  options.chasers = static_cast<int>(state.range(0));
  options.boxes = static_cast<int>(state.range(1));
  options.grounded = grounded;
  gw::BuildChaseScene(world, options);
  // Settle: the first frames start every behaviour and let bodies land.
  for (int i = 0; i < 120; ++i) world.Step(1.0f / 60.0f);
  for (auto _ : state) world.Step(1.0f / 60.0f);
  state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ChaseFlat(benchmark::State& state) { ChaseFrames(state, false); }
void BM_ChaseGrounded(benchmark::State& state) { ChaseFrames(state, true); }
BENCHMARK(BM_ChaseFlat)->Args({100, 300})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChaseGrounded)->Args({100, 300})->Unit(benchmark::kMicrosecond);

void BM_ChaseGroundedWithSleepRule(benchmark::State& state) {
  gw::World world;
  gw::ChaseSceneOptions options;
  options.seed = 42;
  options.grounded = true;
  options.sleepRule = true;
  gw::BuildChaseScene(world, options);
  for (int i = 0; i < 120; ++i) world.Step(1.0f / 60.0f);
  for (auto _ : state) world.Step(1.0f / 60.0f);
  state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ChaseGroundedWithSleepRule)->Unit(benchmark::kMicrosecond);

// The frame loop alone: 400 objects, no physics contacts, no behaviours to speak of.
void BM_FrameLoop400StaticObjects(benchmark::State& state) {
  gw::World world;
  gw::ChaseSceneOptions options;
  options.chasers = 0;
  options.boxes = 400;
  gw::BuildChaseScene(world, options);
  for (auto _ : state) world.Step(1.0f / 60.0f);
  state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameLoop400StaticObjects)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
