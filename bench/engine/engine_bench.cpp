// Headless frame rate of the engine core: 100 dynamic capsules chasing a moving target
// among 300 static boxes, one core. Run by hand:
//   build/bench/engine/engine_bench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include "platform/core/world.h"
#include "platform/log.h"
#include "platform/scene/test_prefabs.h"

namespace {

void BM_ChaseSceneFrame(benchmark::State& state) {
  gw::World world;
  gw::BuildChaseScene(world, 42, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  // Settle: the first frames start every behaviour and let bodies land.
  for (int i = 0; i < 120; ++i) world.Step(1.0f / 60.0f);
  for (auto _ : state) world.Step(1.0f / 60.0f);
  state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ChaseSceneFrame)->Args({100, 300})->Args({30, 60})->Unit(benchmark::kMicrosecond);

void BM_EmptyFrameWith400Behaviours(benchmark::State& state) {
  gw::World world;
  gw::BuildChaseScene(world, 42, 0, 400);
  for (auto _ : state) world.Step(1.0f / 60.0f);
  state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EmptyFrameWith400Behaviours)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
