#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "account/account.h"
#include "account/save_data.h"
#include "data/constants.h"
#include "data/enums.h"
#include "data/item_data.h"
#include "data/monster_data.h"
#include "data/player_data.h"
#include "data/rank_data.h"
#include "data/text_data.h"
#include "data/weapon_data.h"

namespace gw {

class World;

// What outlives every scene of a game: the data tables, the account in play, the save
// wrapper, the leaderboard cache and the counters of the current game. The program's
// session (session/game_session.h) owns one and lends it to its worlds; controllers take
// it from their world (DataOf) and read and write its fields directly.
class DataManager {
 public:
  // Loads the tables from `tablesFolder`; a failure is kept in GetLoadError().
  explicit DataManager(const std::string& tablesFolder = DataFolder());

  // The data manager the process's reflection roots ("DataManager", "Account") and the UI's
  // text lookup name: those are found by name, with no world at hand, so one data manager
  // of the process is published for them (PublishRoots). Throws std::logic_error while none
  // is. Gameplay takes its data manager from its world instead.
  static DataManager& Instance();

  // Where the tables are read from by default: the folder holding weapon_data.xml and the
  // others. $GW_ASSETS/data, else the shipped assets of this build.
  static std::string DataFolder();

  // Makes this data manager the one the reflection roots and the UI's text lookup name,
  // until another is published; when it ends, the one published before it is named again.
  void PublishRoots();

  // Loads the tables from a folder in creation order (text, character, weapon, item).
  // Throws DataLoadError naming the document and the element.
  void LoadTables(const std::string& folder);
  // Empty when the tables loaded at creation; otherwise why they did not (the game's
  // start-up shows it and stops).
  const std::string& GetLoadError() const { return m_strLoadError; }

  TextData& GetTextData() { return m_TextData; }
  PlayerData& GetPlayerData() { return m_PlayerData; }
  MonsterData& GetMonsterData() { return m_MonsterData; }
  WeaponData& GetWeaponData() { return m_WeaponData; }
  ItemData& GetItemData() { return m_ItemData; }
  // The tables read-only, for what only looks things up.
  const TextData& GetTextData() const { return m_TextData; }
  const PlayerData& GetPlayerData() const { return m_PlayerData; }
  const MonsterData& GetMonsterData() const { return m_MonsterData; }
  const WeaponData& GetWeaponData() const { return m_WeaponData; }
  const ItemData& GetItemData() const { return m_ItemData; }

  Account& GetAccount() { return *m_Account; }
  const Account& GetAccount() const { return *m_Account; }
  std::shared_ptr<Account> GetAccountPtr() const { return m_Account; }
  void SetAccount(std::shared_ptr<Account> account);
  void SetAccount(const Account& account);
  SaveData& GetSaveData() { return m_SaveData; }

  void SetIdentifier(const std::string& strId) { m_strdeviceUniqueIdentifier = strId; }
  const std::string& GetIdentifier() const { return m_strdeviceUniqueIdentifier; }

  // "Save": point the wrapper at the account in play and write gwk.bin. False when the
  // write failed (the previous file is then still whole).
  bool SaveGame();
  // Reads gwk.bin if it exists and makes its account the one in play. A damaged file is
  // set aside and a new account put in play; the caller tells the player with
  // TextId::SAVE_DAMAGED when the result says Damaged().
  SaveLoadResult LoadGame();

  // The text of an id in the account's language (Korean column for Korean, else English).
  std::string GetText(int nID);

  Resolution m_Resolution;
  TextData m_TextData;
  PlayerData m_PlayerData;
  MonsterData m_MonsterData;
  WeaponData m_WeaponData;
  ItemData m_ItemData;
  std::shared_ptr<Account> m_Account;
  SaveData m_SaveData;
  std::string m_strdeviceUniqueIdentifier;
  int32_t m_nGameState = 0;
  int32_t m_nGameMode = 0;
  RANK_TYPE m_eRankType = RANK_TYPE::e_SCORE;
  bool m_bVehicleAlarmEvent = false;
  bool m_bUsedGrenade = false;
  std::array<std::array<RankData, Contents::MAX_RANK>, 3> m_RankList{};
  std::array<int32_t, 3> m_RankLength{};
  int32_t m_nScore = 0;
  int32_t m_nExp = 0;
  int32_t m_nGold = 0;
  int32_t m_nFreeCash = 0;
  int32_t m_nZombieCount = 0;
  int32_t m_nKillZombie = 0;
  int32_t m_nHitZombie = 0;
  int32_t m_nFireCount = 0;
  int32_t m_nCombo = 0;
  int32_t m_nMaxCombo = 0;
  int32_t m_nPlayTime = 0;
  float m_fComboFalgCount = 0.0f;
  bool m_bComboFlag = false;
  bool m_bResult = false;
  int32_t m_nDay = 1;
  bool m_bNight = false;
  int32_t m_nItemDropRate = 1;

  // Sets every per-game counter to 0 (and m_bResult false) for a new game.
  void ResetGameCounters();

  DataManager(const DataManager&) = delete;
  DataManager& operator=(const DataManager&) = delete;
  ~DataManager();

 private:
  std::string m_strLoadError;
};

// The data manager the program lent to this world; a world made without one is a fault of
// the program (std::logic_error).
DataManager& DataOf(const World& world);

const reflect::TypeInfo& ReflectType(const DataManager*);

}  // namespace gw
