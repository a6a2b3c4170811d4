#pragma once

// The whole story from a new account, played by the bot as a player would: day 1 by
// day, night 1 once its gate opens, day 2, ... through day 25 and its ending, back to
// the lobby each time, with the lobby's own buttons in between (check-in, repairs,
// equipment, enchants, boxes) and the clock moved to pass the time. One JSON line per
// game and one at the end; the save file is checked after every game.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

#include <nlohmann/json.hpp>

#include "bot/autoplay.h"
#include "bot/bot_run.h"
#include "bot/lobby_actions.h"

namespace gw {

class DataManager;
class DriverSession;

namespace bot {

struct CampaignOptions : BotRunOptions {
  int nMaxGames = 0;        // stop after this many games; 0: until the story is done
  int nMaxTries = 6;        // the same game lost this often in a row ends the campaign
  int nGamesPerDay = 5;     // then the player sleeps until the next morning
  float fGameSeconds = 900.0f;
  // Called once the session is made, before the lobby first opens (tests use it to
  // watch the server link).
  std::function<void(DriverSession& session)> fnSessionStarted;
  // Called after each game's line is written, with the lobby current (tests use it to
  // disturb the run, e.g. to stop the server).
  std::function<void(int nGame, DriverSession& session)> fnAfterGame;
};

// Where the story stands: the next game to play, or none when all 25 days and nights
// are cleared.
struct StoryStep {
  bool bDone = false;
  int nDay = 1;
  bool bNight = false;
};
StoryStep NextStoryStep(int nDaysCleared, int nNightsCleared);

// Stamina a story start may take: without a loadable interstitial advert the start
// button only asks for one on its first two presses, and every press costs a point.
int StaminaPerStart(const std::string& strAds);

// With the recording stand-in for the server ("fake"), every report is answered as the
// real server does ("0|", stored), so requests do not pile up unanswered over a long run;
// `ForgetSentRequests` drops the record of what was sent (once per game).
void AnswerReportsLikeTheServer(DriverSession& session);
void ForgetSentRequests(DriverSession& session);

// Reads the session's save file as the save tool does and checks the account in it
// with the account rules and against the account in play; "" when all is well.
std::string CheckSaveFile(const DataManager& data);

// Plays the campaign; writes the lines to `out`. Returns 0 when the story was finished
// (or the game limit reached) with every save valid and no rule broken, else 1.
int RunCampaign(const CampaignOptions& options, std::ostream& out);

}  // namespace bot
}  // namespace gw
