// Plays a driver script with the game's sound going through OpenAL, so what a
// player would hear can be recorded and measured. With ALSOFT_DRIVERS=wave and
// an ALSOFT_CONF naming the output file, OpenAL Soft writes the mix to a WAV in
// real time; the game is stepped at the same pace.
//
//   gw_audio_record SCRIPT.jsonl [--seed N]
//
// SCRIPT lines are driver commands, plain or as {"send": ...}; "//" lines are notes.

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/core/world.h"
#include "platform/driver/driver_session.h"
#include "render/audio/openal_backend.h"
#include "render/audio/openal_device.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: gw_audio_record SCRIPT.jsonl [--seed N]\n");
    return 2;
  }
  gw::DriverOptions options;
  options.strClock = "2026-12-24T08:00:00";
  for (int i = 2; i + 1 < argc; i += 2) {
    if (std::string(argv[i]) == "--seed") options.nSeed = std::stoull(argv[i + 1]);
  }
  std::ifstream script(argv[1]);
  if (!script) {
    std::fprintf(stderr, "gw_audio_record: cannot read %s\n", argv[1]);
    return 2;
  }
  gw::render::OpenAlDevice device;  // outlives the session and its sources
  if (!device.Open()) {
    std::fprintf(stderr, "gw_audio_record: %s\n", device.LastError().c_str());
    return 1;
  }
  gw::DriverSession session(options);
  session.world().SetAudioBackend(std::make_unique<gw::render::OpenAlAudioBackend>(device));

  auto next = std::chrono::steady_clock::now();
  std::string line;
  int number = 0;
  while (std::getline(script, line)) {
    ++number;
    if (line.empty() || line.rfind("//", 0) == 0) continue;
    nlohmann::json cmd = nlohmann::json::parse(line, nullptr, false);
    if (cmd.is_discarded()) {
      std::fprintf(stderr, "gw_audio_record: %s:%d is not JSON\n", argv[1], number);
      return 2;
    }
    if (cmd.contains("send")) cmd = cmd["send"];
    if (cmd.value("cmd", "") == "step") {
      // Frame by frame at the game's own pace, so the real-time mix hears it as played.
      const int frames = cmd.value("frames", 1);
      const double dt = cmd.value("dt", 1.0 / 60.0);
      for (int f = 0; f < frames; ++f) {
        session.Handle({{"cmd", "step"}});
        next += std::chrono::microseconds(static_cast<long long>(dt * 1e6));
        std::this_thread::sleep_until(next);
      }
      continue;
    }
    const nlohmann::json reply = session.Handle(cmd);
    if (!reply.value("ok", false)) std::fprintf(stderr, "%s:%d: %s\n", argv[1], number, reply.dump().c_str());
    next = std::chrono::steady_clock::now();
  }
  return 0;
}
