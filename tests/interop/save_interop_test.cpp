// The game's own save code (Account <-> file) against a live Mono BinaryFormatter:
// Mono writes a save full of non-default values and the game loads it field for field;
// the game writes a new account and Mono reads back exactly what a new account is.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "account/save_format.h"

namespace gw {
namespace {

namespace fs = std::filesystem;

// The account in the peer's dump format (tests/interop/GravewickPeer.cs).
std::string DumpAccount(const Account& a) {
  // The tests compare this text with the peer's as one string, so field order, separators and line
  // ends all count. A field added here must be added to the peer's dump at the same place.
  std::ostringstream o;
  auto text = [](const std::string& s) { return "\"" + s + "\""; };
  // A missing string prints as <null> without quotes and an empty one as "", so the two cannot be
  // mistaken for each other.
  auto optText = [&](const std::optional<std::string>& s) { return s ? text(*s) : std::string("<null>"); };
  // The capitals follow .NET, which writes its booleans as True and False.
  auto b = [](bool x) { return x ? "True" : "False"; };
  // Without a precision, to_chars gives the shortest text that reads back as the same float, so
  // 0.5 prints as 0.5. A stream would round to six digits by default and could hide a small
  // difference.
  auto real = [](float f) {
    char buf[32];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, f).ptr);
  };
  // Joins with commas and no spaces: 1, 2, 3 becomes "1,2,3", and an empty list gives an empty
  // string.
  auto ints = [](const auto& v) {
    std::string s;
    for (std::int32_t n : v) s += (s.empty() ? "" : ",") + std::to_string(n);
    return s;
  };
  // One digit per flag with no separator: true, false, true becomes "101".
  auto bools = [](const auto& v) {
    std::string s;
    for (bool x : v) s += x ? '1' : '0';
    return s;
  };
  // The raw tick count and the kind are printed with no calendar conversion, so a difference of a
  // single tick shows.
  auto date = [](const DateTime& t) { return std::to_string(t.Ticks) + " kind " + std::to_string(t.Kind); };
  o << "m_strName=" << text(a.m_strName) << "\nm_strGold=" << text(a.m_strGold) << "\nm_strCash=" << text(a.m_strCash)
    << "\nm_strFreeCash=" << text(a.m_strFreeCash) << "\nm_nStamina=" << a.m_nStamina
    << "\nm_nMaxStamina=" << a.m_nMaxStamina << "\nm_nCharacterSlot=" << a.m_nCharacterSlot
    << "\nm_nCharSelectSlot=" << a.m_nCharSelectSlot << "\nm_nMaxExp=" << ints(a.m_nMaxExp)
    << "\nm_bOpenCharacter=" << bools(a.m_bOpenCharacter) << "\nm_tStaminaUsedTime=" << date(a.m_tStaminaUsedTime)
    << "\nm_tAttendanceDate=" << date(a.m_tAttendanceDate) << "\nm_tRandomBoxTime=" << date(a.m_tRandomBoxTime)
    << "\nm_tAddCashTime=" << date(a.m_tAddCashTime) << "\nm_tAddGoldTime=" << date(a.m_tAddGoldTime)
    << "\nm_tRankTime=" << date(a.m_tRankTime) << "\nm_nAttendanceCount=" << a.m_nAttendanceCount
    << "\nm_bAttendanceReward2X=" << b(a.m_bAttendanceReward2X) << "\n";
  for (std::size_t i = 0; i < a.m_Player.size(); ++i) {
    const Player& p = a.m_Player[i];
    // Every line of a player carries its index, as in "m_Player[0].m_nLevel=", so a mismatch names
    // the player it belongs to.
    const std::string k = "m_Player[" + std::to_string(i) + "].";
    o << k << "m_nID=" << p.m_nID << "\n" << k << "m_nLevel=" << p.m_nLevel << "\n" << k << "m_nExp=" << p.m_nExp
      << "\n" << k << "m_nHP=" << p.m_nHP << "\n" << k << "m_nAttack=" << p.m_nAttack << "\n" << k
      << "m_nDefense=" << p.m_nDefense << "\n" << k << "m_nMoveSpeed=" << real(p.m_nMoveSpeed) << "\n" << k
      << "m_nAddMagazine=" << ints(p.m_nAddMagazine) << "\n" << k << "m_nWeaponSlotCount=" << p.m_nWeaponSlotCount
      << "\n";
    // Slots are printed by position, as in "m_EquipWeapon[1]=5,2,80" for id 5, level 2 and
    // durability 80, so a weapon that moved to another slot is a difference.
    for (std::size_t s = 0; s < p.m_EquipWeapon.size(); ++s) {
      const EquipedWeapons& w = p.m_EquipWeapon[s];
      o << k << "m_EquipWeapon[" << s << "]=" << w.nID << "," << w.nLevel << "," << w.nDurability << "\n";
    }
    for (std::size_t s = 0; s < p.m_EquipedItems.size(); ++s) {
      o << k << "m_EquipedItems[" << s << "]=" << p.m_EquipedItems[s].nID << "," << p.m_EquipedItems[s].nStack << "\n";
    }
    o << k << "m_nQuickSlotCount=" << p.m_nQuickSlotCount << "\n";
  }
  // An empty inventory prints no line at all. No count is printed either; a lost or extra entry
  // shows as a missing or extra line.
  for (std::size_t i = 0; i < a.m_InventoryWeapons.size(); ++i) {
    const InventoryWeapons& w = a.m_InventoryWeapons[i];
    o << "m_InventoryWeapons[" << i << "]=" << w.nID << "," << w.nLevel << "," << b(w.bEquiped) << "," << b(w.bNew)
      << "," << w.nSlot << "," << w.nDurability << "," << w.nExp << "," << w.nChar << "\n";
  }
  for (std::size_t i = 0; i < a.m_InventoryItems.size(); ++i) {
    const InventoryItems& it = a.m_InventoryItems[i];
    o << "m_InventoryItems[" << i << "]=" << it.nID << "," << it.nStack << "," << it.nEquipedSlot << "," << b(it.bNew)
      << "," << it.nChar << "\n";
  }
  o << "m_strdeviceUniqueIdentifier=" << optText(a.m_strdeviceUniqueIdentifier) << "\nm_strLoc=" << optText(a.m_strLoc)
    << "\nm_bFreeBox=" << bools(a.m_bFreeBox) << "\nm_bMusicOption=" << b(a.m_bMusicOption)
    << "\nm_bSoundOption=" << b(a.m_bSoundOption)
    << "\nm_eLanguageOption=" << static_cast<std::int32_t>(a.m_eLanguageOption) << "\nm_nGraphics=" << a.m_nGraphics
    << "\nm_nDay=" << a.m_nDay << "\nm_nNight=" << a.m_nNight << "\nm_nDayClear=" << ints(a.m_nDayClear)
    << "\nm_nNightClear=" << ints(a.m_nNightClear) << "\nm_bADItemDrop2X=" << b(a.m_bADItemDrop2X)
    << "\nm_nController=" << a.m_nController << "\nm_fControlSensitive=" << real(a.m_fControlSensitive)
    << "\nm_nScore=" << a.m_nScore << "\nm_nKills=" << a.m_nKills << "\nm_nTime=" << a.m_nTime << "\n";
  return o.str();
}

// Each test gets a folder named after the process and the test, so tests running side by side do
// not overwrite each other's files.
class MonoSavePeer : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = fs::temp_directory_path() / ("gw_save_interop_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(m_dir);
  }
  void TearDown() override { fs::remove_all(m_dir); }

  // Sends the command's standard output to out.txt and returns it as text. Every run overwrites
  // that file, so the text is read before the next command starts. A non-zero exit fails the test,
  // but the output is still returned.
  std::string Run(const std::string& cmd) {
    const fs::path out = m_dir / "out.txt";
    const std::string full = cmd + " >'" + out.string() + "'";
    EXPECT_EQ(std::system(full.c_str()), 0) << full;
    return Text(out);
  }
  // The arguments go to the shell as they are, so callers pass each path through Q to keep one
  // with spaces in one piece.
  std::string Peer(const std::string& args) {
    return Run(std::string("'") + GW_MONO + "' '" + GW_MONO_PEER + "' " + args);
  }
  std::string Q(const fs::path& p) const { return "'" + p.string() + "'"; }
  static std::string Text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Each char converts to a byte modulo 256, so a char of -1 becomes 255. Text opens the file in
  // binary mode, so no byte is translated on the way.
  static std::vector<std::uint8_t> Bytes(const fs::path& p) {
    const std::string s = Text(p);
    return {s.begin(), s.end()};
  }

  fs::path m_dir;
};

TEST_F(MonoSavePeer, TheGameLoadsMonosSaveFieldForField) {
  const fs::path file = m_dir / "sample.bin";
  Peer("sample " + Q(file));
  const DecodedSave decoded = DecodeSave(Bytes(file));
  // Stops here on failure, because the lines below dereference the account.
  ASSERT_TRUE(decoded) << decoded.strError;
  // Both sides describe the same file, one through the game's decoder and one through Mono's.
  EXPECT_EQ(DumpAccount(*decoded.account), Peer("dump " + Q(file)));
  // And writes it back as Mono wrote it.
  EXPECT_TRUE(EncodeSave(*decoded.account) == Bytes(file));
}

TEST_F(MonoSavePeer, MonoReadsTheGamesNewAccountAsANewAccount) {
  // The device language is static and shared by all accounts, so it is set just for the
  // construction of this one and then put back to Unknown for later tests.
  Account::SetDeviceLanguage(SystemLanguage::Korean);
  const Account fresh;
  Account::SetDeviceLanguage(SystemLanguage::Unknown);
  const fs::path ours = m_dir / "ours.bin";
  const fs::path theirs = m_dir / "theirs.bin";
  const std::vector<std::uint8_t> bytes = EncodeSave(fresh);
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // peer opens it.
  std::ofstream(ours, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
  // The peer takes the language as a number; 23 is its counterpart to the Korean set above. Any
  // other value would make the two accounts differ.
  Peer("new " + Q(theirs) + " 23");
  EXPECT_EQ(Peer("dump " + Q(ours)), Peer("dump " + Q(theirs)));
  // Stricter than comparing the dumps: equal bytes also cover whatever the dump does not print.
  EXPECT_TRUE(bytes == Bytes(theirs));
}

#ifdef GW_SAVE_TOOL
// The same through the shipped tool, both ways.
TEST_F(MonoSavePeer, TheSaveToolAndMonoUnderstandEachOther) {
  const std::string tool = std::string("'") + GW_SAVE_TOOL + "'";
  const fs::path ours = m_dir / "gwk.bin";
  const fs::path theirs = m_dir / "theirs.bin";
  // The tool gets the same language number as the peer, so both new accounts should come out
  // identical, byte for byte.
  Run(tool + " new " + Q(ours) + " --language 23");
  Peer("new " + Q(theirs) + " 23");
  EXPECT_EQ(Peer("dump " + Q(ours)), Peer("dump " + Q(theirs)));
  EXPECT_TRUE(Bytes(ours) == Bytes(theirs));

  const fs::path sample = m_dir / "sample.bin";
  Peer("sample " + Q(sample));
  // Run has already checked the exit status; this also wants the word in the output.
  EXPECT_NE(Run(tool + " check " + Q(sample)).find("ok"), std::string::npos);
  const std::string json = Run(tool + " dump " + Q(sample));
  // The ampersand and the Korean letters must appear as themselves, not as JSON escapes.
  EXPECT_NE(json.find("Kim & 김철수 the 3rd"), std::string::npos) << json;
  // The number is above 2^53, where a double no longer holds every integer: at this size doubles
  // are 128 apart. Passing it through one would change the last digits and fail here.
  EXPECT_NE(json.find("639336078151234567"), std::string::npos) << json;
}
#endif

}  // namespace
}  // namespace gw
