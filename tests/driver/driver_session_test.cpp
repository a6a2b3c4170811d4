/*
 * Drives a DriverSession as an outside program would: one JSON command per line goes in, and one
 * JSON reply with "ok" and either results or an "error" comes out. Most tests load the DriverTest
 * scene, send input, step some frames and then read controller fields or widgets by path. Input
 * often shows its effect only after a step, so the order of commands matters. Later tests cover
 * start-up options, the script runner that matches replies against expectations, and where a
 * driven session keeps its saves.
 */
#include "platform/driver/driver_session.h"

#include <gtest/gtest.h>

#include <sstream>

#include "account/save_data.h"
#include "data/data_manager.h"
#include "platform/driver/driver_script.h"
#include "session/game_session.h"

#include <filesystem>

namespace gw {
namespace {

using Json = nlohmann::json;

// Every test gets a new session with a fixed clock and adverts that fill, so replies do not depend
// on the real time or on an earlier test.
class DriverTest : public ::testing::Test {
 protected:
  // Built here rather than in a constructor, where a virtual call would not reach an Options()
  // overridden by a derived fixture.
  void SetUp() override { session = std::make_unique<DriverSession>(Options()); }
  virtual DriverOptions Options() {
    DriverOptions o;
    o.strClock = "2026-12-24T08:00:00";
    o.strAds = "fill";
    return o;
  }
  // Parsing throws on an empty reply, so a line that gets no answer has to go to HandleLine
  // directly.
  Json Send(const std::string& line) { return Json::parse(session->HandleLine(line)); }
  Json Value(const std::string& path) {
    // The reply is not const on purpose of use below: reading a missing "value" then gives null,
    // so a failed get is reported and the test carries on.
    Json r = Send(Json{{"cmd", "get"}, {"path", path}}.dump());
    EXPECT_TRUE(r["ok"].get<bool>()) << path << ": " << r.dump();
    return r["value"];
  }
  // ASSERT_EQ needs a void function and leaves only this helper, not the test that called it.
  void Scene() { ASSERT_EQ(Send(R"({"cmd":"scene","name":"DriverTest"})")["ok"], true); }
  std::unique_ptr<DriverSession> session;
};

TEST_F(DriverTest, BadCommandsAnswerWithAnError) {
  Scene();
  struct Case {
    const char* line;
    const char* error;
  };
  // Messages are compared in full, so their wording is part of the protocol. Checks run from type
  // to range: "2" is not a number at all, while 1.5 is a number but not a whole one. A button that
  // is missing, one that cannot be pressed and one that is not held each get their own message.
  const Case cases[] = {
      {"not json", "not valid JSON"},
      {"[1,2]", "a command is a JSON object"},
      {R"({"name":"x"})", "a command needs \"cmd\" (a string)"},
      {R"({"cmd":"fly"})", "unknown command \"fly\""},
      {R"({"cmd":"scene","name":"Nowhere"})", "unknown scene \"Nowhere\""},
      {R"({"cmd":"scene","name":"../etc"})", "unknown scene \"../etc\""},
      {R"({"cmd":"scene"})", "\"name\" is missing"},
      {R"({"cmd":"step","frames":-1})", "\"frames\" must be a whole number from 0 to 10000000"},
      {R"({"cmd":"step","frames":1.5})", "\"frames\" must be a whole number from 0 to 10000000"},
      {R"({"cmd":"step","frames":"2"})", "\"frames\" must be a number"},
      {R"({"cmd":"press","button":"ib_Nope"})", "no button named \"ib_Nope\""},
      {R"({"cmd":"press","button":"ib_Locked"})", "button \"ib_Locked\" is hidden or disabled"},
      {R"({"cmd":"press","button":"ib_Secret"})", "button \"ib_Secret\" is hidden or disabled"},
      {R"({"cmd":"press","button":7})", "\"button\" must be a string"},
      {R"({"cmd":"release","button":"ib_Fire"})", "button \"ib_Fire\" is not held"},
      {R"({"cmd":"call","handler":"OnFly"})", "the scene controller has no handler \"OnFly\""},
      {R"({"cmd":"call","handler":"OnPressTestButton"})", "handler \"OnPressTestButton\" takes a button: give \"button\""},
      {R"({"cmd":"stick","name":"Joystick0","phase":"dragged"})", "\"phase\" must be began, moved, stationary, ended or none"},
      {R"({"cmd":"key","key":"Space"})", "\"down\" is missing"},
      {R"({"cmd":"get","path":"ui.lb_Count.colour"})", "unknown ui property \"colour\"; use text, visible, enabled, sprite, alpha, value or fill"},
      {R"({"cmd":"get","path":"ui.nothing.text"})", "no widget named \"nothing\""},
      {R"({"cmd":"get","path":"ui.lb_Count"})", "a ui path is ui.<widget>.<property>"},
      {R"({"cmd":"set","path":"ui.ib_Add.enabled","value":"yes"})", "ui.ib_Add.enabled takes true or false"},
      {R"({"cmd":"set","path":"ui.spr_Gauge.text","value":"x"})", "widget \"spr_Gauge\" shows no text"},
      {R"({"cmd":"set","path":"DriverTestScene.m_nCount"})", "\"value\" is missing"},
      {R"({"cmd":"clock","set":"yesterday"})", "\"set\" is not an ISO-8601 date-time: yesterday"},
      {R"({"cmd":"ads","mode":"lots"})", "\"mode\" must be fill, none, fail, close or house"},
      {R"({"cmd":"find"})", "give \"tag\" or \"name\""},
  };
  for (const Case& c : cases) {
    // All cases share one session, so an error must leave it able to answer the next command.
    const Json r = Send(c.line);
    EXPECT_EQ(r["ok"], false) << c.line;
    // value() supplies "" when there is no error; operator[] on a const object must not be used
    // with a missing key.
    EXPECT_EQ(r.value("error", ""), c.error) << c.line;
  }
}

TEST_F(DriverTest, ReflectedPathsReadAndWriteWithTypeChecks) {
  Scene();
  EXPECT_EQ(Send(R"({"cmd":"set","path":"DriverTestScene.m_nCount","value":41})")["ok"], true);
  EXPECT_EQ(Value("DriverTestScene.m_nCount"), 41);
  // A value of the wrong type is refused, and the error has to name the path so a script's author
  // can find it.
  const Json wrong = Send(R"({"cmd":"set","path":"DriverTestScene.m_nCount","value":"many"})");
  EXPECT_EQ(wrong["ok"], false);
  EXPECT_NE(wrong["error"].get<std::string>().find("DriverTestScene.m_nCount"), std::string::npos);
  EXPECT_EQ(Send(R"({"cmd":"get","path":"DriverTestScene.m_nNope"})")["ok"], false);
  // Paths can start at the Account root as well as at the scene; index 2 exists, while 9 is past
  // the end and fails.
  EXPECT_EQ(Send(R"({"cmd":"set","path":"Account.m_Player[2].m_nLevel","value":9})")["ok"], true);
  EXPECT_EQ(Value("Account.m_Player[2].m_nLevel"), 9);
  EXPECT_EQ(Send(R"({"cmd":"get","path":"Account.m_Player[9].m_nLevel"})")["ok"], false);
}

TEST_F(DriverTest, PressDispatchesOnTheButtonsName) {
  Scene();
  // One handler serves both buttons and tells them apart by name: two adds make 2, then the double
  // makes 4.
  Send(R"({"cmd":"press","button":"ib_Add"})");
  Send(R"({"cmd":"press","button":"ib_Add"})");
  Send(R"({"cmd":"press","button":"ib_Double"})");
  EXPECT_EQ(Value("DriverTestScene.m_nCount"), 4);
  EXPECT_EQ(Value("DriverTestScene.m_strLastButton"), "ib_Double");
  // The label is compared after a frame has run, and its text comes back with the colour markup
  // still in it.
  Send(R"({"cmd":"step"})");
  EXPECT_EQ(Value("ui.lb_Count.text"), "[ffcc00]Count[-] 4");
  // "call" reaches the same handler, with the named button.
  EXPECT_EQ(Send(R"({"cmd":"call","handler":"OnPressTestButton","button":"ib_Add"})")["ok"], true);
  EXPECT_EQ(Value("DriverTestScene.m_nCount"), 5);
  EXPECT_EQ(Send(R"({"cmd":"call","handler":"OnPressReset"})")["ok"], true);
  EXPECT_EQ(Value("DriverTestScene.m_nCount"), 0);
}

TEST_F(DriverTest, UiStateCanBeChangedAndIsHonoured) {
  Scene();
  // Hiding a button through a path must also block presses, just as hiding it in the layout does.
  EXPECT_EQ(Send(R"({"cmd":"set","path":"ui.ib_Add.visible","value":false})")["ok"], true);
  EXPECT_EQ(Send(R"({"cmd":"press","button":"ib_Add"})")["ok"], false);
  EXPECT_EQ(Value("ui.ib_Add.visible"), false);
  Send(R"({"cmd":"set","path":"ui.ib_Locked.enabled","value":true})");
  EXPECT_EQ(Send(R"({"cmd":"press","button":"ib_Locked"})")["ok"], true);
  // Fill is limited to 1, so setting 2 succeeds but reads back as 1.0.
  Send(R"({"cmd":"set","path":"ui.spr_Gauge.fill","value":2})");
  EXPECT_EQ(Value("ui.spr_Gauge.fill"), 1.0);
  // 0.25 has an exact binary form, so it survives a trip through float and can be compared with
  // plain equality.
  Send(R"({"cmd":"set","path":"ui.spr_Gauge.alpha","value":0.25})");
  EXPECT_EQ(Value("ui.spr_Gauge.alpha"), 0.25);
  Send(R"({"cmd":"set","path":"ui.tg_Music.value","value":false})");
  EXPECT_EQ(Value("ui.tg_Music.value"), false);
  const Json listing = Send(R"({"cmd":"ui"})");
  // The listing shows visible widgets only, although a hidden one can still be read by its path.
  for (const Json& w : listing["widgets"]) {
    EXPECT_NE(w["name"], "ib_Add");      // hidden above
    EXPECT_NE(w["name"], "ib_Secret");   // hidden by its layout
  }
}

TEST_F(DriverTest, HeldButtonStaysHeldUntilReleased) {
  Scene();
  // The reply marks this button as held, so it stays down across steps until a release.
  EXPECT_EQ(Send(R"({"cmd":"press","button":"ib_Fire"})")["held"], true);
  Send(R"({"cmd":"step","frames":5})");
  EXPECT_EQ(Send(R"({"cmd":"release","button":"ib_Fire"})")["ok"], true);
  // The five frames after the release must add nothing: ten frames run in all, but only the five
  // held ones fire.
  Send(R"({"cmd":"step","frames":5})");
  EXPECT_EQ(Value("DriverTestScene.m_nShots"), 5);
  EXPECT_EQ(Value("DriverTestScene.m_bFiring"), false);
}

TEST_F(DriverTest, SticksAndKeysReachTheController) {
  Scene();
  Send(R"({"cmd":"stick","name":"Joystick0","x":0.5,"y":1,"phase":"moved"})");
  Send(R"({"cmd":"key","key":"Space","down":true})");
  Send(R"({"cmd":"step"})");
  EXPECT_EQ(Value("DriverTestScene.m_fStickX"), 0.5);
  // Phases count from 0 in the order the error message lists them: began is 0, moved is 1, none is
  // 4.
  EXPECT_EQ(Value("DriverTestScene.m_nStickPhase"), 1);
  EXPECT_EQ(Value("DriverTestScene.m_bSpace"), true);
  // No x or y is needed here. After two frames the controller reads 4, so "ended" does not linger
  // but gives way to none.
  Send(R"({"cmd":"stick","name":"Joystick0","phase":"ended"})");
  Send(R"({"cmd":"step","frames":2})");
  EXPECT_EQ(Value("DriverTestScene.m_nStickPhase"), 4);
}

TEST_F(DriverTest, ClockMovesWithFramesAndCommands) {
  EXPECT_EQ(Send(R"({"cmd":"clock"})")["now"], "2026-12-24T08:00:00");
  // Four frames of 0.25 seconds make one second, hence 08:00:01; advancing 3600 seconds then gives
  // 09:00:01.
  Send(R"({"cmd":"step","frames":4,"dt":0.25})");  // local time follows simulated time
  EXPECT_EQ(Send(R"({"cmd":"clock"})")["now"], "2026-12-24T08:00:01");
  EXPECT_EQ(Send(R"({"cmd":"clock","advance":3600})")["now"], "2026-12-24T09:00:01");
  const Json set = Send(R"({"cmd":"clock","set":"2027-01-01T00:00:00"})");
  EXPECT_EQ(set["now"], "2027-01-01T00:00:00");
  // Ticks are 100-nanosecond units counted from 1 January of year 1: 739981 days of 864000000000
  // ticks each.
  EXPECT_EQ(set["ticks"], 639343584000000000);
}

TEST_F(DriverTest, AdvertRewardArrivesAsAFlagReadNextFrame) {
  Scene();
  Send(R"({"cmd":"step"})");  // the load requested at set-up is answered
  Send(R"({"cmd":"press","button":"ib_Advert"})");
  EXPECT_EQ(Value("DriverTestScene.m_bADSReward"), false);  // nothing runs inside the press
  Send(R"({"cmd":"step"})");
  EXPECT_EQ(Value("DriverTestScene.m_nRewards"), 1);
  // The mode can change in mid-session and applies to the advert shown next.
  Send(R"({"cmd":"ads","mode":"close"})");
  Send(R"({"cmd":"step"})");
  Send(R"({"cmd":"press","button":"ib_Advert"})");
  // Three frames rather than one leave room for a late reward to show up; the count must still be
  // 1.
  Send(R"({"cmd":"step","frames":3})");
  EXPECT_EQ(Value("DriverTestScene.m_nRewards"), 1);  // closed early: no reward
}

TEST_F(DriverTest, FakeServerRecordsAndAnswers) {
  Scene();
  Json r = Send(R"({"cmd":"net"})");
  EXPECT_EQ(r["requests"], Json::array());
  Send(R"({"cmd":"press","button":"ib_Send"})");
  // An unanswered request simply waits: stepping neither fails it nor makes up a reply.
  Send(R"({"cmd":"step","frames":3})");
  EXPECT_EQ(Value("DriverTestScene.m_strReply"), "");  // no answer scripted yet: none comes
  // The reply still carries the requests recorded so far; the list is emptied only afterwards, as
  // the next "net" shows.
  r = Send(R"({"cmd":"net","clear":true})");
  ASSERT_EQ(r["requests"].size(), 1u);
  const std::string url = r["requests"][0];
  // Only the end of the address is checked, so the test does not depend on the server's base
  // address.
  EXPECT_NE(url.find("gravewick/readRankList.php?id=driver-test&type=0"), std::string::npos) << url;
  EXPECT_EQ(Send(R"({"cmd":"net"})")["requests"], Json::array());
  // Clearing the record did not drop the waiting request: a reply scripted now, matched by part of
  // its address, reaches it on the next step.
  EXPECT_EQ(Send(R"({"cmd":"net","reply":{"match":"readRankList","body":"1001|x"}})")["ok"], true);
  Send(R"({"cmd":"step"})");
  EXPECT_EQ(Value("DriverTestScene.m_strReply"), "1001|x");
  EXPECT_EQ(Send(R"({"cmd":"net","reply":{"body":"1001|x"}})")["error"], "\"match\" is missing");
}

TEST(DriverServer, WithoutTheFakeServerNetSaysSo) {
  DriverOptions o;
  // Uses its own session because the fixture's has the fake server; the error tells the user which
  // option to start with.
  o.strServer = "none";
  DriverSession s(o);
  const Json r = Json::parse(s.HandleLine(R"({"cmd":"net"})"));
  EXPECT_EQ(r["ok"], false);
  EXPECT_EQ(r["error"], "no network service: start with --server fake to script the server");
}

TEST_F(DriverTest, FindListsTaggedObjects) {
  Scene();
  const Json r = Send(R"({"cmd":"find","tag":"Enemy"})");
  ASSERT_EQ(r["objects"].size(), 2u);
  // Objects come back in a stable order, which the index relies on, and these coordinates are
  // exact in binary.
  EXPECT_EQ(r["objects"][1]["position"], Json::array({4.5, 0.0, 10.0}));
  EXPECT_EQ(r["objects"][0]["active"], true);
}

TEST_F(DriverTest, QuitEndsTheSession) {
  EXPECT_EQ(Send(R"({"cmd":"quit"})")["ok"], true);
  EXPECT_TRUE(session->Finished());
  // The session object still answers after quitting, but with an error instead of running the
  // command.
  EXPECT_EQ(Send(R"({"cmd":"step"})")["error"], "the session has ended");
}

TEST_F(DriverTest, BlankLinesAreNotCommands) { EXPECT_EQ(session->HandleLine("   "), ""); }

TEST(DriverSeed, SameSeedSameDraws) {
  // Each draw builds a whole session and reads a number set while the scene loads, with no step in
  // between. Both seeds are fixed, so the comparison with 8 comes out the same on every run.
  auto draw = [](std::uint64_t seed) {
    DriverOptions o;
    o.nSeed = seed;
    DriverSession s(o);
    s.HandleLine(R"({"cmd":"scene","name":"DriverTest"})");
    return Json::parse(s.HandleLine(R"({"cmd":"get","path":"DriverTestScene.m_nRandom"})"))["value"].get<int>();
  };
  EXPECT_EQ(draw(7), draw(7));
  EXPECT_NE(draw(7), draw(8));
}

TEST(DriverOptionsTest, UnusableOptionsAreRefused) {
  struct Case {
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*change)(DriverOptions&);
    const char* message;
  };
  const Case cases[] = {
      {[](DriverOptions& o) { o.fDt = 0; }, "--dt must be above 0"},
      {[](DriverOptions& o) { o.strClock = "noon"; }, "--clock: not an ISO-8601"},
      {[](DriverOptions& o) { o.strAds = "admob"; }, "--ads must be"},
  };
  for (const Case& c : cases) {
    DriverOptions o;
    c.change(o);
    try {
      // Options are checked in the constructor, so a bad one throws before any command can be
      // sent.
      DriverSession s(o);
      ADD_FAILURE() << c.message;
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(DriverScript, ExpectationsAreMatchedAsSubsets) {
  struct Case {
    const char* expected;
    const char* reply;
    bool match;
    const char* where;
  };
  // Extra keys in the reply are ignored, but arrays must have the same length. Numbers match
  // within a small tolerance, since 0.1 held as a float widens to about 0.10000000149. On a
  // mismatch the path leads to the differing part, as in .objects[0].name.
  const Case cases[] = {
      {R"({"ok":true})", R"({"ok":true,"value":3})", true, ""},
      {R"({"value":0.1})", R"({"ok":true,"value":0.10000000149})", true, ""},
      {R"({"value":3})", R"({"ok":true,"value":4})", false, ".value"},
      {R"({"objects":[{"name":"a"}]})", R"({"objects":[{"name":"a","x":1}]})", true, ""},
      {R"({"objects":[{"name":"a"}]})", R"({"objects":[{"name":"a"},{"name":"b"}]})", false, ".objects"},
      {R"({"objects":[{"name":"a"}]})", R"({"objects":[{"name":"b"}]})", false, ".objects[0].name"},
      {R"({"error":"x"})", R"({"ok":true})", false, ".error"},
  };
  for (const Case& c : cases) {
    // Declared anew for each case, so a path from an earlier mismatch cannot carry over into a
    // case that expects none.
    std::string where;
    EXPECT_EQ(DriverReplyMatches(Json::parse(c.expected), Json::parse(c.reply), where), c.match) << c.expected;
    EXPECT_EQ(where, c.where) << c.expected;
  }
}

TEST(DriverScript, FailuresNameTheScriptLine) {
  DriverSession session(DriverOptions{});
  std::istringstream script(
      "// a comment\n"
      "{\"send\":{\"cmd\":\"scene\",\"name\":\"DriverTest\"}}\n"
      "\n"
      "{\"send\":{\"cmd\":\"get\",\"path\":\"DriverTestScene.m_nCount\"},\"expect\":{\"value\":3}}\n"
      "{\"cmd\":\"step\"}\n"
      "oops\n");
  std::ostringstream out, errors;
  // The 2 matches the two failing lines, 4 and 6; the first failure does not stop the run.
  EXPECT_EQ(RunDriverScript(session, script, "s.jsonl", out, errors), 2);
  EXPECT_NE(errors.str().find("s.jsonl:4: reply differs at .value: expected {\"value\":3}"), std::string::npos)
      << errors.str();
  EXPECT_NE(errors.str().find("s.jsonl:6: not a JSON object"), std::string::npos);
  std::istringstream lines(out.str());
  int replies = 0;
  for (std::string l; std::getline(lines, l);) ++replies;
  // The scene, get and step commands are answered; the comment, the blank line and "oops" produce
  // no reply.
  EXPECT_EQ(replies, 3);
}

}  // namespace
}  // namespace gw

namespace gw {
namespace {

// A driven game must never touch the player's real save: saves follow --data-dir, and the
// default folder comes back when the session ends.
TEST(DriverSaves, SavesGoToTheSessionsDataFolder) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "gw-driver-saves-test";
  // Clears what an earlier run may have left, or an old gwk.bin could satisfy the check below
  // without a save.
  std::filesystem::remove_all(dir);
  // Must be read before the session starts, because the session redirects this path for the whole
  // process.
  const std::string before = SaveData::pathForDocumentsFile("gwk.bin");
  {
    DriverOptions o;
    o.strDataDir = dir.string();
    DriverSession session(o);
    ASSERT_TRUE(session.game().Data().SaveGame());
    EXPECT_TRUE(std::filesystem::exists(dir / "gwk.bin"));
    EXPECT_EQ(SaveData::pathForDocumentsFile("gwk.bin"), (dir / "gwk.bin").string());
  }
  // The block above has ended the session, and its destruction is what puts the earlier folder
  // back.
  EXPECT_EQ(SaveData::pathForDocumentsFile("gwk.bin"), before);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace gw
