/*
 * Plays a set number of bot games in one driver session and prints a JSON line after each, then a
 * summary. Each round visits the lobby, plays the game SoakGame picks for that index, then
 * measures objects, memory and the save. One InvariantWatch lives through the whole run and
 * gathers violations from lobby commands, games and the final memory check. The return value rests
 * on that shared list and the count of bad saves, so each check must report before the last line.
 */
#include "bot/soak.h"

#include <chrono>
#include <iostream>
#include <map>

#include "account/account.h"
#include "bot/campaign.h"
#include "bot/invariants.h"
#include "data/data_manager.h"
#include "platform/driver/driver_session.h"
#include "session/game_session.h"

namespace gw::bot {

using Json = nlohmann::json;

// Mode and day depend on the index alone, so a run can be repeated. Index 5 is kind 1 in round 1:
// a night game on day 7 % 25 + 1 = 8. Index 101 is round 25, where 175 % 25 is 0, so day 1 comes
// again.
GameRequest SoakGame(int nIndex, float fGameSeconds) {
  GameRequest request;
  request.fMaxSeconds = fGameSeconds;
  // Four kinds in turn; the story days step by 7 so that 25 story games of each
  // kind visit every day once (7 and 25 share no factor).
  const int kind = nIndex % 4;
  const int round = nIndex / 4;
  if (kind == 2) {
    request.eMode = PlayMode::Infinity;
  } else if (kind == 3) {
    request.eMode = PlayMode::Rank;
  } else {
    request.eMode = PlayMode::Story;
    request.bNight = kind == 1;
    request.nDay = (round * 7) % 25 + 1;
  }
  return request;
}

namespace {

// The soak plays every day and night, so it starts from an account that has cleared
// them all, with gold for repairs: the lobby then offers every game.
void OpenEverything(DriverSession& session) {
  session.Handle({{"cmd", "scene"}, {"name", "Lobby"}});
  session.Handle({{"cmd", "set"}, {"path", "Account.m_nDay"}, {"value", 25}});
  session.Handle({{"cmd", "set"}, {"path", "Account.m_nNight"}, {"value", 25}});
  session.Handle({{"cmd", "set"}, {"path", "Account.m_strGold"}, {"value", Account::EncodeAmount(500000)}});
  // Closing the option menu saves the account, and the next lobby start reads it.
  session.Handle({{"cmd", "call"}, {"handler", "OnPressOptionClose"}});
  session.Handle({{"cmd", "scene"}, {"name", "Lobby"}});
}

}  // namespace

int RunSoak(const SoakOptions& options, std::ostream& out) {
  const auto wallStart = std::chrono::steady_clock::now();
  DriverSession session(options.ToDriverOptions());
  if (options.strServer == "fake") AnswerReportsLikeTheServer(session);
  OpenEverything(session);
  InvariantWatch watch(session.world(), options.bEveryFrame);
  LobbyActions lobby(session, options.budget);
  // The callback refers to watch, which is declared before lobby and so is destroyed after it.
  lobby.fnAfterCommand = [&watch](const std::string& command) { watch.CheckNow("lobby " + command); };

  std::map<std::string, int> outcomes;
  int saveFailures = 0;
  std::size_t rssAfterFirst = 0;
  for (int i = 0; i < options.nGames; ++i) {
    LobbyVisit visit;
    // Every fifth game the player comes back the next morning.
    if (i > 0 && i % 5 == 0) lobby.SleepUntilNextMorning(visit);
    lobby.WaitForStamina(visit, StaminaPerStart(options.strAds));
    lobby.Visit(visit);
    const GameRequest request = SoakGame(i, options.fGameSeconds);
    // Read after the lobby visit, so that the frames spent there are left out of this game's
    // count.
    const std::uint64_t framesBefore = watch.Frames();
    const GameOutcome outcome = options.Play(session, request);
    ++outcomes[outcome.strOutcome];

    Json line = {{"game", i + 1}, {"mode", PlayModeName(request.eMode)}};
    if (request.eMode == PlayMode::Story) line["day"] = request.nDay, line["night"] = request.bNight;
    line.update(outcome.ToJson());
    // A failed read of the lobby's status is taken to mean that the game did not end there. It is
    // recorded and the lobby is entered again, so that the next round still starts from it.
    if (!session.Handle({{"cmd", "get"}, {"path", "LobbyScene.m_eLobbyStatus"}}).value("ok", false)) {
      watch.violations().Add("after game " + std::to_string(i + 1), "the bot did not hand back to the lobby");
      lobby.EnterLobby();
    }
    line["objects"] = watch.AfterGame(i + 1, outcome.strOutcome != "refused");
    // The baseline comes after the first game, so what start-up and first use load does not count
    // as growth.
    if (i == 0) rssAfterFirst = ResidentBytes();
    line["memory_kib"] = ResidentBytes() / 1024;
    line["heap_kib"] = HeapInUseBytes() / 1024;
    const std::string save = CheckSaveFile(session.game().Data());
    line["save"] = save.empty() ? "ok" : save;
    if (!save.empty()) ++saveFailures;
    if (options.bEveryFrame) line["frames"] = watch.Frames() - framesBefore;
    line["violations"] = watch.violations().Count();
    if (!visit.vecErrors.empty()) line["lobby"] = visit.ToJson();
    out << line.dump() << '\n' << std::flush;
    if (options.strServer == "fake") ForgetSentRequests(session);
  }

  // Both sides turn signed first because memory may shrink: 190 MiB after 200 MiB has to give -10
  // MiB, not a huge unsigned number.
  const std::int64_t growth = static_cast<std::int64_t>(ResidentBytes()) - static_cast<std::int64_t>(rssAfterFirst);
  // With a single game there is no later game to compare. The 64-bit factor keeps the product out
  // of int range trouble: 64 MiB is 67108864 bytes, but 2048 MiB would no longer fit an int.
  if (options.nGames > 1 && growth > std::int64_t{options.nMaxGrowthMiB} * 1024 * 1024) {
    watch.violations().Add("end of the soak", "resident memory grew by " + std::to_string(growth / 1024) +
                                                  " KiB after the first game");
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  Json summary = {{"summary", "soak"},
                  {"seed", options.nSeed},
                  {"games", options.nGames},
                  {"outcomes", outcomes},
                  {"save_failures", saveFailures},
                  {"violations", watch.violations().ToJson()},
                  {"objects", {{"lobby_first", watch.LobbyObjects() - watch.ObjectGrowth()},
                               {"lobby_last", watch.LobbyObjects()},
                               {"growth", watch.ObjectGrowth()},
                               {"max_in_a_frame", watch.MaxObjects()}}},
                  {"memory_kib", {{"after_first_game", rssAfterFirst / 1024},
                                  {"at_end", ResidentBytes() / 1024},
                                  {"growth", growth / 1024}}},
                  {"wall_seconds", wall}};
  if (options.bEveryFrame) summary["frames"] = watch.Frames();
  out << summary.dump() << '\n' << std::flush;
  return saveFailures == 0 && watch.violations().Count() == 0 ? 0 : 1;
}

}  // namespace gw::bot
