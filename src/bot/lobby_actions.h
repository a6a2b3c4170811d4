#pragma once

// What a careful player does in the lobby between games: check in on the attendance
// board once a calendar day, wait for stamina by the clock, repair worn weapons, equip
// the best weapons and useful items it owns, enchant when it can spare the gold and
// buy a random box with what is left. Everything goes through the lobby's buttons and
// the driver's clock; the account is only read, never written.

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace gw {

class Account;
class DriverSession;

namespace bot {

// Gold the bot keeps back for repairs before it enchants or buys boxes.
struct LobbyBudget {
  int nRepairReserve = 1500;
  int nBoxesPerVisit = 1;
  int nEnchantsPerVisit = 1;
};

// What one visit to the lobby did, for the game's summary line.
struct LobbyVisit {
  bool bCheckedIn = false;
  int nClockSeconds = 0;  // how far the clock was moved (sleeping, waiting for stamina)
  int nRepairs = 0;
  int nRepairGold = 0;
  int nEquips = 0;
  int nEnchants = 0;
  int nEnchantFails = 0;
  int nBoxes = 0;
  // A button the lobby refused, or a reply that was not ok: a fault of the lobby or
  // of the bot's reading of it, reported rather than ignored.
  std::vector<std::string> vecErrors;

  nlohmann::json ToJson() const;
};

class LobbyActions {
 public:
  explicit LobbyActions(DriverSession& session, LobbyBudget budget = {});

  // Makes the lobby the current scene (loading it as a start of the game would).
  void EnterLobby();
  // The clock moves to the next morning (08:00 of the following day) and the lobby is
  // opened again, as when the player comes back the next day.
  void SleepUntilNextMorning(LobbyVisit& visit);
  // Below `nNeeded` stamina, the clock moves on hour by hour until enough has come back.
  void WaitForStamina(LobbyVisit& visit, int nNeeded = 1);
  // The day's check-in on the attendance board, when the board offers one.
  void CheckIn(LobbyVisit& visit);
  // Gold repair of every equipped weapon that is worn, while the gold lasts.
  void RepairWeapons(LobbyVisit& visit);
  // The best pistol, the two best other weapons and items in empty item slots.
  void EquipBest(LobbyVisit& visit);
  // One gold enchant of an equipped weapon when material and spare gold allow it.
  void EnchantWeapons(LobbyVisit& visit);
  // A random box for gold when the spare gold allows it.
  void BuyBoxes(LobbyVisit& visit);

  // Everything above in a player's order (sleep and stamina are the caller's choice).
  void Visit(LobbyVisit& visit);

  // Called after every command the lobby actions send (the campaign checks its rules
  // there as well as after every frame: many commands run between two frames).
  std::function<void(const std::string& strCommand)> fnAfterCommand;

  // How a weapon of the table compares at a level (damage per second with accuracy).
  double WeaponScore(int nWeaponID, int nLevel);

 private:
  nlohmann::json Cmd(const nlohmann::json& command, LobbyVisit* visit);
  bool Press(const std::string& button, LobbyVisit& visit);
  bool Call(const std::string& handler, const std::string& button, LobbyVisit& visit);
  void Step(int frames = 1);
  nlohmann::json Get(const std::string& path);
  bool Shown(const std::string& widget);
  bool Enabled(const std::string& widget);
  void ShowTab(const std::string& tabButton, LobbyVisit& visit);
  void CloseMessageBox(LobbyVisit& visit);
  // Equips weapon nID into weapon slot nSlot through the inventory list of that slot.
  bool EquipWeapon(int nSlot, int nID, LobbyVisit& visit);
  bool EquipItem(int nSlot, int nID, LobbyVisit& visit);
  Account& account();

  DriverSession& m_Session;
  LobbyBudget m_Budget;
};

}  // namespace bot
}  // namespace gw
