// Frames per second of an infinity game on the shipped Infinity map with 90 zombies
// chasing the character, and the process's peak memory. Headless, one thread.
//   taskset -c 2 build/bench/game/game_bench [--benchmark_min_time=5]
// Arg 0: as shipped. Arg 1: the same with the zombies' colliders switched off, which
// leaves the game's own rules without the physics engine's contacts.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <string>

#include "game/game_control.h"
#include "infinity_game.h"

namespace {

double PeakMemoryMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux reports KiB
}

void BM_InfinityGame90Zombies(benchmark::State& state) {
  gw::bench::InfinityGame game;
  std::string error;
  if (!gw::bench::StartInfinityGame(game, state.range(0) == 0, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) gw::bench::StepInfinityGame(game);
  state.counters["fps"] = benchmark::Counter(static_cast<double>(game.frames), benchmark::Counter::kIsRate);
  state.counters["zombies"] = static_cast<double>(game.world->FindGameObjectsWithTag("Enemy").size());
  state.counters["alive"] = game.control->m_bPlayerDead ? 0.0 : 1.0;
  state.counters["peak_MiB"] = PeakMemoryMiB();
  game.world.reset();
}
BENCHMARK(BM_InfinityGame90Zombies)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  gw::bench::RegisterGameContent();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
