// Frames per second of an infinity game on the shipped Infinity map with 90 zombies
// chasing the character, and the process's peak memory. Headless, one thread.
//   taskset -c 2 build/bench/game/game_bench [--benchmark_min_time=5s]
// Arg 0: as shipped. Arg 1: the same with the zombies' colliders switched off, which
// leaves the game's own rules without the physics engine's contacts.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <memory>
#include <string>

#include "actors/player_control.h"
#include "content/prefabs.h"
#include "data/constants.h"
#include "data/data_manager.h"
#include "game/game_control.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/random/random.h"
#include "platform/ui/ui_library.h"
#include "platform/ui/ui_system.h"

namespace {

constexpr int kZombies = 90;

double PeakMemoryMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux reports KiB
}

void BM_InfinityGame90Zombies(benchmark::State& state) {
  using namespace gw;
  const bool withColliders = state.range(0) == 0;
  Random::Seed(1);
  Input::Reset();
  DataManager& dm = DataManager::Instance();
  dm.SetAccount(Account{});
  dm.m_nGameMode = GameMode::UNLIMIT;
  dm.m_bNight = false;
  dm.m_nDay = 1;

  auto world = std::make_unique<World>();
  ui::Install(*world);
  std::string error;
  if (!world->LoadSceneNow("Infinity", &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  world->Step(1.0f / 60.0f);
  auto* gc = dynamic_cast<GameControl*>(world->sceneController());
  if (gc == nullptr || gc->PlayerTransform() == nullptr) {
    state.SkipWithError("the Infinity scene has no game controller or character");
    return;
  }
  // Exactly 90 zombies: the map's own are cleared, the gate is never reached and no idle
  // zombie comes.
  for (const auto& z : world->FindGameObjectsWithTag("Enemy")) world->Destroy(z);
  world->Step(1.0f / 60.0f);
  // The character must outlive the run, or the game would end and stop its rules.
  gc->Player()->m_fMaxHP = gc->Player()->m_fHP = 1e12f;
  gc->m_nAutoSpawnUnlimitZombie = 1000000;
  gc->m_fZombieSpawnCount = -1e9f;
  const Vector3 centre = gc->PlayerTransform()->position();
  const auto keys = content::OrdinaryZombieKeys();
  for (int i = 0; i < kZombies; ++i) {
    const float a = static_cast<float>(i) * 6.2831853f / kZombies;
    const float r = 10.0f + static_cast<float>(i % 5) * 2.5f;
    GameObjectRef z = world->Instantiate(keys[static_cast<std::size_t>(i) % keys.size()],
                                         centre + Vector3(std::sin(a) * r, 0.0f, std::cos(a) * r), IdentityRotation());
    if (z && !withColliders) {
      for (Collider* c : z->GetComponents<Collider>()) c->SetEnabled(false);
    }
  }
  world->Step(1.0f / 60.0f);

  // The character runs in a wide circle, so the crowd keeps chasing.
  std::int64_t frames = 0;
  for (auto _ : state) {
    const float a = static_cast<float>(frames) * 0.01f;
    Input::SetStick("Joystick0", std::cos(a), std::sin(a), TouchPhase::Moved);
    world->Step(1.0f / 60.0f);
    ++frames;
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["zombies"] = static_cast<double>(world->FindGameObjectsWithTag("Enemy").size());
  state.counters["alive"] = gc->m_bPlayerDead ? 0.0 : 1.0;
  state.counters["peak_MiB"] = PeakMemoryMiB();
  world.reset();
}
BENCHMARK(BM_InfinityGame90Zombies)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  gw::log::SetLevel(spdlog::level::err);
  gw::content::RegisterContentPrefabs();
  gw::RegisterGameControl();
  gw::UiLibrary::Instance().LoadDirectory(std::string(GW_ASSETS_DIR) + "/ui");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
