/*
 * Exercises saving and loading through real files in a temporary folder, from the path rules up to
 * the DataManager. The fixture points SaveData at a folder of its own before a test and restores
 * the environment's paths afterwards. Loading is checked for its three outcomes: a good file gives
 * back the saved account, a missing one gives a new account, and an unreadable one is moved aside
 * with its bytes intact while a new account takes its place.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "account/save_format.h"
#include "data/data_manager.h"

namespace gw {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SaveFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep parallel runs out of each other's folder.
    dir_ = fs::temp_directory_path() / ("gw-save-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears leftovers without creating the folder, so the first save or load in a test starts
    // with no folder made for it.
    fs::remove_all(dir_);
    files::PathInputs in;
    in.dataDirOverride = dir_.string();
    // The path inputs are static state of SaveData and outlive the fixture, so TearDown has to set
    // them again for later tests.
    SaveData::SetPathInputs(in);
  }
  void TearDown() override {
    fs::remove_all(dir_);
    SaveData::SetPathInputs(files::PathInputs::FromEnvironment());
  }
  fs::path File() const { return dir_ / SAVE::FILE; }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    if (fs::exists(dir_)) {
      for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    }
    // directory_iterator promises no order, so the names are sorted before they are compared with
    // a list.
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
};

TEST_F(SaveFileTest, PathFollowsTheDataFolder) {
  EXPECT_EQ(SaveData::pathForDocumentsFile(SAVE::FILE), (dir_ / "gwk.bin").string());
  // The override names the data folder itself, whereas the XDG data home gets a gravewick
  // subfolder; with that unset, .local/share/gravewick under home is used.
  files::PathInputs xdg;
  xdg.xdgDataHome = "/tmp/xdg";
  xdg.home = "/home/ana";
  SaveData::SetPathInputs(xdg);
  EXPECT_EQ(SaveData::pathForDocumentsFile("gwk.bin"), "/tmp/xdg/gravewick/gwk.bin");
  xdg.xdgDataHome.reset();
  SaveData::SetPathInputs(xdg);
  EXPECT_EQ(SaveData::pathForDocumentsFile("gwk.bin"), "/home/ana/.local/share/gravewick/gwk.bin");
}

TEST_F(SaveFileTest, SavedChangesSurviveAndUnsavedOnesDoNot) {
  SaveData data;
  data.GetAccount().SetGold(500);
  ASSERT_TRUE(SaveData::SaveGameData(data, SAVE::FILE));
  // No temporary file left behind; the lock file says which game owns the folder.
  EXPECT_EQ(Names(), (std::vector<std::string>{"gwk.bin", SaveData::LOCK_FILE}));
  data.GetAccount().SetGold(900);  // in memory only

  const SaveLoadResult r = SaveData::LoadOrRecover(SAVE::FILE);
  ASSERT_EQ(r.eOutcome, SaveLoadOutcome::e_Loaded);
  EXPECT_EQ(r.account->GetGold(), 500);
  EXPECT_TRUE(SaveData::IsHaveFile(SAVE::FILE));
}

TEST_F(SaveFileTest, MissingFileGivesANewAccount) {
  const SaveLoadResult r = SaveData::LoadOrRecover(SAVE::FILE);
  EXPECT_EQ(r.eOutcome, SaveLoadOutcome::e_Missing);
  ASSERT_TRUE(r.account);
  EXPECT_EQ(r.account->GetStamina(), 5);
  // Loading a missing save hands out an account but must not create the file.
  EXPECT_FALSE(SaveData::IsHaveFile(SAVE::FILE));
}

// Whatever is wrong with the file, it is kept byte for byte beside the new game.
TEST_F(SaveFileTest, UnreadableFilesAreSetAsideNeverOverwritten) {
  for (const char* fixture : {"truncated.bin", "not_nrbf.bin", "bad_version.bin"}) {
    SCOPED_TRACE(fixture);
    // Emptying the folder for each fixture keeps the count of three names below exact; it is then
    // made again because copy_file does not create it.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const fs::path source = fs::path(GW_TEST_FIXTURES) / "saves" / fixture;
    fs::copy_file(source, File());

    const SaveLoadResult r = SaveData::LoadOrRecover(SAVE::FILE);
    ASSERT_EQ(r.eOutcome, SaveLoadOutcome::e_Damaged) << r.strError;
    EXPECT_TRUE(r.Damaged());
    EXPECT_FALSE(r.strError.empty());
    ASSERT_TRUE(r.account);
    EXPECT_EQ(r.account->GetGold(), 0);
    EXPECT_FALSE(fs::exists(File()));
    ASSERT_EQ(fs::path(r.strMovedTo).parent_path(), dir_);
    // rfind with position 0 matches only at the start, so this tests the prefix and leaves the
    // rest of the name open.
    EXPECT_EQ(fs::path(r.strMovedTo).filename().string().rfind("gwk.bin.damaged-", 0), 0u);
    EXPECT_EQ(ReadFile(r.strMovedTo), ReadFile(source));

    // The new game's first save does not touch the kept copy.
    SaveData fresh;
    fresh.SetAccount(r.account);
    ASSERT_TRUE(SaveData::SaveGameData(fresh, SAVE::FILE));
    EXPECT_EQ(ReadFile(r.strMovedTo), ReadFile(source));
    EXPECT_EQ(Names().size(), 3u);  // the save, the kept copy and the lock file
  }
}

TEST_F(SaveFileTest, DataManagerSavesTheAccountInPlayAndLoadsItBack) {
  DataManager dm(std::string(GW_TEST_FIXTURES) + "/data/minimal");
  dm.GetAccount().AddCash(12);
  ASSERT_TRUE(dm.SaveGame());
  EXPECT_EQ(&dm.GetSaveData().GetAccount(), &dm.GetAccount());
  dm.GetAccount().AddCash(30);  // lost: not saved before the next load
  const SaveLoadResult r = dm.LoadGame();
  EXPECT_EQ(r.eOutcome, SaveLoadOutcome::e_Loaded);
  EXPECT_EQ(dm.GetAccount().GetCash(), 12);

  // The temporary stream is destroyed at the end of the statement, so the bytes are written and
  // the file is closed before LoadGame reads it.
  std::ofstream(File(), std::ios::binary | std::ios::trunc) << "garbage";
  const SaveLoadResult damaged = dm.LoadGame();
  EXPECT_TRUE(damaged.Damaged());
  // The damaged load replaces the account in play with a new one: cash reads 0, not the 12 held
  // just before.
  EXPECT_EQ(dm.GetAccount().GetCash(), 0);
  EXPECT_EQ(dm.GetText(TextId::SAVE_DAMAGED).rfind("Your save file could not be read", 0), 0u);
}

}  // namespace
}  // namespace gw
