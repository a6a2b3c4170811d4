#pragma once

// Rules that must hold at every moment of play, whatever the player does: money within
// its caps and never negative, counters never negative, inventories sorted after every
// addition, no objects left behind when a game hands back to the lobby, memory that
// does not grow from game to game.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/frame_hooks.h"

namespace gw {

class Account;
class DataManager;
class WeaponData;
class World;

namespace bot {

// The first breaches, with where they were seen; later ones are only counted so a rule
// broken every frame cannot flood the report.
class Violations {
 public:
  static constexpr std::size_t kKept = 20;
  void Add(const std::string& strWhere, const std::string& strWhat);
  std::size_t Count() const { return m_nCount; }
  const std::vector<std::string>& Kept() const { return m_Kept; }
  nlohmann::json ToJson() const;

 private:
  std::vector<std::string> m_Kept;
  std::size_t m_nCount = 0;
};

// The account's own rules; each breach is one line naming the field.
void CheckAccount(const Account& account, const WeaponData& weapons, std::vector<std::string>& out);
// The per-game counters of the data manager.
void CheckCounters(const DataManager& dm, std::vector<std::string>& out);
// Entries with an id are in ascending id order; with `bEmptiesFirst`, every empty entry
// also comes before them (what a sorting addition leaves).
bool WeaponsSorted(const Account& account, bool bEmptiesFirst);
bool ItemsSorted(const Account& account, bool bEmptiesFirst);

// Resident memory of this process that no file backs, in bytes (from /proc/self/statm),
// 0 when unknown; free memory the allocator keeps is returned to the system first.
std::size_t ResidentBytes();
// Bytes the allocator has handed out and not had back: what the game's objects hold.
std::size_t HeapInUseBytes();

// Watches a world: every frame (FrameEnd) checks the account and the counters, and
// after an addition to an inventory that it is wholly sorted; after every game the
// lobby's object count and the resident memory are compared with the first game's.
class InvariantWatch {
 public:
  explicit InvariantWatch(World& world, bool bEveryFrame = true);
  ~InvariantWatch();
  InvariantWatch(const InvariantWatch&) = delete;
  InvariantWatch& operator=(const InvariantWatch&) = delete;

  // Checks the current state now (also what the frame hook runs).
  void CheckNow(const std::string& strWhere);
  // Call with the lobby current after a game: objects and memory against the first
  // return; returns the object count. `bFreshLobby`: the game was played, so the lobby
  // was opened anew (a refused game leaves the old lobby, whose objects are not compared).
  std::size_t AfterGame(int nGame, bool bFreshLobby);

  Violations& violations() { return m_Violations; }
  std::uint64_t Frames() const { return m_nFrames; }
  std::size_t LobbyObjects() const { return m_nLobbyObjects; }
  std::size_t MaxObjects() const { return m_nMaxObjects; }
  std::int64_t ObjectGrowth() const;
  std::size_t FirstResident() const { return m_nFirstRss; }
  std::size_t LastResident() const { return m_nLastRss; }
  std::int64_t ResidentGrowth() const;

 private:
  void OnFrame(World& world);

  World& m_World;
  FrameHookId m_nHook = 0;
  Violations m_Violations;
  std::uint64_t m_nFrames = 0;
  std::vector<int> m_LastWeaponIds, m_LastItemIds;
  std::size_t m_nMaxObjects = 0;
  std::size_t m_nFirstLobbyObjects = 0;
  std::size_t m_nLobbyObjects = 0;
  std::map<std::string, int> m_FirstLobbyNames;
  std::size_t m_nFirstRss = 0;
  std::size_t m_nLastRss = 0;
  bool m_bHaveBaseline = false;
};

}  // namespace bot
}  // namespace gw
