/*
 * Gives each test a driver session with its own save folder, and supplies play functions that
 * apply a finished game's effects to the account without playing it. SetUp makes the folder, then
 * the session that saves into it, then opens the lobby; TearDown goes the other way. WinEveryGame
 * and LoseDay both end in FinishGame, which changes the account, saves it and reopens the lobby,
 * in that order.
 */
#include "bot_fixture.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>

#include "account/save_data.h"

namespace gw::bot::test {

namespace fs = std::filesystem;

TempDir::TempDir(const std::string& tag) {
  // The process id separates test programs running at once, and the counter separates folders with
  // the same tag inside one process.
  static std::atomic<int> counter{0};
  m_Path = fs::temp_directory_path() /
           ("gw-campaign-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // Clears what an earlier process with the same id may have left behind.
  fs::remove_all(m_Path);
  fs::create_directories(m_Path);
}

TempDir::~TempDir() {
  // The overload with an error code does not throw on a failed removal, which would end the
  // program from a destructor.
  std::error_code ec;
  fs::remove_all(m_Path, ec);
}

void BotFixture::SetUp() {
  m_pDir = std::make_unique<TempDir>(::testing::UnitTest::GetInstance()->current_test_info()->name());
  DriverOptions options;
  options.strClock = "2026-12-01T08:00:00";
  options.strDataDir = m_pDir->path().string();
  m_pSession = std::make_unique<DriverSession>(options);
  ASSERT_TRUE(Cmd({{"cmd", "scene"}, {"name", "Lobby"}}).value("ok", false));
}

void BotFixture::TearDown() {
  m_pSession.reset();
  m_pDir.reset();
}

void BotFixture::SaveAndReopen() {
  ASSERT_TRUE(m_pSession->game().Data().SaveGame());
  ASSERT_TRUE(Cmd({{"cmd", "scene"}, {"name", "Lobby"}}).value("ok", false));
}

// The result points into the account's own list, so fetch it again after anything that changes or
// reloads the inventory. It is null when the weapon is not owned.
const InventoryWeapons* BotFixture::Weapon(int nID) {
  for (const InventoryWeapons& w : account().m_InventoryWeapons) {
    if (w.nID == nID) return &w;
  }
  return nullptr;
}

const InventoryItems* BotFixture::Item(int nID) {
  for (const InventoryItems& it : account().m_InventoryItems) {
    if (it.nID == nID) return &it;
  }
  return nullptr;
}

namespace {

GameOutcome FinishGame(DriverSession& session, const GameRequest& request, bool bWin) {
  Account& a = session.game().Data().GetAccount();
  a.RemoveStamina(1);
  Player& p = a.GetPlayer(a.m_nCharSelectSlot);
  for (EquipedWeapons& slot : p.m_EquipWeapon) {
    if (slot.nID <= 0) continue;
    // Wear stops at zero: a durability of 1 becomes 0, not -1. The loop below copies it to the
    // owned weapon so both records agree.
    slot.nDurability = std::max(0, slot.nDurability - 2);
    for (InventoryWeapons& w : a.m_InventoryWeapons) {
      if (w.nID == slot.nID) w.nDurability = slot.nDurability;
    }
  }
  GameOutcome outcome;
  outcome.fTime = 100.0f + static_cast<float>(request.nDay);
  if (bWin) {
    int& progress = request.bNight ? a.m_nNight : a.m_nDay;
    // Replaying an earlier game never lowers progress: day 3 on an account at day 10 leaves 10.
    progress = std::max(progress, request.nDay);
    outcome.nGold = 400;
    a.AddGold(outcome.nGold);
    outcome.strOutcome = request.nDay >= 25 ? "ending" : "cleared";
  } else {
    outcome.strOutcome = "died";
  }
  // Saved before the lobby opens, because opening it reads the account back from the file.
  session.game().Data().SaveGame();
  session.Handle({{"cmd", "step"}, {"frames", 30}});
  session.Handle({{"cmd", "scene"}, {"name", "Lobby"}});
  return outcome;
}

}  // namespace

GameOutcome WinEveryGame(DriverSession& session, const GameRequest& request) {
  return FinishGame(session, request, true);
}

std::function<GameOutcome(DriverSession&, const GameRequest&)> LoseDay(int nDay) {
  // Captured by value, since the returned function outlives this call. With nDay 3, day 3 is lost
  // while night 3 is won.
  return [nDay](DriverSession& session, const GameRequest& request) {
    return FinishGame(session, request, request.bNight || request.nDay != nDay);
  };
}

}  // namespace gw::bot::test
