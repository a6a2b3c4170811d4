// The whole road of a first start, played through a driver session as a player would
// (buttons and time only): company logo, title with its login, lobby, world map, Day 1
// by day until the character falls, the result popup, its interstitial and the lobby
// again. Once against a real gravewick-server on a fresh SQLite file, whose rows are
// then read back, and once with nothing listening at the server's address.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "account/save_data.h"
#include "data/constants.h"
#include "data/data_manager.h"
#include "platform/core/world.h"
#include "platform/driver/driver_session.h"
#include "platform/files/data_paths.h"
#include "platform/log.h"
#include "server/player_key.h"
#include "test_server_process.h"
#include "session/game_session.h"

namespace gw {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// One row of the server's reports table.
struct Report {
  int kind;
  long long type;
  long long value;
  std::string detail;
  std::string player;
};

std::vector<Report> ReadReports(const fs::path& db) {
  std::vector<Report> out;
  sqlite3* h = nullptr;
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << "cannot open " << db << ": " << (h ? sqlite3_errmsg(h) : "?");
    sqlite3_close(h);
    return out;
  }
  sqlite3_stmt* st = nullptr;
  const char* sql =
      "SELECT r.kind, r.type, r.value, COALESCE(r.detail, ''), p.player_key FROM reports r "
      "JOIN players p ON p.player_id = r.player_id ORDER BY r.report_id";
  if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << sqlite3_errmsg(h);
  } else {
    while (sqlite3_step(st) == SQLITE_ROW) {
      out.push_back({sqlite3_column_int(st, 0), sqlite3_column_int64(st, 1), sqlite3_column_int64(st, 2),
                     reinterpret_cast<const char*>(sqlite3_column_text(st, 3)),
                     reinterpret_cast<const char*>(sqlite3_column_text(st, 4))});
    }
  }
  sqlite3_finalize(st);
  sqlite3_close(h);
  return out;
}

// The server's report kinds, as its store numbers them.
constexpr int kLogin = 0, kMoney = 1, kStage = 2, kAds = 6, kInterAds = 7;

// What the game got to in one run of the flow.
struct FlowRun {
  std::string strDeviceId;
  int nStaminaBefore = 0;
  int nStaminaAfterStart = 0;
  int nGoldBefore = 0;
  int nGameGold = 0;
  int nGameFreeCash = 0;
  int nGameExp = 0;
  int nExpBefore = 0;
  bool bDied = false;
  int nStars = -1;
  int nFramesToLobbyAfterPopup = 0;
};

class StartUpFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    m_Dir = fs::temp_directory_path() / ("gw-flow-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
    fs::remove_all(m_Dir);
    fs::create_directories(m_Dir / "data");
    SaveData::SetPathInputs(files::PathInputs::FromEnvironment((m_Dir / "data").string()));
  }
  void TearDown() override {
    m_pSession.reset();
    std::error_code ec;
    fs::remove_all(m_Dir, ec);
  }

  void Open(const std::string& strServer) {
    DriverOptions options;
    options.nSeed = 3;
    options.strClock = "2026-12-24T08:00:00";
    options.strAds = "fill";
    options.strServer = strServer;
    options.strDataDir = (m_Dir / "data").string();
    m_pSession = std::make_unique<DriverSession>(options);
  }

  Json Cmd(const Json& c) { return m_pSession->Handle(c); }
  Json Get(const std::string& path) {
    const Json r = Cmd({{"cmd", "get"}, {"path", path}});
    EXPECT_TRUE(r.value("ok", false)) << path << ": " << r.dump();
    return r.value("value", Json());
  }
  bool Press(const std::string& button) {
    const Json r = Cmd({{"cmd", "press"}, {"button", button}});
    EXPECT_TRUE(r.value("ok", false)) << button << ": " << r.dump();
    return r.value("ok", false);
  }
  std::string Scene() { return m_pSession->world().sceneName(); }
  // Steps one frame at a time until the condition holds; the frames it took, or -1.
  // With bRealTime each frame also lets a little wall time pass (for real replies).
  int StepUntil(const std::function<bool()>& done, int maxFrames, bool bRealTime = false) {
    for (int i = 1; i <= maxFrames; ++i) {
      Cmd({{"cmd", "step"}});
      if (bRealTime) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      if (done()) return i;
    }
    return -1;
  }
  bool InScene(const std::string& name) { return Scene() == name; }

  // The flow itself, from the first screen back to the lobby after one game.
  FlowRun PlayFlow(const std::function<bool()>& loginAnswered) {
    FlowRun run;
    // Company logo: two logos, a fade, then the title by itself.
    const Json logo = Cmd({{"cmd", "scene"}, {"name", "CompanyLogo"}});
    EXPECT_TRUE(logo.value("ok", false)) << logo.dump();
    EXPECT_GT(StepUntil([this] { return InScene("Title"); }, 60 * 15), 0) << "the logo never handed over";

    // Title: the account is in play and saved before the login goes out.
    Cmd({{"cmd", "step"}});
    EXPECT_TRUE(Get("TitleScene.m_bSaved").get<bool>());
    run.strDeviceId = Get("TitleScene.m_strDeviceId").get<std::string>();
    EXPECT_FALSE(run.strDeviceId.empty());
    EXPECT_TRUE(fs::exists(m_Dir / "data" / SAVE::FILE));
    if (loginAnswered) {
      EXPECT_GT(StepUntil(loginAnswered, 5000, true), 0) << "no login reply reached the title";
    }
    EXPECT_EQ(Scene(), "Title");  // a current client stays on the title
    // Touch is taken only after three seconds.
    EXPECT_TRUE(Press("ib_Start"));
    EXPECT_FALSE(Get("TitleScene.m_bFadeOut").get<bool>());
    EXPECT_GT(StepUntil([this] { return Get("TitleScene.m_bTouch").get<bool>(); }, 60 * 4), 0);
    EXPECT_TRUE(Press("ib_Start"));
    EXPECT_GT(StepUntil([this] { return InScene("Lobby"); }, 90), 0) << "the title never faded into the lobby";

    // Lobby, world map, stage 1, Day 1, after a moment on the lobby (its adverts load).
    Cmd({{"cmd", "step"}, {"frames", 30}});
    run.nStaminaBefore = Get("Account.m_nStamina").get<int>();
    run.nGoldBefore = m_pSession->game().Data().GetAccount().GetGold();
    run.nExpBefore = Get("Account.m_Player[0].m_nExp").get<int>();
    EXPECT_FALSE(Get("ui.MessageBox.visible").get<bool>());
    EXPECT_TRUE(Press("ib_Stage01"));
    EXPECT_TRUE(Press("ib_Day01"));
    EXPECT_TRUE(Press("ib_GameStart"));
    run.nStaminaAfterStart = Get("Account.m_nStamina").get<int>();
    // The double-drop video (the toggle is on in a new account), the loading screen, the day.
    EXPECT_GT(StepUntil([this] { return InScene("Day01"); }, 60 * 5), 0) << "Day 1 never opened; in " << Scene();
    EXPECT_EQ(Get("DataManager.m_nDay").get<int>(), 1);
    EXPECT_FALSE(Get("DataManager.m_bNight").get<bool>());

    // The character stands where it starts until the zombies get it.
    EXPECT_GT(StepUntil([this] { return Get("GameControl.m_bResult").get<bool>(); }, 60 * 1200), 0)
        << "the game never reached its result";
    run.bDied = Get("GameControl.m_bPlayerDead").get<bool>();
    EXPECT_GT(StepUntil([this] { return Get("GameControl.m_bResultPopup").get<bool>(); }, 60 * 3), 0);
    EXPECT_TRUE(Get("ui.ResultPopup.visible").get<bool>());
    // Let the counters run up to the game's totals.
    run.nGameGold = Get("DataManager.m_nGold").get<int>();
    run.nGameFreeCash = Get("DataManager.m_nFreeCash").get<int>();
    run.nGameExp = Get("DataManager.m_nExp").get<int>();
    EXPECT_GT(StepUntil(
                  [this, &run] {
                    return Get("GameControl.m_fResultGold").get<float>() >= run.nGameGold &&
                           Get("GameControl.m_fResultExp").get<float>() >= run.nGameExp &&
                           Get("GameControl.m_fResultScore").get<float>() >= Get("DataManager.m_nScore").get<float>();
                  },
                  60 * 30),
              0);
    run.nStars = Get("GameControl.m_nResultStarCount").get<int>();
    EXPECT_TRUE(Press("ib_ResultOK"));
    run.nFramesToLobbyAfterPopup = StepUntil([this] { return InScene("Lobby"); }, 60 * 10);
    EXPECT_GT(run.nFramesToLobbyAfterPopup, 0) << "the popup's button never led to the lobby";
    Cmd({{"cmd", "step"}});
    return run;
  }

  // Checks the save on disk after the flow, and the lobby that read it.
  void CheckSave(const FlowRun& run) {
    std::string error;
    const std::optional<SaveData> saved = SaveData::LoadGameData(SAVE::FILE, &error);
    ASSERT_TRUE(saved) << error;
    const Account& a = saved->GetAccount();
    EXPECT_EQ(a.m_strdeviceUniqueIdentifier.value_or(""), run.strDeviceId);
    EXPECT_TRUE(a.m_strLoc.has_value()) << "the title sets the location code";
    EXPECT_EQ(a.m_nStamina, run.nStaminaBefore - 1);
    EXPECT_EQ(a.GetGold(), run.nGoldBefore + run.nGameGold);
    EXPECT_EQ(a.GetPlayer(0).GetExp(), run.nExpBefore + run.nGameExp);
    EXPECT_EQ(a.m_nDay, run.nStars > 0 ? 1 : 0);
    // The lobby shows what the save holds.
    EXPECT_EQ(Get("Account.m_nStamina").get<int>(), a.m_nStamina);
    EXPECT_EQ(m_pSession->game().Data().GetAccount().GetGold(), a.GetGold());
  }

  fs::path m_Dir;
  std::unique_ptr<DriverSession> m_pSession;
};

TEST_F(StartUpFlow, AgainstARealServer) {
  // One thread, so the reports land in the order the game sent them.
  gw::server::test::ServerProcess server(m_Dir, {"--threads", "1"});
  ASSERT_GT(server.Port(), 0) << "gravewick-server did not start:\n" << server.Output();
  log::Capture capture;
  Open("http://127.0.0.1:" + std::to_string(server.Port()) + "/");
  const FlowRun run = PlayFlow([&capture] { return capture.Contains("WWW Ok!"); });
  ASSERT_FALSE(HasFailure());
  EXPECT_EQ(run.nStaminaAfterStart, run.nStaminaBefore - 1);
  EXPECT_TRUE(run.bDied);
  EXPECT_EQ(run.nStars, 0);
  CheckSave(run);

  // The reports are fire-and-forget: give the last ones a moment to land, then stop the
  // server, which commits everything it acknowledged.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  auto has = [&](int kind) {
    for (const Report& r : ReadReports(m_Dir / "gravewick.db")) {
      if (r.kind == kind) return true;
    }
    return false;
  };
  while (std::chrono::steady_clock::now() < deadline && !has(kInterAds)) {
    Cmd({{"cmd", "step"}});
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(server.Stop(SIGTERM), 0) << server.Output();

  const std::vector<Report> reports = ReadReports(m_Dir / "gravewick.db");
  const std::string player = server::PlayerKey(run.strDeviceId);
  std::vector<std::string> kinds;
  for (const Report& r : reports) {
    EXPECT_EQ(r.player, player) << "every report names this device";
    kinds.push_back(std::to_string(r.kind) + ":" + std::to_string(r.type) + ":" + std::to_string(r.value));
  }
  ASSERT_FALSE(reports.empty());
  // First the login with the client's version and device word.
  EXPECT_EQ(reports.front().kind, kLogin);
  EXPECT_EQ(reports.front().detail, std::string(Protocol::VERSION) + " android");
  // The double-drop video watched at the start (reward 7), then the game's money, then
  // the interstitial after the popup; no stage report for a game lost.
  auto find = [&](int kind, long long type) -> const Report* {
    for (const Report& r : reports) {
      if (r.kind == kind && r.type == type) return &r;
    }
    return nullptr;
  };
  ASSERT_NE(find(kAds, static_cast<int>(ADS_REWARD::e_DROPRATE_2X)), nullptr) << ::testing::PrintToString(kinds);
  const Report* gold = find(kMoney, 0);
  const Report* cash = find(kMoney, 2);
  ASSERT_NE(gold, nullptr) << ::testing::PrintToString(kinds);
  ASSERT_NE(cash, nullptr);
  EXPECT_EQ(gold->value, run.nGameGold);
  EXPECT_EQ(cash->value, run.nGameFreeCash);
  EXPECT_EQ(find(kStage, 0), nullptr);
  ASSERT_NE(find(kInterAds, 0), nullptr) << ::testing::PrintToString(kinds);
  EXPECT_TRUE(gold < cash && cash < find(kInterAds, 0)) << "money before the interstitial report";
}

TEST_F(StartUpFlow, WithTheServerDown) {
  Open("http://127.0.0.1:" + std::to_string(gw::server::test::FreeLoopbackPort()) + "/");
  const FlowRun run = PlayFlow(nullptr);
  ASSERT_FALSE(HasFailure());
  EXPECT_EQ(run.nStaminaAfterStart, run.nStaminaBefore - 1);
  // Nothing waits for an answer: the interstitial closes and the lobby follows at once.
  EXPECT_LE(run.nFramesToLobbyAfterPopup, 2);
  EXPECT_FALSE(Get("ui.MessageBox.visible").get<bool>());
  CheckSave(run);
}

}  // namespace
}  // namespace gw
