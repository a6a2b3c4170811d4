#pragma once

// Constant groups shared by every part of the game. Their numbers are fixed: several are
// written into the save file or sent to the server.

#include <cstdint>
#include <string>
#include <string_view>

namespace gw {

namespace Protocol {
inline constexpr const char* VERSION = "1.0.0";
// Path segment under the configured server base URL that prefixes every request path.
inline constexpr const char* URL_SEGMENT = "gravewick/";
// The request prefix for a server base URL: the base with exactly one "/" before "gravewick/".
std::string URL(std::string_view baseUrl);
inline constexpr int32_t RECV_NONE = -1;
inline constexpr int32_t RECV_OK = 0;
inline constexpr int32_t RECV_RANK_ACK = 1001;
inline constexpr int32_t RECV_RANK_REGISTRATION_ACK = 1002;
inline constexpr int32_t RECV_RANK_REGISTRATION_NAK = 1003;
inline constexpr int32_t RECV_RANK_UPDATE_ACK = 1004;
}  // namespace Protocol

namespace SAVE {
inline constexpr const char* FILE = "gwk.bin";
}  // namespace SAVE

namespace Contents {
inline constexpr int32_t MAX_STAGE = 100;
inline constexpr int32_t MAX_RANK = 50;
inline constexpr int32_t REWARD_TIME_GOLD = 5;
inline constexpr int32_t REWARD_TIME_CASH = 5;
inline constexpr int32_t REWARD_TIME_BOX = 5;
}  // namespace Contents

namespace Character {
inline constexpr int32_t MAX_CHARACTER = 4;
inline constexpr int32_t MAX_LEVEL = 30;
inline constexpr int32_t MAX_INVENTORY_WEAPONS = 100;
inline constexpr int32_t MAX_INVENTORY_ITEMS = 100;
inline constexpr int32_t MAX_INVENTORY_GRENADES = 20;
inline constexpr int32_t MAX_WEAPON_SLOT = 3;
inline constexpr int32_t MAX_ITEM_SLOT = 3;
inline constexpr int32_t MAX_GRENADE_SLOT = 1;
}  // namespace Character

namespace GameMode {
inline constexpr int32_t STORY = 0;
inline constexpr int32_t UNLIMIT = 1;
inline constexpr int32_t RANK = 2;
}  // namespace GameMode

namespace GameState {
inline constexpr int32_t LOGO = 0;
inline constexpr int32_t TITLE = 1;
inline constexpr int32_t LOGIN = 2;
inline constexpr int32_t LOBBY = 3;
inline constexpr int32_t WORLDMAP = 4;
inline constexpr int32_t PLAY = 5;
}  // namespace GameState

// Model names of the ordinary zombies and their colour variant suffixes.
namespace Zombies {
inline constexpr const char* _01 = "SimpleZombies_01";
inline constexpr const char* _02 = "SimpleZombies_02";
inline constexpr const char* _03 = "SimpleZombies_03";
inline constexpr const char* _04 = "SimpleZombies_Punk";
inline constexpr const char* _05 = "SimpleZombies_BusinessMan";
inline constexpr const char* _06 = "SimpleZombies_Sherif";
inline constexpr const char* _07 = "SimpleZombies_Police";
inline constexpr const char* _08 = "SimpleZombies_RiotCop";
inline constexpr const char* _09 = "SimpleZombies_BeachBabe";
inline constexpr const char* _10 = "SimpleZombies_Nazi";
inline constexpr const char* _a = "_Blue";
inline constexpr const char* _b = "_Green";
inline constexpr const char* _c = "_Grey";
}  // namespace Zombies

// Text ids the game itself adds to the text table (besides those the screens name).
namespace TextId {
// Shown once at start-up when the save file could not be read and was set aside.
inline constexpr int32_t SAVE_DAMAGED = 1041;
// Shown in the lobby when a save failed (a full disk); the game keeps its progress in
// memory and tries again at the next save.
inline constexpr int32_t SAVE_FAILED = 1042;
}  // namespace TextId

}  // namespace gw
