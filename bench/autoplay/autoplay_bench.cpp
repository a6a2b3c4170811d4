// Frames per second of an infinity game played by the bot through the driver, with 90
// zombies on the shipped Infinity map, headless, one thread:
//   taskset -c 2 build/bench/autoplay/autoplay_bench [--benchmark_min_time=5s]
// The argument is how many frames pass between two of the bot's looks. "bot_share" is
// the part of the wall time spent outside the game's frames: the bot's looks, decisions
// and the driver commands they take.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "account/account.h"
#include "actors/player_control.h"
#include "actors/zombie_manager.h"
#include "bot/autoplay.h"
#include "bot/bot_io.h"
#include "bot/bot_lobby.h"
#include "bot/bot_pilot.h"
#include "content/prefabs.h"
#include "data/data_manager.h"
#include "game/game_control.h"
#include "platform/core/world.h"
#include "platform/driver/driver_session.h"
#include "platform/log.h"
#include "session/game_session.h"

namespace {

constexpr int kZombies = 90;

void BM_AutoplayInfinity90Zombies(benchmark::State& state) {
  using namespace gw;
  DriverOptions options;
  options.strClock = "2026-12-24T08:00:00";
  DriverSession session(options);
  bot::BotIo io(session);
  bot::GameRequest request;
  request.eMode = bot::PlayMode::Infinity;
  request.nDecideFrames = static_cast<int>(state.range(0));
  io.Send({{"cmd", "scene"}, {"name", "Lobby"}});
  const std::string refused = bot::LaunchGame(io, request);
  if (!refused.empty()) {
    state.SkipWithError(refused.c_str());
    return;
  }
  World& world = session.world();
  auto* gc = dynamic_cast<GameControl*>(world.sceneController());
  if (gc == nullptr || gc->Player() == nullptr) {
    state.SkipWithError("no game controller or character");
    return;
  }
  // The gate held at 90: the map's zombies replaced by 90 of the benchmark's own,
  // topped up as the bot kills them, and a character that outlives the run, so the
  // crowd and the shooting go on.
  for (const auto& z : world.FindGameObjectsWithTag("Enemy")) world.Destroy(z);
  io.Step(1);
  gc->Player()->m_fMaxHP = gc->Player()->m_fHP = 1e12f;
  gc->m_Spawner.m_nAutoSpawnUnlimitZombie = 1000000;
  gc->m_Spawner.m_fZombieSpawnCount = -1e9f;
  const auto keys = content::OrdinaryZombieKeys();
  int spawned = 0;
  auto topUp = [&] {
    std::vector<GameObjectRef> fresh;
    const Vector3 centre = gc->PlayerTransform()->position();
    for (int n = static_cast<int>(world.FindGameObjectsWithTag("Enemy").size()); n < kZombies; ++n, ++spawned) {
      const float a = static_cast<float>(spawned) * 2.3999632f;  // golden angle: spread round
      const float r = 12.0f + static_cast<float>(spawned % 5) * 2.5f;
      fresh.push_back(world.Instantiate(keys[static_cast<std::size_t>(spawned) % keys.size()],
                                        centre + Vector3(std::sin(a) * r, 0.0f, std::cos(a) * r), IdentityRotation()));
    }
    // An infinity zombie's strength comes from the spawner; these get a few clips' worth.
    for (GameObjectRef& z : fresh) {
      if (auto* zm = z ? z->GetComponent<ZombieManager>() : nullptr) zm->m_fMaxHP = zm->m_fHP = 300.0f;
    }
  };
  topUp();
  io.Step(1);

  bot::Pilot pilot(io, request, request.nDecideFrames);
  pilot.Begin();
  bot::Pilot::End end = bot::Pilot::End::Timeout;
  std::int64_t frames = 0;
  double spawnSeconds = 0.0;
  const double stepBefore = io.StepSeconds();
  const auto wallBefore = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (!pilot.Tick(1e9f, end)) {
      state.SkipWithError("the game ended");
      break;
    }
    frames += request.nDecideFrames;
    if (frames % 120 == 0) {
      // The top-up stands in for the game's spawner: counted with the game's frames.
      const auto before = std::chrono::steady_clock::now();
      topUp();
      spawnSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
    }
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
  const double inFrames = io.StepSeconds() - stepBefore + spawnSeconds;
  state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["bot_share"] = wall > 0.0 ? 1.0 - inFrames / wall : 0.0;
  state.counters["shots"] = session.game().Data().m_nFireCount;
  state.counters["kills"] = session.game().Data().m_nKillZombie;
  state.counters["zombies"] = static_cast<double>(world.FindGameObjectsWithTag("Enemy").size());
}
BENCHMARK(BM_AutoplayInfinity90Zombies)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  gw::log::SetLevel(spdlog::level::err);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
