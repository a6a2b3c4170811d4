#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "account/player.h"
#include "account/records.h"
#include "data/constants.h"
#include "data/enums.h"
#include "platform/encoding/date_time.h"

namespace gw {

class WeaponData;
class ItemData;

// Everything the game keeps about its one player. Fields are in save-file order; the list
// below the class names each once more with how the file stores it. Most of the game
// reads and writes the fields directly, the operations below apply caps and floors.
class Account {
 public:
  static constexpr int64_t MAX_GOLD = 1000000;
  static constexpr int32_t MAX_FREE_CASH = 80000;

  // A new account: defaults, four characters, the experience table, the first character
  // unlocked with its two starting weapons, and the device's language.
  Account();

  std::string m_strName;
  std::string m_strGold;
  std::string m_strCash;
  std::string m_strFreeCash;
  int32_t m_nStamina = 5;
  int32_t m_nMaxStamina = 5;
  int32_t m_nCharacterSlot = 1;
  int32_t m_nCharSelectSlot = 0;
  std::array<int32_t, Character::MAX_LEVEL> m_nMaxExp{};
  std::array<bool, 16> m_bOpenCharacter{};
  DateTime m_tStaminaUsedTime;
  DateTime m_tAttendanceDate;
  DateTime m_tRandomBoxTime;
  DateTime m_tAddCashTime;
  DateTime m_tAddGoldTime;
  DateTime m_tRankTime;
  int32_t m_nAttendanceCount = 0;
  bool m_bAttendanceReward2X = false;
  std::array<Player, Character::MAX_CHARACTER> m_Player{};
  std::array<InventoryWeapons, Character::MAX_INVENTORY_WEAPONS> m_InventoryWeapons{};
  std::array<InventoryItems, Character::MAX_INVENTORY_ITEMS> m_InventoryItems{};
  std::optional<std::string> m_strdeviceUniqueIdentifier;  // none until first saved
  std::optional<std::string> m_strLoc;                     // none until first set; encoded
  std::array<bool, Contents::MAX_STAGE> m_bFreeBox{};
  bool m_bMusicOption = true;
  bool m_bSoundOption = true;
  SystemLanguage m_eLanguageOption = SystemLanguage::Unknown;
  int32_t m_nGraphics = 4;
  int32_t m_nDay = 0;
  int32_t m_nNight = 0;
  std::array<int32_t, Contents::MAX_STAGE> m_nDayClear{};
  std::array<int32_t, Contents::MAX_STAGE> m_nNightClear{};
  bool m_bADItemDrop2X = true;
  int32_t m_nController = 0;
  float m_fControlSensitive = 0.5f;
  int32_t m_nScore = 0;
  int32_t m_nKills = 0;
  int32_t m_nTime = 0;

  // The language a new account takes; the device service sets it at start-up.
  static void SetDeviceLanguage(SystemLanguage eLanguage);
  static SystemLanguage DeviceLanguage();

  // The experience table: total experience at which levels 1 to 30 are passed.
  static const std::array<int32_t, Character::MAX_LEVEL>& ExperienceTable();

  // Characters. Out-of-range slots fall back to the first character rather than crash.
  Player& GetPlayer();
  Player& GetPlayer(int nSlot);
  const Player& GetPlayer(int nSlot) const;
  int32_t GetMaxExp(int nLevel) const;  // levels 1 to 30; 0 outside
  // The selected character: its slot (0 to 3) and its id (1001 to 1004). A slot out of
  // range in a save stands for the first character, as in GetPlayer().
  int SelectedSlot() const;
  int32_t SelectedCharacterId() const { return 1001 + SelectedSlot(); }

  void SetName(const std::string& strName) { m_strName = strName; }
  const std::string& GetName() const { return m_strName; }
  void SetLocation(const std::string& strLoc);
  std::string GetLocation() const;

  // Purse. Amounts are stored as Base64 text of the decimal number. Every result is kept
  // within the 32-bit range (saturating), so adding to an uncapped purse never wraps.
  int32_t GetGold() const;
  void SetGold(int64_t n);
  void AddGold(int64_t n);
  void RemoveGold(int64_t n);
  int32_t GetCash() const;
  void SetCash(int32_t n);
  void AddCash(int32_t n);
  void RemoveCash(int32_t n);
  int32_t GetFreeCash() const;
  void SetFreeCash(int32_t n);
  void AddFreeCash(int32_t n);
  void RemoveFreeCash(int32_t n);

  void SetStamina(int32_t n) { m_nStamina = n; }
  int32_t GetStamina() const { return m_nStamina; }
  void AddStamina(int32_t n);
  void RemoveStamina(int32_t n);
  void SetSMaxtamina(int32_t n) { m_nMaxStamina = n; }
  int32_t GetMaxStamina() const { return m_nMaxStamina; }

  // Inventory. Additions keep the array sorted by id (empty entries first). A full
  // inventory changes nothing and reports false.
  bool AddInvenWeapon(int nID, int nEquipChar, const WeaponData& weapons, const ItemData& items);
  bool AddInvenItem(int nID);
  bool RemoveInvenItem(int nID);

  // The money encoding (UTF-8 only). Decoding text that is not Base64 gives nullopt.
  static std::string Base64Encoding(const std::string& text);
  static std::optional<std::string> Base64Decoding(const std::string& text);
  // An encoded amount: empty text and "0" are 0; otherwise Base64 of a decimal 32-bit number.
  static std::optional<int32_t> DecodeAmount(const std::string& text);
  static std::string EncodeAmount(int64_t amount);

  bool operator==(const Account&) const = default;
};

template <> struct saved::Record<Account> {
  using R = Account;
  static constexpr const char* kName = "Account";
  static constexpr bool kValueType = false;
  static constexpr auto kFields = std::tuple{
      Field{"m_strName", &R::m_strName, kText},
      Field{"m_strGold", &R::m_strGold, kAmount},
      Field{"m_strCash", &R::m_strCash, kAmount},
      Field{"m_strFreeCash", &R::m_strFreeCash, kAmount},
      Field{"m_nStamina", &R::m_nStamina, kInt32},
      Field{"m_nMaxStamina", &R::m_nMaxStamina, kInt32},
      Field{"m_nCharacterSlot", &R::m_nCharacterSlot, kInt32},
      Field{"m_nCharSelectSlot", &R::m_nCharSelectSlot, kInt32},
      Field{"m_nMaxExp", &R::m_nMaxExp, kInt32s},
      Field{"m_bOpenCharacter", &R::m_bOpenCharacter, kBools},
      Field{"m_tStaminaUsedTime", &R::m_tStaminaUsedTime, kDate},
      Field{"m_tAttendanceDate", &R::m_tAttendanceDate, kDate},
      Field{"m_tRandomBoxTime", &R::m_tRandomBoxTime, kDate},
      Field{"m_tAddCashTime", &R::m_tAddCashTime, kDate},
      Field{"m_tAddGoldTime", &R::m_tAddGoldTime, kDate},
      Field{"m_tRankTime", &R::m_tRankTime, kDate},
      Field{"m_nAttendanceCount", &R::m_nAttendanceCount, kInt32},
      Field{"m_bAttendanceReward2X", &R::m_bAttendanceReward2X, kBool},
      Field{"m_Player", &R::m_Player, kRecords},
      Field{"m_InventoryWeapons", &R::m_InventoryWeapons, kRecords},
      Field{"m_InventoryItems", &R::m_InventoryItems, kRecords},
      Field{"m_strdeviceUniqueIdentifier", &R::m_strdeviceUniqueIdentifier, kOptionalText},
      Field{"m_strLoc", &R::m_strLoc, kOptionalText},
      Field{"m_bFreeBox", &R::m_bFreeBox, kBools},
      Field{"m_bMusicOption", &R::m_bMusicOption, kBool},
      Field{"m_bSoundOption", &R::m_bSoundOption, kBool},
      Field{"m_eLanguageOption", &R::m_eLanguageOption, kLanguage},
      Field{"m_nGraphics", &R::m_nGraphics, kInt32},
      Field{"m_nDay", &R::m_nDay, kInt32},
      Field{"m_nNight", &R::m_nNight, kInt32},
      Field{"m_nDayClear", &R::m_nDayClear, kInt32s},
      Field{"m_nNightClear", &R::m_nNightClear, kInt32s},
      Field{"m_bADItemDrop2X", &R::m_bADItemDrop2X, kBool},
      Field{"m_nController", &R::m_nController, kInt32},
      Field{"m_fControlSensitive", &R::m_fControlSensitive, kSingle},
      Field{"m_nScore", &R::m_nScore, kInt32},
      Field{"m_nKills", &R::m_nKills, kInt32},
      Field{"m_nTime", &R::m_nTime, kInt32},
  };
};

const reflect::TypeInfo& ReflectType(const Account*);

}  // namespace gw
