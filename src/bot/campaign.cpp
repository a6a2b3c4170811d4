/*
 * Drives a new account through the story one game at a time and reports each game as a JSON line.
 * RunCampaign loops: it asks NextStoryStep what the live account needs next, spends time in the
 * lobby, plays, then checks the invariants and the save file before counting the result. Progress
 * is read back from the account on every round, so a lost game simply comes up again. The loop
 * ends on a finished story, a game limit, or too many losses or refusals of one step, and a
 * summary line and the exit code follow.
 */
#include "bot/campaign.h"

#include <chrono>
#include <iostream>
#include <sstream>
#include <vector>

#include "account/account.h"
#include "account/save_data.h"
#include "account/save_tool.h"
#include "bot/autoplay.h"
#include "bot/invariants.h"
#include "data/data_manager.h"
#include "platform/driver/driver_session.h"
#include "session/game_session.h"

namespace gw::bot {

using Json = nlohmann::json;

namespace {

constexpr int kStoryDays = 25;
// Used only when no game limit was given. Reaching it leaves byLimit false, so the run returns 1,
// whereas stopping at a requested limit can return 0.
constexpr int kSafetyGames = 400;  // no campaign needs more; a loop that does is a fault
constexpr int kMaxRefusals = 3;

// A reply without "ok" counts as not being in the lobby.
bool LobbyIsCurrent(DriverSession& session) {
  return session.Handle({{"cmd", "get"}, {"path", "LobbyScene.m_eLobbyStatus"}}).value("ok", false);
}

// Level and experience are those of the selected character only; the other values belong to the
// whole account.
Json AccountJson(const Account& a) {
  return {{"gold", a.GetGold()},      {"cash", a.GetCash()},
          {"free_cash", a.GetFreeCash()}, {"stamina", a.GetStamina()},
          {"level", a.GetPlayer(a.m_nCharSelectSlot).GetLevel()},
          {"exp", a.GetPlayer(a.m_nCharSelectSlot).GetExp()},
          {"day", a.m_nDay},          {"night", a.m_nNight},
          {"attendance", a.m_nAttendanceCount}};
}

// Whatever is neither a win nor "refused" is counted as a loss by RunCampaign.
bool IsWin(const std::string& outcome) { return outcome == "cleared" || outcome == "ending"; }

}  // namespace

// Works from the two counters alone. From 0 and 0 it gives day 1; 1 day and 0 nights gives night
// 1; 1 and 1 gives day 2; 25 and 24 gives night 25; 25 and 25 is done.
StoryStep NextStoryStep(int nDaysCleared, int nNightsCleared) {
  StoryStep step;
  // A night opens once the same day is cleared by day, so the two alternate.
  if (nNightsCleared < nDaysCleared && nNightsCleared < kStoryDays) {
    step.nDay = nNightsCleared + 1;
    step.bNight = true;
  } else if (nDaysCleared < kStoryDays) {
    step.nDay = nDaysCleared + 1;
  } else {
    step.bDone = true;
    step.nDay = kStoryDays;
  }
  return step;
}

// Has to run before the lobby opens, so that the answers are in place for the first reports.
void AnswerReportsLikeTheServer(DriverSession& session) {
  for (const char* script : {"updateMoney.php", "updateStage.php", "characterselect.php", "insertCharacter.php",
                             "updateAttendance.php", "updateADS.php", "updateinterADS.php"}) {
    session.Handle({{"cmd", "net"}, {"reply", {{"match", script}, {"body", "0|"}, {"always", true}}}});
  }
}

void ForgetSentRequests(DriverSession& session) { session.Handle({{"cmd", "net"}, {"clear", true}}); }

// Two presses that only ask for an advert plus the one that starts the game make 3; with any other
// advert setting a single press is counted.
int StaminaPerStart(const std::string& strAds) { return strAds == "none" || strAds == "fail" ? 3 : 1; }

// Goes from the file outward: the save tool, then loading, then the account rules, then agreement
// with the live account. The first failure is returned and the later checks are skipped, since
// each needs the one before it to hold.
std::string CheckSaveFile(const DataManager& data) {
  // The session points the save folder at its data folder.
  const std::string path = SaveData::pathForDocumentsFile("gwk.bin");
  // The save tool's own check first: what an operator would run on the file.
  const std::vector<std::string> args = {"gravewick-save", "check", path};
  // These pointers look into the strings of args, which must therefore stay alive and unchanged
  // until SaveToolMain returns.
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  std::ostringstream toolOut, toolErr;
  if (SaveToolMain(static_cast<int>(argv.size()), argv.data(), toolOut, toolErr) != 0) {
    std::string reason = toolErr.str();
    while (!reason.empty() && reason.back() == '\n') reason.pop_back();
    return "gravewick-save check: " + reason;
  }
  std::string error;
  const std::optional<SaveData> saved = SaveData::LoadGameData(path, &error);
  if (!saved) return "cannot read back: " + error;
  const Account& file = saved->GetAccount();
  std::vector<std::string> broken;
  CheckAccount(file, data.m_WeaponData, broken);
  if (!broken.empty()) return "the saved account breaks a rule: " + broken.front();
  // What the lobby shows after a game is what it read from the file; progress and
  // money must agree, or something was lost on the way.
  const Account& live = data.GetAccount();
  const std::pair<const char*, std::pair<std::int64_t, std::int64_t>> fields[] = {
      {"m_nDay", {file.m_nDay, live.m_nDay}},
      {"m_nNight", {file.m_nNight, live.m_nNight}},
      {"gold", {file.GetGold(), live.GetGold()}},
      {"cash", {file.GetCash(), live.GetCash()}},
      {"free cash", {file.GetFreeCash(), live.GetFreeCash()}}};
  // Reports only the first difference, in the order of the table: 4 days saved against 5 live
  // gives "m_nDay is 4 in the file but 5 in play".
  for (const auto& [name, values] : fields) {
    if (values.first != values.second) {
      return std::string(name) + " is " + std::to_string(values.first) + " in the file but " +
             std::to_string(values.second) + " in play";
    }
  }
  return "";
}

int RunCampaign(const CampaignOptions& options, std::ostream& out) {
  const auto wallStart = std::chrono::steady_clock::now();
  // A campaign starts from a new account: its session owns tables and account of its own.
  DriverSession session(options.ToDriverOptions());
  if (options.fnSessionStarted) options.fnSessionStarted(session);
  if (options.strServer == "fake") AnswerReportsLikeTheServer(session);
  InvariantWatch watch(session.world(), options.bEveryFrame);
  LobbyActions lobby(session, options.budget);
  // The hook holds watch by reference; watch is declared before lobby and so outlives it. It is
  // set before EnterLobby so that it is already there when the lobby first opens.
  lobby.fnAfterCommand = [&watch](const std::string& command) { watch.CheckNow("lobby " + command); };
  lobby.EnterLobby();

  const int limit = options.nMaxGames > 0 ? options.nMaxGames : kSafetyGames;
  int games = 0, wins = 0, losses = 0, refusals = 0, saveFailures = 0, checkIns = 0;
  int inARow = 0, refusedInARow = 0;
  int daysSlept = 0, gamesToday = 0;
  bool sawEnding = false;
  double playTime = 0.0;
  StoryStep last{};
  std::string stopped;
  bool byLimit = false;

  while (true) {
    const Account& a = session.game().Data().GetAccount();
    const StoryStep step = NextStoryStep(a.m_nDay, a.m_nNight);
    // Tested before the limit, so a story finished by the very last permitted game is reported as
    // done.
    if (step.bDone) {
      stopped = "the story is done";
      break;
    }
    if (games >= limit) {
      stopped = options.nMaxGames > 0 ? "game limit" : "too many games";
      byLimit = options.nMaxGames > 0;
      break;
    }
    // One record per round: sleeping, waiting for stamina and the visit all write into it, and it
    // ends up under "lobby" in the game's line.
    LobbyVisit visit;
    // Lost and refused games use up the day too. With the default of 5, the sleep comes before the
    // sixth game.
    if (gamesToday >= options.nGamesPerDay) {
      lobby.SleepUntilNextMorning(visit);
      ++daysSlept;
      gamesToday = 0;
    }
    lobby.WaitForStamina(visit, StaminaPerStart(options.strAds));
    lobby.Visit(visit);
    checkIns += visit.bCheckedIn ? 1 : 0;

    GameRequest request;
    request.eMode = PlayMode::Story;
    request.nDay = step.nDay;
    request.bNight = step.bNight;
    request.fMaxSeconds = options.fGameSeconds;
    // Taken after the lobby visit, so the frames of that visit are not counted in this game's
    // line.
    const std::uint64_t framesBefore = watch.Frames();
    const GameOutcome outcome = options.Play(session, request);
    ++games;
    ++gamesToday;

    Json line = {{"game", games}, {"mode", "story"}, {"day", step.nDay}, {"night", step.bNight}};
    line.update(outcome.ToJson());
    // The lobby is reopened before the checks below, and the next round's visit needs it as well.
    // The violation stays on record, so the run cannot return 0 even if every later game goes
    // well.
    if (!LobbyIsCurrent(session)) {
      watch.violations().Add("after game " + std::to_string(games), "the bot did not hand back to the lobby");
      lobby.EnterLobby();
    }
    line["objects"] = watch.AfterGame(games, outcome.strOutcome != "refused");
    const std::string save = CheckSaveFile(session.game().Data());
    line["save"] = save.empty() ? "ok" : save;
    if (!save.empty()) ++saveFailures;
    line["account"] = AccountJson(session.game().Data().GetAccount());
    line["lobby"] = visit.ToJson();
    if (options.bEveryFrame) line["frames"] = watch.Frames() - framesBefore;
    line["violations"] = watch.violations().Count();
    out << line.dump() << '\n' << std::flush;

    playTime += outcome.fTime;
    sawEnding = sawEnding || outcome.strOutcome == "ending";
    // On the first game last is still day 1 by day, which matches the step, but the counters start
    // at 0, so the result is 1 either way.
    const bool same = step.nDay == last.nDay && step.bNight == last.bNight;
    last = step;
    if (IsWin(outcome.strOutcome)) {
      ++wins;
      inARow = refusedInARow = 0;
    } else if (outcome.strOutcome == "refused") {
      // inARow is left alone here: a loss, a refusal and another loss of the same step make two
      // losses. A loss, in contrast, sets the refusal count back to 0.
      ++refusals;
      refusedInARow = same ? refusedInARow + 1 : 1;
    } else {
      ++losses;
      inARow = same ? inARow + 1 : 1;
      refusedInARow = 0;
    }
    // Comes before fnAfterGame, so that hook finds the record of sent requests already emptied.
    if (options.strServer == "fake") ForgetSentRequests(session);
    if (options.fnAfterGame) options.fnAfterGame(games, session);
    const std::string which = std::string(step.bNight ? "night " : "day ") + std::to_string(step.nDay);
    if (refusedInARow >= kMaxRefusals) {
      stopped = which + " was refused " + std::to_string(refusedInARow) + " times: " + outcome.strDetail;
      break;
    }
    if (inARow >= options.nMaxTries) {
      stopped = which + " was lost " + std::to_string(inARow) + " times in a row (last: " + outcome.strOutcome +
                (outcome.strDetail.empty() ? "" : ", " + outcome.strDetail) + ")";
      break;
    }
  }

  const Account& a = session.game().Data().GetAccount();
  // Cleared counters are not enough: an "ending" outcome must have been seen in this run, and the
  // lobby must be current again.
  const bool done = NextStoryStep(a.m_nDay, a.m_nNight).bDone && sawEnding && LobbyIsCurrent(session);
  Json summary = {{"summary", "campaign"},
                  {"seed", options.nSeed},
                  {"games", games},
                  {"wins", wins},
                  {"losses", losses},
                  {"refused", refusals},
                  {"days", a.m_nDay},
                  {"nights", a.m_nNight},
                  {"ending", sawEnding},
                  {"completed", done},
                  {"gold", a.GetGold()},
                  {"free_cash", a.GetFreeCash()},
                  {"level", a.GetPlayer(a.m_nCharSelectSlot).GetLevel()},
                  {"time", playTime},
                  {"days_slept", daysSlept},
                  {"check_ins", checkIns},
                  {"save_failures", saveFailures},
                  {"violations", watch.violations().ToJson()},
                  {"stopped", stopped}};
  if (options.bEveryFrame) summary["frames"] = watch.Frames();
  out << summary.dump() << '\n' << std::flush;
  // Wall time and memory differ from run to run; they go to the log, not the summary.
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  std::cerr << "campaign: " << games << " games in " << wall << " s wall time; lobby objects "
            << watch.LobbyObjects() << " (growth " << watch.ObjectGrowth() << "), resident memory growth "
            << watch.ResidentGrowth() / 1024 << " KiB\n";
  const bool clean = saveFailures == 0 && watch.violations().Count() == 0;
  // Lost games do not matter in themselves, but stopping because of repeated losses or refusals
  // leaves both done and byLimit false and gives 1.
  return clean && (done || byLimit) ? 0 : 1;
}

}  // namespace gw::bot
