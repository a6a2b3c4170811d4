#pragma once

// Enumerations shared by every part of the game, over a 32-bit signed integer. The numbers
// are fixed: they are saved and sent to the server.

#include <cstdint>

namespace gw {

enum class WEAPON_TYPE : int32_t {
  e_NONE = 0,
  e_PISTOL = 1,
  e_SHOTGUN = 2,
  e_AK47 = 3,
  e_M4 = 4,
  e_UZI = 5,
  e_RIPLE = 6,
  e_SNIPER = 7,
  e_EQUIP_ITEM_TYPE_MAX = 8,
};

// 8 is deliberately unassigned; a table row of type 8 loads and matches no kind.
enum class ITEM_TYPE : int32_t {
  e_NONE = 0,
  e_AMMO = 1,
  e_ENCHANT = 2,
  e_MAGAZINE = 3,
  e_CONSUME = 4,
  e_STAMINA = 5,
  e_WEAPON = 6,
  e_GRENADE = 7,
  e_OPENBOX = 9,
  e_GOLD = 10,
  e_CASH = 11,
  e_ITEM_TYPE_MAX = 12,
};

enum class PRIVATE_WEAPON : int32_t { e_SHOTGUN = 0, e_ASSAULT = 1, e_SMG = 2, e_SNIPER = 3, e_MAX = 4 };

enum class BulletType : int32_t { e_NORMAL = 0, e_SHOTGUN = 1, e_SNIPER = 2, eMAX = 3 };

enum class PLAYER_STATUS : int32_t { e_STOP = 0, e_MOVE = 1, e_FIRE = 2, e_PUNCH = 3, e_STAUS_MAX = 4 };

enum class ATTACK_STATUS : int32_t { e_STOP = 0, e_GUN = 1, e_PUNCH = 2, e_GRANADE = 3, e_STATUS_MAX = 4 };

enum class MONSTER_MOVE_TYPE : int32_t { e_WALK = 0, e_RUN = 1, e_ZOMBIE_RUN = 2 };

// The number also multiplies score and experience.
enum class MONSTER_CLASS : int32_t { e_NORMAL = 1, e_BOOMER = 2, e_HUNTER = 3, e_SMOKER = 4, e_TANK = 10 };

enum class MONSTER_SOUND : int32_t { e_MALE = 0, e_FEMALE = 1, e_BOOMER = 2, e_TANK = 3, e_MAX = 4 };

enum class LOBBY_STATUS : int32_t { e_WORLDMAP = 0, e_OVERVIEW = 1, e_INVENTORY = 2, e_CHARACTER = 3, e_STORE = 4 };

enum class ADS_REWARD : int32_t {
  e_NONE = 0,
  e_GOLD = 1,
  e_CASH = 2,
  e_STAMINA = 3,
  e_ATTENDANCE = 4,
  e_RANDOMBOX = 5,
  e_REPAIR_WEAPON = 6,
  e_DROPRATE_2X = 7,
  e_EXTRACT = 8,
  e_EXIT = 9,
};

enum class BUY_ITEM : int32_t {
  e_None = 0,
  e_GOLD_1 = 1,
  e_GOLD_2 = 2,
  e_GOLD_3 = 3,
  e_GOLD_4 = 4,
  e_GOLD_5 = 5,
  e_GOLD_6 = 6,
};

enum class MessageBoxType : int32_t { e_None = 0, e_OK = 1, e_YESNO = 2, e_Disable = 3 };

enum class MESSAGE_TYPE : int32_t {
  e_None = 0,
  e_BuyGold = 2,
  e_BuyChar = 3,
  e_RepairWeapon = 4,
  e_InGame_BacktoLobby = 5,
};

enum class RANK_TYPE : int32_t { e_SCORE = 0, e_KILL = 1, e_TIME = 2, e_MAX = 3 };

// The platform's language list, same numbers. A device may report a number outside the
// list; it is stored as is and behaves like any language other than Korean.
enum class SystemLanguage : int32_t {
  Afrikaans = 0,
  Arabic = 1,
  Basque = 2,
  Belarusian = 3,
  Bulgarian = 4,
  Catalan = 5,
  Chinese = 6,
  Czech = 7,
  Danish = 8,
  Dutch = 9,
  English = 10,
  Estonian = 11,
  Faroese = 12,
  Finnish = 13,
  French = 14,
  German = 15,
  Greek = 16,
  Hebrew = 17,
  Hungarian = 18,
  Hugarian = 18,
  Icelandic = 19,
  Indonesian = 20,
  Italian = 21,
  Japanese = 22,
  Korean = 23,
  Latvian = 24,
  Lithuanian = 25,
  Norwegian = 26,
  Polish = 27,
  Portuguese = 28,
  Romanian = 29,
  Russian = 30,
  SerboCroatian = 31,
  Slovak = 32,
  Slovenian = 33,
  Spanish = 34,
  Swedish = 35,
  Thai = 36,
  Turkish = 37,
  Ukrainian = 38,
  Vietnamese = 39,
  Unknown = 40,
};

// Numeric value of any of the enumerations above.
template <class E> constexpr int32_t ToInt(E e) { return static_cast<int32_t>(e); }

}  // namespace gw
