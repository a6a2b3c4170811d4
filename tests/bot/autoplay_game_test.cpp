// Whole games played by the bot on the shipped maps, from the first screen to the lobby.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "account/account.h"
#include "bot/autoplay.h"
#include "bot/bot_io.h"
#include "bot/bot_lobby.h"
#include "data/data_manager.h"
#include "platform/driver/driver_session.h"
#include "session/game_session.h"

namespace gw::bot {
namespace {

class BotGame : public ::testing::Test {
 protected:
  // A fresh session on a new account; frames of 1/30 s keep the games quick.
  void Open(std::uint64_t seed) {
    // A new session comes with a new account.
    session.reset();
    DriverOptions o;
    o.nSeed = seed;
    o.fDt = 1.0f / 30.0f;
    o.strClock = "2026-12-24T08:00:00";
    session = std::make_unique<DriverSession>(o);
    io = std::make_unique<BotIo>(*session);
    ASSERT_TRUE(EnterLobbyFromStart(*io));
  }
  GameOutcome Play(const GameRequest& request, bool unlock) {
    if (unlock) UnlockProgress(*io, request);
    return PlayGame(*session, request);
  }
  void TearDown() override {
    io.reset();
    session.reset();
  }
  std::unique_ptr<DriverSession> session;
  std::unique_ptr<BotIo> io;
};

TEST_F(BotGame, ClearsDayOneWithAStarAndTheLobbyRecordsIt) {
  int cleared = 0;
  for (std::uint64_t seed : {1u, 2u, 3u}) {
    Open(seed);
    GameRequest request;
    const GameOutcome out = Play(request, false);
    SCOPED_TRACE("seed " + std::to_string(seed) + ": " + out.ToJson().dump());
    EXPECT_GT(out.fTime, 5.0f);
    if (out.strOutcome == "cleared" && out.nStars >= 1) {
      ++cleared;
      // The popup's button was pressed: progress and pay are in the account, and the
      // lobby is back.
      EXPECT_EQ(io->GetInt("Account.m_nDay"), 1);
      EXPECT_TRUE(io->Has("LobbyScene.m_nStage"));
      // It played with normal controls and left the player's easy ones as they were.
      EXPECT_EQ(io->GetInt("Account.m_nController"), 0);
    }
  }
  EXPECT_GE(cleared, 2);
}

TEST_F(BotGame, SurvivesTwoMinutesOfInfinity) {
  int survived = 0;
  for (std::uint64_t seed : {1u, 2u, 3u}) {
    Open(seed);
    GameRequest request;
    request.eMode = PlayMode::Infinity;
    request.fMaxSeconds = 125.0f;
    const GameOutcome out = Play(request, false);
    SCOPED_TRACE("seed " + std::to_string(seed) + ": " + out.ToJson().dump());
    if (out.strOutcome == "timeout" && out.fTime >= 120.0f) ++survived;
    EXPECT_GT(out.nKills, 0);
    // Given up on time, the game was left through the pause menu.
    EXPECT_TRUE(io->Has("LobbyScene.m_nStage"));
  }
  EXPECT_GE(survived, 2);
}

TEST_F(BotGame, AGameTheLobbyWillNotStartIsRefusedWithItsReason) {
  struct Case {
    const char* name;
    int day;
    int stamina;  // -1: as the new account has it
    const char* detail;
  };
  const Case cases[] = {
      {"a day not yet open", 3, -1, "day 3 is locked"},
      {"a stage not yet open", 7, -1, "stage 2 is locked"},
      {"no stamina", 1, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(1);
    if (c.stamina >= 0) {
      // The stamina clock must start now, or the hours since year one refill it at once.
      const nlohmann::json now = {{"iso", "2026-12-24T08:00:00"}, {"kind", 2}};
      io->Send({{"cmd", "set"}, {"path", "Account.m_nStamina"}, {"value", c.stamina}});
      io->Send({{"cmd", "set"}, {"path", "Account.m_tStaminaUsedTime"}, {"value", now}});
      io->Send({{"cmd", "set"}, {"path", "LobbyScene.m_tStaminaUsedTime"}, {"value", now}});
    }
    GameRequest request;
    request.nDay = c.day;
    const GameOutcome out = Play(request, false);
    EXPECT_EQ(out.strOutcome, "refused");
    EXPECT_FALSE(out.strDetail.empty());
    if (*c.detail != '\0') {
      EXPECT_EQ(out.strDetail, c.detail);
    }
    EXPECT_TRUE(io->Has("LobbyScene.m_nStage"));
  }
}

TEST_F(BotGame, SurvivesTheFirstNightOnceItsDayIsCleared) {
  Open(2);
  GameRequest request;
  request.bNight = true;
  const GameOutcome out = Play(request, true);
  SCOPED_TRACE(out.ToJson().dump());
  EXPECT_EQ(out.strOutcome, "cleared");
  EXPECT_GE(out.nStars, 1);
  EXPECT_NEAR(out.fTime, 300.0f, 1.0f);  // a night ends on its clock
  EXPECT_EQ(io->GetInt("Account.m_nNight"), 1);
}

TEST_F(BotGame, OpeningADayNeverLowersTheAccountsProgress) {
  // An account further on replays an earlier night; the set-up leaves its progress be.
  Open(1);
  io->Send({{"cmd", "set"}, {"path", "Account.m_nDay"}, {"value", 10}});
  io->Send({{"cmd", "set"}, {"path", "Account.m_nNight"}, {"value", 7}});
  GameRequest request;
  request.nDay = 3;
  request.bNight = true;
  request.fMaxSeconds = 5.0f;
  const GameOutcome out = Play(request, true);
  SCOPED_TRACE(out.ToJson().dump());
  EXPECT_EQ(out.strOutcome, "timeout");
  EXPECT_EQ(io->GetInt("DataManager.m_nDay"), 3);
  EXPECT_EQ(io->GetInt("Account.m_nDay"), 10);
  EXPECT_EQ(io->GetInt("Account.m_nNight"), 7);
}

TEST_F(BotGame, TheLastDayEndsAtTheAirportAndComesBackToTheLobby) {
  Open(1);
  GameRequest request;
  request.nDay = 25;
  const GameOutcome out = Play(request, true);
  SCOPED_TRACE(out.ToJson().dump());
  EXPECT_EQ(out.strOutcome, "ending");
  EXPECT_TRUE(io->Has("LobbyScene.m_nStage"));
  EXPECT_EQ(io->GetInt("Account.m_nDay"), 25);
}

}  // namespace
}  // namespace gw::bot
