#include "bot/invariants.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>

#include "account/account.h"
#include "data/data_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace gw::bot {

using Json = nlohmann::json;

void Violations::Add(const std::string& strWhere, const std::string& strWhat) {
  ++m_nCount;
  if (m_Kept.size() < kKept) m_Kept.push_back(strWhere + ": " + strWhat);
}

Json Violations::ToJson() const {
  Json j = {{"count", m_nCount}};
  if (!m_Kept.empty()) j["first"] = m_Kept;
  return j;
}

namespace {

void AtLeast(std::vector<std::string>& out, const std::string& name, std::int64_t value, std::int64_t low) {
  if (value < low) out.push_back(name + " is " + std::to_string(value) + ", below " + std::to_string(low));
}

void Within(std::vector<std::string>& out, const std::string& name, std::int64_t value, std::int64_t low,
            std::int64_t high) {
  if (value < low || value > high) {
    out.push_back(name + " is " + std::to_string(value) + ", outside " + std::to_string(low) + " to " +
                  std::to_string(high));
  }
}

template <class Entry, std::size_t N>
bool Sorted(const std::array<Entry, N>& entries, bool bEmptiesFirst) {
  int last = 0;
  bool seenId = false;
  for (const Entry& e : entries) {
    if (e.nID == 0) {
      if (bEmptiesFirst && seenId) return false;
      continue;
    }
    if (seenId && e.nID < last) return false;
    last = e.nID;
    seenId = true;
  }
  return true;
}

template <class Entry, std::size_t N>
std::vector<int> Ids(const std::array<Entry, N>& entries) {
  std::vector<int> ids;
  for (const Entry& e : entries) {
    if (e.nID != 0) ids.push_back(e.nID);
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

// The ids in array order up to the last entry in use, for a report.
template <class Entry, std::size_t N>
std::string IdList(const std::array<Entry, N>& entries) {
  std::size_t end = 0;
  for (std::size_t i = 0; i < N; ++i) {
    if (entries[i].nID != 0) end = i + 1;
  }
  std::string text;
  for (std::size_t i = 0; i < end; ++i) text += (i == 0 ? "" : " ") + std::to_string(entries[i].nID);
  return text;
}

// True when `now` holds an id that `before` did not (both sorted).
bool GainedAnId(const std::vector<int>& before, const std::vector<int>& now) {
  return !std::includes(before.begin(), before.end(), now.begin(), now.end());
}

}  // namespace

bool WeaponsSorted(const Account& account, bool bEmptiesFirst) { return Sorted(account.m_InventoryWeapons, bEmptiesFirst); }
bool ItemsSorted(const Account& account, bool bEmptiesFirst) { return Sorted(account.m_InventoryItems, bEmptiesFirst); }

void CheckAccount(const Account& a, const WeaponData& weapons, std::vector<std::string>& out) {
  const auto gold = Account::DecodeAmount(a.m_strGold);
  const auto cash = Account::DecodeAmount(a.m_strCash);
  const auto freeCash = Account::DecodeAmount(a.m_strFreeCash);
  if (!gold) out.push_back("m_strGold is not an encoded amount");
  else Within(out, "gold", *gold, 0, Account::MAX_GOLD);
  if (!cash) out.push_back("m_strCash is not an encoded amount");
  else AtLeast(out, "cash", *cash, 0);
  if (!freeCash) out.push_back("m_strFreeCash is not an encoded amount");
  else Within(out, "free cash", *freeCash, 0, Account::MAX_FREE_CASH);
  AtLeast(out, "m_nStamina", a.m_nStamina, 0);
  AtLeast(out, "m_nMaxStamina", a.m_nMaxStamina, 1);
  Within(out, "m_nCharSelectSlot", a.m_nCharSelectSlot, 0, Character::MAX_CHARACTER - 1);
  Within(out, "m_nAttendanceCount", a.m_nAttendanceCount, 0, 28);
  AtLeast(out, "m_nDay", a.m_nDay, 0);
  AtLeast(out, "m_nNight", a.m_nNight, 0);
  AtLeast(out, "m_nScore", a.m_nScore, 0);
  AtLeast(out, "m_nKills", a.m_nKills, 0);
  AtLeast(out, "m_nTime", a.m_nTime, 0);

  for (std::size_t i = 0; i < a.m_InventoryWeapons.size(); ++i) {
    const InventoryWeapons& w = a.m_InventoryWeapons[i];
    if (w.nID == 0) continue;
    const std::string at = "m_InventoryWeapons[" + std::to_string(i) + "]";
    const int full = weapons.Find(w.nID) != nullptr ? weapons.GetDurability(w.nID) : w.nDurability;
    Within(out, at + ".nDurability", w.nDurability, 0, std::max(full, 0));
    Within(out, at + ".nLevel", w.nLevel, 0, 10);
    Within(out, at + ".nSlot", w.nSlot, 0, Character::MAX_WEAPON_SLOT - 1);
  }
  for (std::size_t i = 0; i < a.m_InventoryItems.size(); ++i) {
    const InventoryItems& it = a.m_InventoryItems[i];
    if (it.nID == 0) continue;
    const std::string at = "m_InventoryItems[" + std::to_string(i) + "]";
    AtLeast(out, at + ".nStack", it.nStack, 1);
    Within(out, at + ".nEquipedSlot", it.nEquipedSlot, 0, Character::MAX_ITEM_SLOT);
  }
  for (std::size_t c = 0; c < a.m_Player.size(); ++c) {
    const Player& p = a.m_Player[c];
    const std::string at = "m_Player[" + std::to_string(c) + "]";
    Within(out, at + ".m_nLevel", p.m_nLevel, 1, Character::MAX_LEVEL);
    AtLeast(out, at + ".m_nExp", p.m_nExp, 0);
    for (std::size_t s = 0; s < p.m_EquipWeapon.size(); ++s) {
      const EquipedWeapons& e = p.m_EquipWeapon[s];
      if (e.nID == 0) continue;
      const std::string slot = at + ".m_EquipWeapon[" + std::to_string(s) + "]";
      AtLeast(out, slot + ".nDurability", e.nDurability, 0);
      // What a character wears is a copy of an inventory entry: the weapon must be owned.
      const bool owned = std::any_of(a.m_InventoryWeapons.begin(), a.m_InventoryWeapons.end(),
                                     [&](const InventoryWeapons& w) { return w.nID == e.nID; });
      if (!owned) out.push_back(slot + " holds weapon " + std::to_string(e.nID) + " that the inventory lacks");
    }
    for (std::size_t s = 0; s < p.m_EquipedItems.size(); ++s) {
      AtLeast(out, at + ".m_EquipedItems[" + std::to_string(s) + "].nStack", p.m_EquipedItems[s].nStack, 0);
    }
  }
}

void CheckCounters(const DataManager& dm, std::vector<std::string>& out) {
  const std::pair<const char*, std::int32_t> counters[] = {
      {"m_nScore", dm.m_nScore},         {"m_nExp", dm.m_nExp},
      {"m_nGold", dm.m_nGold},           {"m_nFreeCash", dm.m_nFreeCash},
      {"m_nZombieCount", dm.m_nZombieCount}, {"m_nKillZombie", dm.m_nKillZombie},
      {"m_nHitZombie", dm.m_nHitZombie}, {"m_nFireCount", dm.m_nFireCount},
      {"m_nCombo", dm.m_nCombo},         {"m_nMaxCombo", dm.m_nMaxCombo},
      {"m_nPlayTime", dm.m_nPlayTime},   {"m_nItemDropRate", dm.m_nItemDropRate}};
  for (const auto& [name, value] : counters) AtLeast(out, std::string("DataManager.") + name, value, 0);
}

std::size_t ResidentBytes() {
  // Freed memory the allocator still holds is handed back first: what is left is what
  // the game keeps, so growth means kept memory, not the allocator's spare pages.
  ::malloc_trim(0);
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0, resident = 0, shared = 0;
  if (!(statm >> pages >> resident >> shared)) return 0;
  const long pageSize = ::sysconf(_SC_PAGESIZE);
  // Pages backed by files (the program's own code as more of it runs, the libraries)
  // come and go with use; the rest is the memory the game holds.
  return (resident - std::min(shared, resident)) * static_cast<std::size_t>(pageSize > 0 ? pageSize : 4096);
}

std::size_t HeapInUseBytes() { return ::mallinfo2().uordblks; }

InvariantWatch::InvariantWatch(World& world, bool bEveryFrame) : m_World(world) {
  // What the account holds now is the starting point: only what is added later must
  // have been sorted in.
  const Account& a = DataOf(m_World).GetAccount();
  m_LastWeaponIds = Ids(a.m_InventoryWeapons);
  m_LastItemIds = Ids(a.m_InventoryItems);
  if (bEveryFrame) {
    m_nHook = m_World.AddFrameHook(FramePhase::FrameEnd, "invariants", [this](World& w) { OnFrame(w); });
  }
}

InvariantWatch::~InvariantWatch() {
  if (m_nHook != 0) m_World.RemoveFrameHook(m_nHook);
}

void InvariantWatch::OnFrame(World& world) {
  ++m_nFrames;
  m_nMaxObjects = std::max(m_nMaxObjects, world.objectCount());
  CheckNow(world.sceneName() + " frame " + std::to_string(m_nFrames));
}

void InvariantWatch::CheckNow(const std::string& strWhere) {
  DataManager& dm = DataOf(m_World);
  const Account& a = dm.GetAccount();
  std::vector<std::string> found;
  CheckAccount(a, dm.GetWeaponData(), found);
  CheckCounters(dm, found);
  // Additions sort the whole inventory; emptying an entry may leave a hole until then.
  std::vector<int> weaponIds = Ids(a.m_InventoryWeapons), itemIds = Ids(a.m_InventoryItems);
  // An entry emptied since the last look (the driver may run several actions between
  // two frames) may leave a hole even right after an addition.
  auto added = [](const std::vector<int>& before, const std::vector<int>& now) {
    return GainedAnId(before, now) && !GainedAnId(now, before);
  };
  if (!WeaponsSorted(a, added(m_LastWeaponIds, weaponIds))) {
    found.push_back("m_InventoryWeapons is not sorted by id: " + IdList(a.m_InventoryWeapons));
  }
  if (!ItemsSorted(a, added(m_LastItemIds, itemIds))) {
    found.push_back("m_InventoryItems is not sorted by id: " + IdList(a.m_InventoryItems));
  }
  m_LastWeaponIds = std::move(weaponIds);
  m_LastItemIds = std::move(itemIds);
  for (const std::string& what : found) m_Violations.Add(strWhere, what);
}

std::size_t InvariantWatch::AfterGame(int nGame, bool bFreshLobby) {
  m_nLastRss = ResidentBytes();
  if (!bFreshLobby) {
    // The lobby the game was refused in is still the one the bot used before: its
    // objects (a request channel made by a purchase, say) are its own.
    CheckNow("after game " + std::to_string(nGame));
    return m_World.objectCount();
  }
  m_nLobbyObjects = m_World.objectCount();
  std::map<std::string, int> names;
  for (const GameObjectRef& o : m_World.AllObjects()) {
    if (o) ++names[o->name()];
  }
  if (!m_bHaveBaseline) {
    m_bHaveBaseline = true;
    m_nFirstLobbyObjects = m_nLobbyObjects;
    m_nFirstRss = m_nLastRss;
    m_FirstLobbyNames = std::move(names);
  } else if (m_nLobbyObjects > m_nFirstLobbyObjects) {
    // The lobby is the same scene after every game: anything more is left over.
    std::string extra;
    for (const auto& [name, count] : names) {
      const auto first = m_FirstLobbyNames.find(name);
      const int before = first == m_FirstLobbyNames.end() ? 0 : first->second;
      if (count > before) extra += (extra.empty() ? "" : ", ") + name + " x" + std::to_string(count - before);
    }
    m_Violations.Add("after game " + std::to_string(nGame),
                     "the lobby holds " + std::to_string(m_nLobbyObjects) + " objects, " +
                         std::to_string(m_nLobbyObjects - m_nFirstLobbyObjects) +
                         " more than after the first game (" + extra + ")");
  }
  CheckNow("after game " + std::to_string(nGame));
  return m_nLobbyObjects;
}

std::int64_t InvariantWatch::ObjectGrowth() const {
  return static_cast<std::int64_t>(m_nLobbyObjects) - static_cast<std::int64_t>(m_nFirstLobbyObjects);
}

std::int64_t InvariantWatch::ResidentGrowth() const {
  return static_cast<std::int64_t>(m_nLastRss) - static_cast<std::int64_t>(m_nFirstRss);
}

}  // namespace gw::bot
