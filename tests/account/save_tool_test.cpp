/*
 * Runs the save tool's entry point in-process, the way a shell would call it, and checks its exit
 * code, its two output streams and the files it writes. Tool turns a list of arguments into argv
 * and collects the results in a ToolRun. The tests cover making a new save, checking one, turning
 * a save into JSON and back, and checking a folder of data tables. Files the tool writes go to a
 * temporary folder, while the fixtures are only read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "account/save_format.h"
#include "account/save_tool.h"

namespace gw {
namespace {

namespace fs = std::filesystem;

// The tests expect rc 0 for success, 1 when the input is refused and 2 for wrong usage.
struct ToolRun {
  int rc;
  std::string out;
  std::string err;
};

ToolRun Tool(std::vector<std::string> args) {
  args.insert(args.begin(), "gravewick-save");
  std::vector<const char*> argv;
  // argv points into the strings of args, so args must not change after this loop. No null pointer
  // follows the last entry; the count passed below marks the end.
  for (const auto& a : args) argv.push_back(a.c_str());
  std::ostringstream out, err;
  const int rc = SaveToolMain(static_cast<int>(argv.size()), argv.data(), out, err);
  return {rc, out.str(), err.str()};
}

std::string Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SaveToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("gw-tool-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    // The folder has to exist before a test writes its JSON input there.
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string P(const char* name) const { return (dir_ / name).string(); }
  void WriteText(const char* name, const std::string& text) const { std::ofstream(dir_ / name) << text; }
  static std::string Fixture(const char* rel) { return std::string(GW_TEST_FIXTURES) + "/" + rel; }

  fs::path dir_;
};

TEST_F(SaveToolTest, NewWritesWhatTheFormatterWritesAndChecksOk) {
  // Language 10 is needed for the new account to match the stored file.
  ASSERT_EQ(Tool({"new", P("a.bin"), "--language", "10"}).rc, 0);
  EXPECT_EQ(Bytes(P("a.bin")), Bytes(Fixture("nrbf/new_account.bin")));
  const ToolRun check = Tool({"check", P("a.bin")});
  EXPECT_EQ(check.rc, 0);
  EXPECT_EQ(check.out, P("a.bin") + ": ok\n");
}

TEST_F(SaveToolTest, DumpShowsFieldsByNameAndFromJsonRebuildsTheSameFile) {
  const ToolRun dump = Tool({"dump", Fixture("nrbf/sample_account.bin")});
  ASSERT_EQ(dump.rc, 0) << dump.err;
  const auto j = reflect::Json::parse(dump.out);
  EXPECT_EQ(j["m_Account"]["m_strName"], "Kim & 김철수 the 3rd");
  EXPECT_EQ(j["m_Account"]["m_Player"][2]["m_nLevel"], 12);
  EXPECT_EQ(j["m_Account"]["m_tStaminaUsedTime"]["iso"], "2026-12-23T07:30:15.1234567Z");
  EXPECT_EQ(j["m_Account"]["m_tStaminaUsedTime"]["ticks"], 639336078151234567);
  EXPECT_EQ(j["m_Account"]["m_tStaminaUsedTime"]["kind"], 1);
  EXPECT_EQ(j["m_Account"]["m_strdeviceUniqueIdentifier"], nullptr);
  EXPECT_EQ(j["m_Account"]["m_fControlSensitive"], 0.75);
  // Field order is declaration order, so the dump reads like the class.
  EXPECT_LT(dump.out.find("\"m_strName\""), dump.out.find("\"m_nTime\""));

  // The dump goes back in unedited, so equal bytes at the end show that the JSON loses nothing the
  // save file holds.
  WriteText("s.json", dump.out);
  ASSERT_EQ(Tool({"from-json", P("s.json"), P("s.bin")}).rc, 0);
  EXPECT_EQ(Bytes(P("s.bin")), Bytes(Fixture("nrbf/sample_account.bin")));
}

TEST_F(SaveToolTest, FromJsonTakesPartialAccountsAndRefusesBadOnes) {
  // The fields stand at the top level here, without the m_Account wrapper that dump prints. The
  // player list still needs its four entries, and an empty object leaves that player as in a new
  // account.
  WriteText("partial.json", R"({"m_nStamina": 9, "m_Player": [{"m_nLevel": 3}, {}, {}, {}]})");
  ASSERT_EQ(Tool({"from-json", P("partial.json"), P("p.bin")}).rc, 0);
  std::ifstream in(P("p.bin"), std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const DecodedSave back = DecodeSave(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back.account->m_nStamina, 9);
  EXPECT_EQ(back.account->m_Player[0].m_nLevel, 3);
  EXPECT_EQ(back.account->m_Player[1].m_nID, 1002);  // untouched fields keep the new account's values

  // The cases range from text that does not parse, through unknown names, wrong types and wrong
  // lengths, to values of the right JSON type that the account cannot hold.
  const struct {
    const char* json;
    const char* errorPart;
  } cases[] = {
      {R"({"m_nStamna": 1})", "has no field 'm_nStamna'"},
      {R"({"m_nStamina": "five"})", "'m_Account.m_nStamina': expected a whole number"},
      {R"({"m_Player": [{}]})", "'m_Account.m_Player' holds exactly 4 entries"},
      {R"({"m_strGold": "bm90IGEgbnVtYmVy"})", "m_Account.m_strGold: not an encoded amount"},
      {R"({"m_tRankTime": {"ticks": -1}})", "out of range"},
      {R"([1, 2)", "not JSON"},
  };
  for (const auto& c : cases) {
    WriteText("bad.json", c.json);
    const ToolRun r = Tool({"from-json", P("bad.json"), P("bad.bin")});
    EXPECT_EQ(r.rc, 1) << c.json;
    EXPECT_NE(r.err.find(c.errorPart), std::string::npos) << c.json << " gave: " << r.err;
    // A refused input must leave no output file. The name is shared by the cases, so a file left
    // by one would also fail those after it.
    EXPECT_FALSE(fs::exists(P("bad.bin"))) << c.json;
  }
}

TEST_F(SaveToolTest, CheckGivesOneLineWithWhereTheFaultIs) {
  const struct {
    const char* fixture;
    const char* errorPart;
  } cases[] = {
      {"saves/truncated.bin", ": byte 4997: unexpected end of data"},
      {"saves/not_nrbf.bin", ": byte 0: "},
      {"saves/bad_version.bin", ": byte "},
      {"saves/no-such-file.bin", "no-such-file.bin"},
  };
  for (const auto& c : cases) {
    const ToolRun r = Tool({"check", Fixture(c.fixture)});
    EXPECT_EQ(r.rc, 1) << c.fixture;
    EXPECT_NE(r.err.find(c.errorPart), std::string::npos) << c.fixture << " gave: " << r.err;
    // Counting line ends catches a second message as well as one that spills over several lines.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

TEST_F(SaveToolTest, CheckDataNamesTheDocumentAndElement) {
  EXPECT_EQ(Tool({"check-data", Fixture("data/minimal")}).rc, 0);
  const ToolRun bad = Tool({"check-data", Fixture("data/broken")});
  EXPECT_EQ(bad.rc, 1);
  EXPECT_NE(bad.err.find("weapon_data.xml: line 6: <weapon>: attribute 'durability' is not a whole number: \"forty\""),
            std::string::npos)
      << bad.err;
  // The row count of the other table is still printed, so the fault in weapon_data.xml does not
  // suppress the report on item_data.xml.
  EXPECT_NE(bad.out.find("item_data.xml: 4 rows"), std::string::npos);
}

TEST_F(SaveToolTest, WrongUsageExitsTwo) {
  EXPECT_EQ(Tool({}).rc, 2);
  EXPECT_EQ(Tool({"frobnicate"}).rc, 2);
  EXPECT_EQ(Tool({"dump"}).rc, 2);
  // Asking for help counts as success, unlike giving no command, an unknown one, or dump without
  // its file.
  EXPECT_EQ(Tool({"--help"}).rc, 0);
}

}  // namespace
}  // namespace gw
