// A fixed number of frames of the benchmark's game for profilers (callgrind counts
// instructions steadily where wall-clock figures on a shared machine do not). Run by hand:
//   valgrind --tool=callgrind --collect-atstart=no
//     --toggle-collect='*RunProfiledFrames*' build/bench/game/game_profile 600
// A second argument "nocolliders" switches the zombies' colliders off.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "infinity_game.h"

namespace {

__attribute__((noinline)) void RunProfiledFrames(gw::bench::InfinityGame& game, int frames) {
  for (int i = 0; i < frames; ++i) gw::bench::StepInfinityGame(game);
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 600;
  const bool colliders = !(argc > 2 && std::strcmp(argv[2], "nocolliders") == 0);
  gw::bench::RegisterGameContent();
  gw::bench::InfinityGame game;
  std::string error;
  if (!gw::bench::StartInfinityGame(game, colliders, &error)) {
    std::fprintf(stderr, "game_profile: %s\n", error.c_str());
    return 1;
  }
  for (int i = 0; i < 120; ++i) gw::bench::StepInfinityGame(game);  // every Start has run
  RunProfiledFrames(game, frames);
  std::printf("%d frames with %s zombie colliders\n", frames, colliders ? "" : "no");
  return 0;
}
