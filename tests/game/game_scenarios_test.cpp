// Driver scenarios: every tests/fixtures/game/*.jsonl runs through an automation session
// (the same protocol and script checker as gravewick-sim --script) with the test scenes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game_test_content.h"
#include "platform/driver/driver_script.h"
#include "platform/driver/driver_session.h"

namespace gw {
namespace {

std::vector<std::filesystem::path> Scenarios() {
  std::vector<std::filesystem::path> out;
  for (const auto& e : std::filesystem::directory_iterator(GW_GAME_SCENARIOS)) {
    if (e.path().extension() == ".jsonl") out.push_back(e.path());
  }
  // Directory iteration has no set order; sorting keeps the test order stable.
  std::sort(out.begin(), out.end());
  return out;
}

class GameScenario : public ::testing::TestWithParam<std::filesystem::path> {};

TEST_P(GameScenario, RunsAsScripted) {
  game_test::RegisterContent();
  DriverOptions options;
  // A fixed seed and clock give every run the same starting conditions.
  options.nSeed = 1;
  options.strServer = "none";
  options.strClock = "2026-12-24T08:00:00";
  DriverSession session(options);
  std::ifstream in(GetParam());
  ASSERT_TRUE(in) << GetParam();
  std::ostringstream out;
  std::ostringstream errors;
  const int failures = RunDriverScript(session, in, GetParam().filename().string(), out, errors);
  EXPECT_EQ(failures, 0) << errors.str() << "\nreplies:\n" << out.str();
}

INSTANTIATE_TEST_SUITE_P(Game, GameScenario, ::testing::ValuesIn(Scenarios()),
                         [](const ::testing::TestParamInfo<std::filesystem::path>& info) {
                           std::string name = info.param.stem().string();
                           for (char& c : name) {
                             // Test names cannot hold dashes or dots, so a-b becomes a_b. File
                             // names that differ only in such characters would collide.
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace gw
