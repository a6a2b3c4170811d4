// Frames per second of an infinity game with 90 zombies chasing the character, and the
// process's peak memory. Headless, one thread.
//   build/bench/game/game_bench [--benchmark_min_time=5s]

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <memory>

#include "data/constants.h"
#include "data/data_manager.h"
#include "game/game_control.h"
#include "game_test_content.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/math/euler.h"
#include "platform/random/random.h"
#include "platform/ui/ui_system.h"

namespace {

constexpr int kZombies = 90;

double PeakMemoryMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux reports KiB
}

// range(0): 1 zombies on dynamic rigid bodies over a ground (as shipped); 0 bare static
// capsules; 2 no bodies at all (the game's own rules without the physics engine).
void BM_InfinityGame90Zombies(benchmark::State& state) {
  using namespace gw;
  game_test::RegisterContent();
  const bool dynamic = state.range(0) == 1;
  game_test::SetZombieBodies(state.range(0) != 2);
  game_test::SetZombieRigidBodies(dynamic);
  Random::Seed(1);
  Input::Reset();
  DataManager& dm = DataManager::Instance();
  dm.SetAccount(Account{});
  dm.m_nGameMode = GameMode::UNLIMIT;
  dm.m_bNight = false;

  auto world = std::make_unique<World>();
  ui::Install(*world);
  world->LoadSceneNow("GameTest");
  world->Step(1.0f / 60.0f);
  auto* gc = static_cast<GameControl*>(world->sceneController());
  // Exactly the 90 zombies below: no gate is ever reached, no idle zombie comes.
  gc->m_nAutoSpawnUnlimitZombie = 1000000;
  gc->m_fZombieSpawnCount = -1e9f;
  const Vector3 centre = gc->PlayerTransform()->position();
  if (dynamic) game_test::AddWall(*world, centre + Vector3(0.0f, -0.5f, 0.0f), Vector3(400.0f, 1.0f, 400.0f));
  for (int i = 0; i < kZombies; ++i) {
    const float a = static_cast<float>(i) * 6.2831853f / kZombies;
    const float r = 12.0f + static_cast<float>(i % 5) * 3.0f;
    world->Instantiate("Monster/SimpleZombies_01_Blue", centre + Vector3(std::sin(a) * r, 0.0f, std::cos(a) * r),
                       IdentityRotation());
  }
  world->Step(1.0f / 60.0f);

  // The character runs in a wide circle, so the crowd keeps chasing rather than piling up.
  std::int64_t frames = 0;
  for (auto _ : state) {
    const float a = static_cast<float>(frames) * 0.01f;
    Input::SetStick("Joystick0", std::cos(a), std::sin(a), TouchPhase::Moved);
    world->Step(1.0f / 60.0f);
    ++frames;
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["zombies"] = static_cast<double>(world->FindGameObjectsWithTag("Enemy").size());
  state.counters["peak_MiB"] = PeakMemoryMiB();
  world.reset();
}
BENCHMARK(BM_InfinityGame90Zombies)->Arg(1)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  gw::log::SetLevel(spdlog::level::err);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
