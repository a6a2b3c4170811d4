// A full disk when saving: the old save stays whole and readable, the save says it
// failed, the game keeps its progress in memory and the next save writes it, and the
// lobby tells the player.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "account/save_data.h"
#include "data/constants.h"
#include "data/data_manager.h"
#include "lobby_fixture.h"
#include "platform/files/data_paths.h"
#include "platform/files/file_io.h"
#include "small_disk.h"

namespace gw {
namespace {

namespace fs = std::filesystem;

// A failed read fails the test but still returns what was read: ASSERT_TRUE cannot be used in a
// function that returns a value.
std::vector<std::uint8_t> FileBytes(const fs::path& path) {
  std::vector<std::uint8_t> bytes;
  EXPECT_TRUE(files::ReadAll(path, bytes)) << path;
  return bytes;
}

// Looks at the folder's top level only and matches ".tmp-" anywhere in a name. The disk's own
// "filler" folder does not match, so the check also works while the disk is full.
bool LeftTemporaries(const fs::path& folder) {
  for (const auto& e : fs::directory_iterator(folder)) {
    if (e.path().filename().string().find(".tmp-") != std::string::npos) return true;
  }
  return false;
}

// The process id keeps test processes that run side by side apart. Removing the folder first
// clears what an earlier process with the same id may have left, as SmallDisk needs an empty
// folder.
fs::path NewFolder(const std::string& strName) {
  const fs::path dir = fs::temp_directory_path() / (strName + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

void PrivateMountsOnce() {
  // The initialiser of a static local runs once in the process, so both fixtures can ask for the
  // private mounts before each test and only the first call makes a namespace. The comma gives the
  // void call a value to store.
  static const bool s_bDone = (testing::PrivateMounts(), true);
  (void)s_bDone;
}

struct FullDiskCase {
  const char* szName;
  bool bInodes;  // no inode left (the temporary file cannot be created) rather than no block
};

class FullDiskSave : public ::testing::TestWithParam<FullDiskCase> {
 protected:
  void SetUp() override {
    PrivateMountsOnce();
    m_Dir = NewFolder("gw-full-disk");
    m_pDisk = std::make_unique<testing::SmallDisk>(m_Dir);
    if (!m_pDisk->Real()) {
      // The injected error makes no difference between blocks and inodes, so without a mount this
      // case would only repeat the other one. TearDown still runs after a skip.
      if (GetParam().bInodes) GTEST_SKIP() << m_pDisk->FallbackReason() << " (no inode case without a mount)";
      std::cerr << m_pDisk->FallbackReason() << "\n";
    }
    // From here on SaveData resolves its file names inside the small disk, which is why the test
    // finds the save at m_Dir / SAVE::FILE.
    SaveData::SetPathInputs(files::PathInputs::FromEnvironment(m_Dir.string()));
  }
  void TearDown() override {
    // Unmount first: a folder that is still a mount point cannot be removed. This also lifts an
    // injected write error before the next test.
    m_pDisk.reset();
    fs::remove_all(m_Dir);
  }

  // Each call makes its own account, so the saves of 100 and 250 gold share no state.
  static SaveData WithGold(int nGold) {
    auto account = std::make_shared<Account>();
    account->SetGold(nGold);
    SaveData data;
    data.SetAccount(account);
    return data;
  }

  fs::path m_Dir;
  std::unique_ptr<testing::SmallDisk> m_pDisk;
};

TEST_P(FullDiskSave, TheOldSaveStaysWholeTheFailureIsReportedAndTheNextSaveRetries) {
  const fs::path file = m_Dir / SAVE::FILE;
  ASSERT_TRUE(SaveData::SaveGameData(WithGold(100), SAVE::FILE));
  const std::vector<std::uint8_t> before = FileBytes(file);
  // The starting point: a save that worked leaves nothing pending and no notice, so what is seen
  // after Fill comes from the failed saves.
  EXPECT_FALSE(SaveData::IsSavePending(SAVE::FILE));
  EXPECT_FALSE(SaveData::TakeSaveFailedNotice());

  m_pDisk->Fill(GetParam().bInodes);
  const SaveData newer = WithGold(250);
  const files::FileStatus status = SaveData::SaveGameDataStatus(newer, SAVE::FILE);
  EXPECT_FALSE(status.bOk) << "a save that did not reach the disk must not report success";
  // Real and injected failures both carry ENOSPC, so the system's text for it must appear in the
  // error either way.
  EXPECT_NE(status.strError.find(std::strerror(ENOSPC)), std::string::npos) << status.strError;
  // A second failed attempt, through the call that returns only a bool. Two failures in a row
  // still give a single notice below.
  EXPECT_FALSE(SaveData::SaveGameData(newer, SAVE::FILE));

  EXPECT_EQ(FileBytes(file), before) << "the old save was changed";
  const auto old = SaveData::LoadGameData(SAVE::FILE);
  ASSERT_TRUE(old.has_value());
  EXPECT_EQ(old->GetAccount().GetGold(), 100);
  EXPECT_FALSE(LeftTemporaries(m_Dir)) << "a failed save leaves its temporary file behind";
  // Reading the old save back must not clear the pending mark: the 250 gold is still not on the
  // disk.
  EXPECT_TRUE(SaveData::IsSavePending(SAVE::FILE));
  EXPECT_TRUE(SaveData::TakeSaveFailedNotice());
  EXPECT_FALSE(SaveData::TakeSaveFailedNotice()) << "one failure is told once";

  m_pDisk->Free();
  // The same data is saved again, now with room, and this success is what ends the pending state.
  ASSERT_TRUE(SaveData::SaveGameData(newer, SAVE::FILE));
  EXPECT_FALSE(SaveData::IsSavePending(SAVE::FILE));
  EXPECT_FALSE(SaveData::TakeSaveFailedNotice());
  const auto now = SaveData::LoadGameData(SAVE::FILE);
  ASSERT_TRUE(now.has_value());
  EXPECT_EQ(now->GetAccount().GetGold(), 250);
}

// The lambda names each case after szName, so a failure shows as
// "Kinds/FullDiskSave.<test>/NoInodes" rather than by index.
INSTANTIATE_TEST_SUITE_P(Kinds, FullDiskSave,
                         ::testing::Values(FullDiskCase{"NoBlocks", false}, FullDiskCase{"NoInodes", true}),
                         [](const auto& info) { return std::string(info.param.szName); });

// The lobby on a disk that fills up: saves made in the lobby, and the save the game makes
// just before it returns to the lobby.
class FullDiskLobby : public LobbyFixture {
 protected:
  void SetUp() override {
    PrivateMountsOnce();
    LobbyFixture::SetUp();
    m_pDisk = std::make_unique<testing::SmallDisk>(m_Dir);
    if (!m_pDisk->Real()) std::cerr << m_pDisk->FallbackReason() << "\n";
  }
  // The session goes while its disk is still there, then the disk is unmounted, and only then does
  // the base fixture tear down.
  void TearDown() override {
    m_pSession.reset();
    m_pDisk.reset();
    LobbyFixture::TearDown();
  }

  // All three conditions are needed: a text left in a hidden label, or an OK box with another
  // message, must not count as telling the player.
  bool ToldSaveFailed() {
    return lobby().m_MessageBox.m_eMessagBoxType == MessageBoxType::e_OK && UiVisible("lb_Message") &&
           UiText("lb_Message") == dm().GetText(TextId::SAVE_FAILED);
  }
  // Reads the file and not the account in memory, so the two can be compared. An unreadable save
  // gives -1, which matches none of the amounts expected here.
  int GoldOnDisk() {
    const auto saved = SaveData::LoadGameData(SAVE::FILE);
    EXPECT_TRUE(saved.has_value()) << "the save on disk must stay readable";
    return saved ? saved->GetAccount().GetGold() : -1;
  }

  std::unique_ptr<testing::SmallDisk> m_pDisk;
};

TEST_F(FullDiskLobby, AFailedSaveBeforeReturningKeepsTheGamesProgressAndTellsThePlayer) {
  Open();
  account().SetGold(300);
  ASSERT_TRUE(dm().SaveGame());
  Step();
  EXPECT_FALSE(ToldSaveFailed());

  // The game ends with a reward, and the result's save finds the disk full.
  m_pDisk->Fill();
  // Memory now holds 300 + 1200 = 1500 while the file still says 300. The two amounts differ so
  // that the checks below can tell which one the lobby uses.
  account().AddGold(1200);
  EXPECT_FALSE(dm().SaveGame());

  // Opening again stands for the return to the lobby. Reloading the account from the file here
  // would bring back 300.
  Open();
  Step();
  EXPECT_EQ(account().GetGold(), 1500) << "coming back to the lobby threw away what the save could not write";
  EXPECT_TRUE(ToldSaveFailed()) << UiText("lb_Message");
  EXPECT_EQ(GoldOnDisk(), 300);

  // Room again: the next save of the lobby writes what was kept.
  m_pDisk->Free();
  // The message is dismissed first, so that ToldSaveFailed can show below that the successful save
  // did not bring it up again.
  Press("ib_OK");
  lobby().OnPressOptionMenuButton();
  lobby().OnPressOptionClose();
  Step();
  EXPECT_FALSE(ToldSaveFailed());
  EXPECT_EQ(GoldOnDisk(), 1500);
  EXPECT_FALSE(SaveData::IsSavePending(SAVE::FILE));
}

TEST_F(FullDiskLobby, ASaveInTheLobbyThatFailsIsToldInTheLobbysLanguage) {
  for (const SystemLanguage eLanguage : {SystemLanguage::English, SystemLanguage::Korean}) {
    SCOPED_TRACE(static_cast<int>(eLanguage));
    // The second round starts on the disk the first one filled, so room is made before the lobby
    // opens. In the first round there is nothing to give back.
    m_pDisk->Free();
    Open();
    // Changed in memory only, before the disk fills; closing the options then tries to save it and
    // fails.
    account().m_eLanguageOption = eLanguage;
    m_pDisk->Fill();
    lobby().OnPressOptionMenuButton();
    lobby().OnPressOptionClose();
    Step();
    EXPECT_TRUE(ToldSaveFailed()) << UiText("lb_Message");
    const std::string strShown = UiText("lb_Message");
    const TextData& texts = dm().GetTextData();
    // ToldSaveFailed compares with GetText, which would agree with itself even in the wrong
    // language. Here the text is checked against the table's entry for that language.
    EXPECT_EQ(strShown, eLanguage == SystemLanguage::Korean ? texts.GetComment_kr(TextId::SAVE_FAILED)
                                                            : texts.GetComment(TextId::SAVE_FAILED));
    EXPECT_FALSE(strShown.empty());
    EXPECT_EQ(account().m_eLanguageOption, eLanguage) << "the change the save could not write is kept";
  }
}

}  // namespace
}  // namespace gw
