#pragma once

// The built-in player. It plays through a driver session exactly as a person would:
// the lobby's buttons, the two touch sticks and the HUD buttons. It reads what is on
// screen and where things are (driver "get", "find", "ui"), never writes game state.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace gw {

class DriverSession;

namespace bot {

enum class PlayMode { Story, Infinity, Rank };

// The control scheme the bot plays with: the account's, or one it picks in the lobby's
// options first (normal controls let it aim with the second stick).
enum class Controls { Account, Easy, Normal };

// "story", "infinity", "rank"; false for anything else.
bool ParsePlayMode(const std::string& text, PlayMode& mode);
const char* PlayModeName(PlayMode mode);

struct GameRequest {
  PlayMode eMode = PlayMode::Story;
  int nDay = 1;        // story: 1 ... 25; ignored otherwise
  bool bNight = false;  // story only
  // Simulated seconds after which the bot gives up (outcome "timeout").
  float fMaxSeconds = 900.0f;
  // The double-drop toggle of the start panel (a rewarded advert before the game); off
  // plays at the normal drop rate.
  bool bDoubleDrops = false;
  // The HUD's grenade button throws without using up an item; false keeps the bot to
  // the grenades in its item slots.
  bool bGrenadeButton = true;
  Controls eControls = Controls::Normal;
  // The bot looks and decides once every this many frames.
  int nDecideFrames = 4;
};

struct GameOutcome {
  // "cleared" (story exit reached or night survived), "died", "ending" (day 25
  // cleared: the ending scene ran), "timeout", "refused" (the lobby would not start
  // the game, e.g. no stamina or the day is locked; strDetail says why).
  std::string strOutcome;
  std::string strDetail;
  int nStars = 0;
  int nScore = 0;
  int nKills = 0;
  float fTime = 0.0f;  // simulated seconds in the game scene
  int nGold = 0;
  int nFreeCash = 0;
  int nExp = 0;
  int nShots = 0;  // bullets fired
  int nHits = 0;   // bullets that hit a zombie

  nlohmann::json ToJson() const;
};

// Plays one game. Starts from the lobby (loads it when another scene is current),
// launches the game through the world map, plays it, closes the result popup (or
// watches the ending) and returns once the lobby is current again.
GameOutcome PlayGame(DriverSession& session, const GameRequest& request);

}  // namespace bot
}  // namespace gw
