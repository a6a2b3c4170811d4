// Games played to their end by a mouse and keyboard player, as a person would: no
// scripted result, the zombies win.
#include "desktop_play.h"

#include <gtest/gtest.h>
#ifdef GW_WITH_SERVER
#include <signal.h>
#include <sqlite3.h>

#include "test_server_process.h"
#endif

namespace gw::render {
namespace {

class PlayedToTheEnd : public DesktopPlay {};

TEST_F(PlayedToTheEnd, AStoryDayFromTheTitleToTheLobbyByMouse) {
  Play play;
  play.Shot(100, "title")
      .Click(100, "UI/Frontend/Title", "ib_Start")  // too early: the title waits its 3 seconds
      .Shot(150, "waiting")
      .Click(200, "UI/Frontend/Title", "ib_Start")
      .Shot(300, "lobby")
      .Click(320, kLobby, "ib_Stage01")
      .Click(340, kLobby, "ib_Day01")
      .Shot(350, "preview")
      .Click(360, kLobby, "ib_GameStart")  // double drops are ticked: the house advert plays first
      .Shot(420, "advert")
      .Shot(800, "game")
      .Line("810 mouse 640 250 down")  // hold the left button over the street: the gun fires
      .Line("1100 mouse 640 250 up")
      .Shot(1100, "shooting")
      .Key(1110, "Escape")
      .Shot(1120, "paused")
      .Click(1130, kHud, "ib_Resume")
      .Shot(1140, "resumed")
      .Line("1150 key S down")  // down the street toward the exit, into the dead
      .Line("1450 key S up")      // and there the zombies win
      .Shot(3400, "dead")
      .Shot(3600, "result")
      .Click(3610, kHud, "ib_ResultOK")
      .Shot(4000, "back");
  // The world drawn at the lowest graphics level: the same game in half the time.
  const std::string out = PlayFromTitle(play, 4001, {"--ads", "house", "--graphics", "0", "--seed", "7",
                                                     "--clock", "2027-03-10T12:00:00"}, 600);

  EXPECT_EQ(ShotState(out, "waiting")["scene"], "Title") << out;
  EXPECT_EQ(ShotState(out, "lobby")["scene"], "Lobby") << out;
  auto advert = ShotState(out, "advert");
  EXPECT_EQ(advert["scene"], "Lobby");
  EXPECT_EQ(advert["stamina"], "4") << "the start took one stamina";
  // The house advert's panel covers the lobby with its amber title in the middle.
  EXPECT_GT(Look(Picture("advert"), 495, 255, 785, 300, [](int r, int g, int b) { return r > 180 && g > 120 && b < 100; }).share, 0.1);
  auto game = ShotState(out, "game");
  EXPECT_EQ(game["scene"], "Day01") << out;
  EXPECT_EQ(game["mode"], "0");
  auto shooting = ShotState(out, "shooting");
  EXPECT_GT(std::stoi(shooting["fires"]), 3) << out;
  EXPECT_GT(std::stoi(shooting["hits"]), 0) << "the easy scheme aims at the zombie in reach";
  auto paused = ShotState(out, "paused");
  EXPECT_EQ(paused["paused"], "1") << out;
  EXPECT_EQ(paused["time_scale"], "0.00");
  // The game's own pause menu: its Resume button in the middle, nothing dimmed over it.
  EXPECT_GT(Look(Picture("paused"), 500, 180, 780, 220, Bright).share, 0.02) << "the Resume caption";
  auto resumed = ShotState(out, "resumed");
  EXPECT_EQ(resumed["paused"], "0");
  EXPECT_EQ(resumed["time_scale"], "1.00");
  EXPECT_EQ(resumed["dead"], "0");
  // Nothing ended the game but the zombies: a dead character earns no star.
  auto dead = ShotState(out, "dead");
  EXPECT_EQ(dead["result"], "1") << out;
  EXPECT_EQ(dead["dead"], "1") << out;
  EXPECT_EQ(dead["stars"], "0");
  // The popup of a lost game: dark red, its banner captioned in white.
  const Image result = Picture("result");
  EXPECT_GT(Look(result, 300, 190, 980, 290, [](int r, int g, int b) { return r > 90 && g < 30 && b < 30; }).share, 0.8)
      << "the red popup";
  EXPECT_GT(Look(result, 480, 100, 800, 170, Bright).share, 0.05) << "the result banner's caption";
  EXPECT_EQ(ShotState(out, "back")["scene"], "Lobby") << "OK, then the interstitial, leads to the lobby";
}

}  // namespace
}  // namespace gw::render

#ifdef GW_WITH_SERVER
namespace gw::render {
namespace {

// The leaderboards hold the best results of the day that infinity games reach (a game
// started from the ranking panel keeps no record of its own). So: the board first, an
// infinity game played until the zombies win, and the board again, from a real server on
// SQLite with a clock of its own.
TEST_F(PlayedToTheEnd, AnInfinityGameReachesTheBoardByMouse) {
  const fs::path clock = m_Dir / "server_clock";
  std::ofstream(clock) << "1804680000\n";  // 2027-03-10 12:00 UTC
  gw::server::test::ServerProcess server(m_Dir, {"--threads", "1", "--test-clock", clock.string()});
  ASSERT_GT(server.Port(), 0) << server.Output();
  const std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/";
  Play play;
  play.Click(200, "UI/Frontend/Title", "ib_Start")
      .Click(320, kLobby, "ib_Rank")
      .Shot(420, "board_before")
      .Click(440, kLobby, "ib_InfiniteMode")
      .Click(470, kLobby, "ib_InfinityStart")  // the house advert for double drops, then the game
      .Shot(900, "game")
      .Line("910 key D down")  // up the west road, where the dead stand
      .Line("1630 key D up")
      .Line("1630 mouse 640 250 down")  // and fire until the zombies win
      .Line("4650 mouse 640 250 up")
      .Shot(4690, "result")
      .Click(4700, kHud, "ib_ResultOK")
      .Shot(5100, "lobby")
      .Click(5150, kLobby, "ib_Rank")
      .Shot(5300, "board");
  // The seed is the game's default one (0x5EED5EED), written out so the run stays this one.
  const std::string out = PlayFromTitle(play, 5301, {"--ads", "house", "--graphics", "0", "--server", url, "--seed",
                                                     "1592614637", "--clock", "2027-03-10T12:00:00"}, 900);
  EXPECT_EQ(server.Stop(SIGTERM), 0) << server.Output();

  EXPECT_EQ(ShotState(out, "board_before")["mode"], "2") << out;
  EXPECT_EQ(ShotState(out, "game")["scene"], "Infinity") << out;
  EXPECT_EQ(ShotState(out, "game")["mode"], "1");
  auto result = ShotState(out, "result");
  EXPECT_EQ(result["result"], "1") << out;
  EXPECT_EQ(result["dead"], "1");
  const int kills = std::stoi(result["kills"]);
  EXPECT_GT(kills, 0) << "the easy scheme aims at the zombies that come";
  auto board = ShotState(out, "board");
  EXPECT_EQ(board["scene"], "Lobby");
  EXPECT_EQ(board["mode"], "2");

  // The server keeps the game's figures as the player's results of its day.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2((m_Dir / "gravewick.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  int rows = 0, score = -1, kill = -1, time = -1;
  if (sqlite3_prepare_v2(db, "SELECT score, kill, time FROM day_results", -1, &st, nullptr) ==
      SQLITE_OK) {
    while (sqlite3_step(st) == SQLITE_ROW) {
      ++rows;
      score = sqlite3_column_int(st, 0);
      kill = sqlite3_column_int(st, 1);
      time = sqlite3_column_int(st, 2);
    }
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  EXPECT_EQ(rows, 1) << server.Output();
  EXPECT_GT(score, 0);
  EXPECT_EQ(kill, kills);
  EXPECT_GT(time, 20) << "the seconds the game lasted";
  // And the panel shows them in the player's own row: "0" before, more digits after.
  const auto digits = [](const Image& img, int x0, int x1) { return Look(img, x0, 172, x1, 206, Bright).share; };
  const Image before = Picture("board_before"), after = Picture("board");
  EXPECT_GT(digits(after, 530, 600), digits(before, 530, 600) * 1.5) << "the score";
  EXPECT_GT(digits(after, 700, 745), digits(before, 700, 745) * 1.3) << "the survival time";
}

}  // namespace
}  // namespace gw::render
#endif
