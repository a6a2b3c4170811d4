/*
 * Plays the lobby between two games by sending JSON commands to the driver session, then reading
 * the account and the scene to see what really changed. Visit chains check-in, repairs, a box
 * purchase, equipping and enchanting; sleeping and waiting for stamina are separate calls. These
 * steps make sure the lobby is the current scene before they touch a widget, and they add their
 * counts to the LobbyVisit the caller passes in. Commands sent through Cmd record refusals there
 * and fire fnAfterCommand, while widget reads, frame steps and clock moves go straight to the
 * session and do neither.
 */
#include "bot/lobby_actions.h"

#include <algorithm>
#include <cmath>

#include "account/account.h"
#include "data/data_manager.h"
#include "lobby/lobby_rules.h"
#include "platform/driver/driver_session.h"
#include "session/game_session.h"

namespace gw::bot {

using Json = nlohmann::json;

namespace {

constexpr int kSecondsPerDay = 24 * 3600;
constexpr int kMorning = 8 * 3600;
// The driver's clock counts in units of 100 nanoseconds, so ten million of them make a second.
constexpr std::int64_t kTicksPerSecond = 10000000;

// The weapon-slot buttons of the inventory and overview tabs share their names; only
// the shown tab's button can be pressed.
const char* const kWeaponSlotButtons[3] = {"ib_Pistol_Info_bg", "ib_PrimaryWeapon_Info_bg",
                                           "ib_BackupWeapon_Info_bg"};
const char* const kItemSlotButtons[3] = {"ib_ItemSlot_01", "ib_ItemSlot_02", "ib_ItemSlot_03"};

// Items worth carrying into a game, best first; enchant material cannot be equipped.
int ItemPreference(ITEM_TYPE eType) {
  // A lower rank is better. EquipBest skips negative ranks, so a kind that is not named here is
  // never put into an item slot.
  switch (eType) {
    case ITEM_TYPE::e_CONSUME: return 0;
    case ITEM_TYPE::e_GRENADE: return 1;
    case ITEM_TYPE::e_MAGAZINE: return 2;
    case ITEM_TYPE::e_AMMO: return 3;
    default: return -1;
  }
}

}  // namespace

// Zero counts and empty lists are left out to keep the summary short. The gold spent is tied to
// the repair count, so it appears exactly when at least one repair succeeded.
Json LobbyVisit::ToJson() const {
  Json j = Json::object();
  if (bCheckedIn) j["checked_in"] = true;
  if (nClockSeconds > 0) j["clock"] = nClockSeconds;
  if (nRepairs > 0) j["repairs"] = nRepairs, j["repair_gold"] = nRepairGold;
  if (nEquips > 0) j["equips"] = nEquips;
  if (nEnchants > 0) j["enchants"] = nEnchants;
  if (nEnchantFails > 0) j["enchant_fails"] = nEnchantFails;
  if (nBoxes > 0) j["boxes"] = nBoxes;
  if (!vecErrors.empty()) j["errors"] = vecErrors;
  return j;
}

LobbyActions::LobbyActions(DriverSession& session, LobbyBudget budget) : m_Session(session), m_Budget(budget) {}

Account& LobbyActions::account() { return m_Session.game().Data().GetAccount(); }

// The callback runs for refused commands too, and before the refusal is recorded. With a null
// visit a refusal shows only in the returned reply. A reply without an "ok" field counts as
// refused.
Json LobbyActions::Cmd(const Json& command, LobbyVisit* visit) {
  Json reply = m_Session.Handle(command);
  if (fnAfterCommand && command.value("cmd", std::string()) != "get") fnAfterCommand(command.dump());
  if (visit != nullptr && !reply.value("ok", false)) {
    visit->vecErrors.push_back(command.dump() + " -> " + reply.value("error", std::string("not ok")));
  }
  return reply;
}

bool LobbyActions::Press(const std::string& button, LobbyVisit& visit) {
  return Cmd({{"cmd", "press"}, {"button", button}}, &visit).value("ok", false);
}

bool LobbyActions::Call(const std::string& handler, const std::string& button, LobbyVisit& visit) {
  return Cmd({{"cmd", "call"}, {"handler", handler}, {"button", button}}, &visit).value("ok", false);
}

// A step bypasses Cmd, so it neither fires fnAfterCommand nor leaves an error in the visit.
void LobbyActions::Step(int frames) { m_Session.Handle({{"cmd", "step"}, {"frames", frames}}); }

// A failed read gives a null Json rather than an error, which is why Shown and Enabled test the
// type first: a widget that cannot be read counts as hidden and disabled.
Json LobbyActions::Get(const std::string& path) {
  Json reply = m_Session.Handle({{"cmd", "get"}, {"path", path}});
  return reply.value("ok", false) ? reply["value"] : Json();
}

bool LobbyActions::Shown(const std::string& widget) {
  const Json v = Get("ui." + widget + ".visible");
  return v.is_boolean() && v.get<bool>();
}

bool LobbyActions::Enabled(const std::string& widget) {
  const Json v = Get("ui." + widget + ".enabled");
  return v.is_boolean() && v.get<bool>();
}

void LobbyActions::EnterLobby() {
  // Reading a field of the lobby scene serves as the test for being there. When it succeeds
  // nothing is loaded, so calling this at the start of every step keeps the open tab and the
  // scene's state.
  const Json v = m_Session.Handle({{"cmd", "get"}, {"path", "LobbyScene.m_eLobbyStatus"}});
  if (v.value("ok", false)) return;
  m_Session.Handle({{"cmd", "scene"}, {"name", "Lobby"}});
}

void LobbyActions::ShowTab(const std::string& tabButton, LobbyVisit& visit) {
  CloseMessageBox(visit);
  // The tab button of the shown tab is disabled: pressing it would change nothing.
  if (Enabled(tabButton)) Press(tabButton, visit);
}

// The second check runs after the first press, so a box that appears in answer to OK is closed as
// well. A question is answered with No, so clearing the screen does not agree to anything.
void LobbyActions::CloseMessageBox(LobbyVisit& visit) {
  if (Shown("ib_OK")) Press("ib_OK", visit);
  if (Shown("ib_No")) Press("ib_No", visit);
}

void LobbyActions::SleepUntilNextMorning(LobbyVisit& visit) {
  const Json now = m_Session.Handle({{"cmd", "clock"}});
  const std::int64_t ticks = now.value("ticks", std::int64_t{0});
  const int secondOfDay = static_cast<int>((ticks / kTicksPerSecond) % kSecondsPerDay);
  // Runs to midnight and then on to 08:00, so the date changes every time. At 22:00 this is 86400
  // - 79200 + 28800 = 36000 seconds, or 10 hours; at 03:00 it is 104400 seconds, or 29 hours, and
  // not the 5 hours to the same morning.
  const int advance = kSecondsPerDay - secondOfDay + kMorning;
  m_Session.Handle({{"cmd", "clock"}, {"advance", advance}});
  visit.nClockSeconds += advance;
  // Coming back the next day opens the lobby anew: the attendance board and the
  // timed rewards are looked at when the lobby starts.
  Cmd({{"cmd", "scene"}, {"name", "Lobby"}}, &visit);
}

void LobbyActions::WaitForStamina(LobbyVisit& visit, int nNeeded) {
  EnterLobby();
  // One point comes back per whole hour since the stamina clock started; the lobby
  // counts it in its next frame.
  for (int hour = 0; hour < 48 && account().GetStamina() < nNeeded; ++hour) {
    m_Session.Handle({{"cmd", "clock"}, {"advance", 3600}});
    visit.nClockSeconds += 3600;
    Step();
  }
  if (account().GetStamina() < nNeeded) visit.vecErrors.push_back("stamina did not come back after 48 hours");
}

void LobbyActions::CheckIn(LobbyVisit& visit) {
  EnterLobby();
  if (!Enabled("ib_AttendanceCheck")) return;
  ShowTab("ib_WorldBtn", visit);
  // The board may already be open, so it is opened only when the scene says it is not.
  if (!Get("LobbyScene.m_bEnableAttendance").get<bool>()) Press("ib_Attendance", visit);
  const int before = account().m_nAttendanceCount;
  if (Press("ib_AttendanceCheck", visit)) {
    Step();
    // An accepted press is not proof enough: after one frame the count must be exactly one higher,
    // from 6 to 7 for example, or the visit gets an error.
    visit.bCheckedIn = account().m_nAttendanceCount == before + 1;
    if (!visit.bCheckedIn) visit.vecErrors.push_back("the check-in did not count the day");
  }
  if (Shown("ib_BuyItemClose")) Press("ib_BuyItemClose", visit);
  if (Get("LobbyScene.m_bEnableAttendance").get<bool>()) Press("ib_AttendanceClose", visit);
}

void LobbyActions::RepairWeapons(LobbyVisit& visit) {
  EnterLobby();
  const WeaponData& weapons = m_Session.game().Data().GetWeaponData();
  bool onTab = false;
  for (int slot = 0; slot < 3; ++slot) {
    // This is a copy, so the weapon's id and its worn durability stay as they were before the
    // repair.
    const EquipedWeapons w = account().GetPlayer(account().m_nCharSelectSlot).GetEquipWeapon(slot);
    if (w.nID <= 0 || w.nDurability >= weapons.GetDurability(w.nID)) continue;
    if (!onTab) {
      ShowTab("ib_OverviewBtn", visit);
      onTab = true;
    }
    if (!Press(kWeaponSlotButtons[slot], visit)) continue;
    // The cost is read only after the slot button was pressed, since it belongs to the weapon then
    // selected. A reply that is not a number becomes 0, which skips the payment but still closes
    // the panel.
    const Json cost = Get("LobbyScene.m_nRepairCost");
    const int nCost = cost.is_number() ? cost.get<int>() : 0;
    if (nCost > 0 && account().GetGold() >= nCost) {
      const int goldBefore = account().GetGold();
      Press("ib_Repair", visit);
      const EquipedWeapons after = account().GetPlayer(account().m_nCharSelectSlot).GetEquipWeapon(slot);
      // A repair counts only when durability is back at the table's full value. The gold is
      // measured, not taken from the quoted cost: 5000 before and 4700 after adds 300.
      if (after.nDurability == weapons.GetDurability(w.nID)) {
        ++visit.nRepairs;
        visit.nRepairGold += goldBefore - account().GetGold();
      } else {
        visit.vecErrors.push_back("a paid repair left " + weapons.GetName(w.nID) + " at " +
                                  std::to_string(after.nDurability));
      }
    }
    if (Shown("ib_RepairClose")) Press("ib_RepairClose", visit);
  }
  CloseMessageBox(visit);
}

double LobbyActions::WeaponScore(int nWeaponID, int nLevel) {
  const WeaponData& weapons = m_Session.game().Data().GetWeaponData();
  if (weapons.Find(nWeaponID) == nullptr) return 0.0;
  const int l = std::max(1, nLevel);
  // Each level above the first cuts the refire time by 5 percent, adds one point of accuracy up to
  // 100 and adds 5 percent damage. At level 5, refire 0.5, accuracy 80 and damage 50 become 0.4,
  // 0.84 and 60, which scores 0.84 * 60 / 0.4 = 126. The floor of 0.05 keeps the divisor above
  // zero at very high levels.
  const double refire = std::max(0.05, weapons.GetRefire(nWeaponID) * (1.0 - 0.05 * (l - 1)));
  const double accuracy = std::min(100, weapons.GetAccurate(nWeaponID) + l - 1) / 100.0;
  const double damage = weapons.GetDamage(nWeaponID) * (1.0 + 0.05 * (l - 1));
  return accuracy * damage / refire;
}

bool LobbyActions::EquipWeapon(int nSlot, int nID, LobbyVisit& visit) {
  const std::string name = "ib_" + m_Session.game().Data().GetWeaponData().GetName(nID);
  if (!Press(kWeaponSlotButtons[nSlot], visit)) return false;
  auto entryOf = [&]() -> const InventoryWeapons* {
    for (const InventoryWeapons& w : account().m_InventoryWeapons) {
      if (w.nID == nID) return &w;
    }
    return nullptr;
  };
  // A weapon worn in another slot comes off first (the list stays open), then goes on.
  if (const InventoryWeapons* e = entryOf(); e != nullptr && e->bEquiped) {
    Call("OnPressInvenEquipWeapon", name, visit);
  }
  const bool ok = Call("OnPressInvenEquipWeapon", name, visit);
  if (Shown("ib_InvenListClose")) Press("ib_InvenListClose", visit);
  // The account decides the result, not the reply. The error below is added only for an accepted
  // call, because Cmd has already recorded a refused one.
  const bool equipped = account().GetPlayer(account().m_nCharSelectSlot).GetEquipWeapon(nSlot).nID == nID;
  if (ok && !equipped) visit.vecErrors.push_back("equipping " + name + " left slot " + std::to_string(nSlot) + " without it");
  return equipped;
}

// Unlike EquipWeapon, nothing is taken off first: EquipBest offers only items that sit in no slot.
bool LobbyActions::EquipItem(int nSlot, int nID, LobbyVisit& visit) {
  const std::string name = "ib_" + m_Session.game().Data().GetItemData().GetName(nID);
  if (!Press(kItemSlotButtons[nSlot], visit)) return false;
  const bool ok = Call("OnPressInvenEquipItem", name, visit);
  if (Shown("ib_InvenListClose")) Press("ib_InvenListClose", visit);
  const bool equipped = account().GetPlayer(account().m_nCharSelectSlot).m_EquipedItems[nSlot].nID == nID;
  if (ok && !equipped) visit.vecErrors.push_back("equipping " + name + " left item slot " + std::to_string(nSlot) + " without it");
  return equipped;
}

void LobbyActions::EquipBest(LobbyVisit& visit) {
  EnterLobby();
  const WeaponData& weapons = m_Session.game().Data().GetWeaponData();
  const ItemData& items = m_Session.game().Data().GetItemData();
  const int me = account().SelectedCharacterId();

  // Weapons this character may take: not worn by another, and able to start a game.
  struct Candidate {
    int nID;
    double fScore;
  };
  std::vector<Candidate> pistols, others;
  for (const InventoryWeapons& w : account().m_InventoryWeapons) {
    if (w.nID <= 0 || weapons.Find(w.nID) == nullptr) continue;
    if (w.nChar != 0 && w.nChar != me) continue;
    if (w.nDurability < 2) continue;
    const Candidate c{w.nID, WeaponScore(w.nID, w.nLevel)};
    (weapons.GetType(w.nID) == WEAPON_TYPE::e_PISTOL ? pistols : others).push_back(c);
  }
  auto better = [](const Candidate& a, const Candidate& b) {
    // Equal scores fall back to the lower id, so the same inventory gives the same choice on every
    // visit.
    return a.fScore != b.fScore ? a.fScore > b.fScore : a.nID < b.nID;
  };
  std::sort(pistols.begin(), pistols.end(), better);
  std::sort(others.begin(), others.end(), better);

  const Player& p = account().GetPlayer(account().m_nCharSelectSlot);
  // The index is the weapon slot: pistol, primary, backup. A 0 means there is no candidate for
  // that slot.
  int want[3] = {pistols.empty() ? 0 : pistols[0].nID, others.size() > 0 ? others[0].nID : 0,
                 others.size() > 1 ? others[1].nID : 0};
  // The best one goes into the primary slot, but the same two worn the other way round
  // are left as they are rather than swapped for nothing.
  if (want[1] == p.m_EquipWeapon[2].nID && want[2] == p.m_EquipWeapon[1].nID) std::swap(want[1], want[2]);

  bool onTab = false;
  for (int slot = 0; slot < 3; ++slot) {
    // Read anew for each slot, because equipping one slot can empty another. If 15 moves from
    // backup to primary, the backup slot is then seen as empty and gets its own weapon.
    const EquipedWeapons cur = account().GetPlayer(account().m_nCharSelectSlot).GetEquipWeapon(slot);
    if (cur.nID == want[slot]) continue;
    // A worn-out weapon nothing can replace is kept: the lobby then says why it will
    // not start, which is what the player would see too.
    if (want[slot] == 0) continue;
    if (!onTab) {
      ShowTab("ib_InventoryBtn", visit);
      onTab = true;
    }
    if (EquipWeapon(slot, want[slot], visit)) ++visit.nEquips;
  }

  // Items for the empty item slots, best kind first.
  for (int slot = 0; slot < 3; ++slot) {
    if (account().GetPlayer(account().m_nCharSelectSlot).m_EquipedItems[slot].nID > 0) continue;
    int best = 0, bestRank = 99;
    for (const InventoryItems& it : account().m_InventoryItems) {
      if (it.nID <= 0 || it.nStack <= 0 || it.nEquipedSlot != 0 || it.nChar != 0) continue;
      const int rank = ItemPreference(items.GetType(it.nID));
      // The strict comparison keeps the first entry found among items of the same kind.
      if (rank >= 0 && rank < bestRank) best = it.nID, bestRank = rank;
    }
    // The search does not depend on the slot, so finding nothing here means the later slots would
    // find nothing either.
    if (best == 0) break;
    if (!onTab) {
      ShowTab("ib_InventoryBtn", visit);
      onTab = true;
    }
    if (EquipItem(slot, best, visit)) ++visit.nEquips;
    else break;
  }
  CloseMessageBox(visit);
}

void LobbyActions::EnchantWeapons(LobbyVisit& visit) {
  EnterLobby();
  const WeaponData& weapons = m_Session.game().Data().GetWeaponData();
  int done = 0;
  // The primary weapon first: it does most of the fighting.
  for (int slot : {1, 2, 0}) {
    if (done >= m_Budget.nEnchantsPerVisit) break;
    const int nID = account().GetPlayer(account().m_nCharSelectSlot).GetEquipWeapon(slot).nID;
    if (nID <= 0) continue;
    int level = 1;
    for (const InventoryWeapons& w : account().m_InventoryWeapons) {
      if (w.nID == nID) level = w.nLevel;
    }
    // Level 10 is the highest an inventory weapon may have, so only levels up to 9 can still rise.
    if (level > 9) continue;
    const int material = EnchantMaterialOf(weapons.GetType(nID));
    int stack = 0;
    for (const InventoryItems& it : account().m_InventoryItems) {
      if (it.nID == material) {
        stack = it.nStack;
        break;
      }
    }
    const EnchantPrice price = EnchantPriceAt(weapons.GetPrice(nID), level);
    if (material == 0 || stack < price.nMaterial) continue;
    // The reserve must remain after paying: a price of 800 with the default reserve of 1500 needs
    // 2300 gold.
    if (account().GetGold() < price.nGold + m_Budget.nRepairReserve) continue;

    ShowTab("ib_InventoryBtn", visit);
    if (!Press(kWeaponSlotButtons[slot], visit)) continue;
    // The entry's first button of that name is its information button.
    if (Press("ib_" + weapons.GetName(nID), visit) && Shown("ib_GoldEnchant_Button")) {
      Press("ib_GoldEnchant_Button", visit);
      // The attempt uses up the budget whether or not the level rises, so a failed enchant is not
      // retried in the same visit.
      ++done;
      int after = level;
      for (const InventoryWeapons& w : account().m_InventoryWeapons) {
        if (w.nID == nID) after = w.nLevel;
      }
      if (after == level + 1) ++visit.nEnchants;
      else ++visit.nEnchantFails;
      Press("ib_EnchantClose", visit);
    }
    if (Shown("ib_InvenListClose")) Press("ib_InvenListClose", visit);
  }
  CloseMessageBox(visit);
}

void LobbyActions::BuyBoxes(LobbyVisit& visit) {
  EnterLobby();
  constexpr int kBoxPrice = 1000;
  bool onTab = false;
  for (int i = 0; i < m_Budget.nBoxesPerVisit; ++i) {
    // With the default reserve a box needs 1000 + 1500 = 2500 gold; at 2499 none is bought.
    if (account().GetGold() < kBoxPrice + m_Budget.nRepairReserve) break;
    if (!onTab) {
      ShowTab("ib_StoreBtn", visit);
      onTab = true;
    }
    const int before = account().GetGold();
    if (!Press("ib_BuyRandomBox_Gold", visit)) break;
    // A wrong price is reported, but the box still counts as bought because the press was
    // accepted.
    if (account().GetGold() != before - kBoxPrice) {
      visit.vecErrors.push_back("a random box cost " + std::to_string(before - account().GetGold()) + " gold");
    }
    ++visit.nBoxes;
    if (Shown("ib_BuyItemClose")) Press("ib_BuyItemClose", visit);
  }
  CloseMessageBox(visit);
}

// The order matters. Repairs come before boxes so they have first call on the gold, boxes before
// equipping so that new finds can be worn, and enchanting after equipping because it works on the
// weapons in the slots. Boxes and enchants leave the reserve untouched, which gives the second
// repair pass something to spend.
void LobbyActions::Visit(LobbyVisit& visit) {
  EnterLobby();
  CheckIn(visit);
  RepairWeapons(visit);
  BuyBoxes(visit);
  EquipBest(visit);
  EnchantWeapons(visit);
  // A new weapon or an enchant leaves gold that may now cover a repair.
  RepairWeapons(visit);
  ShowTab("ib_WorldBtn", visit);
  CloseMessageBox(visit);
  // Let timed notices run out, as a player reading them would.
  Step(150);
}

}  // namespace gw::bot
