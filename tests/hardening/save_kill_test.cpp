// A process killed at any moment of a save must leave a whole save behind, never older
// than the last save it reported done.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "account/save_data.h"
#include "data/constants.h"
#include "platform/files/data_paths.h"

namespace gw {
namespace {

namespace fs = std::filesystem;

// Each save carries its number in the score and a name whose length follows it, so the
// file's size changes from save to save and a mix of two saves cannot pass for one.
std::string NameFor(int32_t n) { return std::string(static_cast<std::size_t>(n % 61), static_cast<char>('a' + n % 26)); }

bool Save(int32_t n) {
  auto account = std::make_shared<Account>();
  account->m_nScore = n;
  account->m_strName = NameFor(n);
  SaveData data;
  data.SetAccount(account);
  return SaveData::SaveGameData(data, SAVE::FILE);
}

// Saves 'from', from + 1, ... until killed, writing each number to the pipe once its
// save has returned.
[[noreturn]] void SaveForever(int32_t from, int fdAck) {
  for (int32_t n = from;; ++n) {
    if (!Save(n)) ::_exit(3);
    if (::write(fdAck, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) ::_exit(4);
  }
}

std::vector<int32_t> ReadAcks(int fd) {
  std::vector<int32_t> acks;
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  for (std::size_t i = 0; i + sizeof(int32_t) <= bytes.size(); i += sizeof(int32_t)) {
    int32_t v = 0;
    std::memcpy(&v, bytes.data() + i, sizeof v);
    acks.push_back(v);
  }
  return acks;
}

int CountTemporaries(const fs::path& folder) {
  int n = 0;
  for (const auto& e : fs::directory_iterator(folder)) {
    n += e.path().filename().string().rfind(std::string(SAVE::FILE) + ".tmp-", 0) == 0 ? 1 : 0;
  }
  return n;
}

class SaveKill : public ::testing::Test {
 protected:
  void SetUp() override {
    m_Dir = fs::temp_directory_path() / ("gw-save-kill-" + std::to_string(::getpid()));
    fs::remove_all(m_Dir);
    fs::create_directories(m_Dir);
    SaveData::SetPathInputs(files::PathInputs::FromEnvironment(m_Dir.string()));
  }
  void TearDown() override { fs::remove_all(m_Dir); }

  fs::path m_Dir;
};

TEST_F(SaveKill, KilledAtRandomMomentsTheFileIsWholeAndNoOlderThanTheLastAcknowledgedSave) {
  const unsigned nSeed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(nSeed));
  std::mt19937 rng(nSeed);
  // Delays are scaled to what one save takes on this disk (its flushes dominate): mostly
  // within one save, so the kill lands inside the write, the flush or the rename, and
  // now and then a run of several saves.
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(Save(0));
  const int nSaveMicros = static_cast<int>(
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count());
  std::uniform_int_distribution<int> shortDelay(0, nSaveMicros + 1000);
  std::uniform_int_distribution<int> longDelay(0, 4 * nSaveMicros + 10000);
  RecordProperty("one_save_us", nSaveMicros);
  int32_t nOnDisk = 0;
  int nAcked = 0;
  constexpr int kRounds = 100;
  for (int round = 0; round < kRounds; ++round) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      SaveForever(nOnDisk + 1, fds[1]);
    }
    ::close(fds[1]);
    const int nMicros = round % 8 == 7 ? longDelay(rng) : shortDelay(rng);
    std::this_thread::sleep_for(std::chrono::microseconds(nMicros));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    const std::vector<int32_t> acks = ReadAcks(fds[0]);
    ::close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "round " << round << ": the saving child stopped by itself (a save failed), status " << status;

    const int32_t nFloor = acks.empty() ? nOnDisk : acks.back();
    std::string error;
    const auto loaded = SaveData::LoadGameData(SAVE::FILE, &error);
    ASSERT_TRUE(loaded.has_value()) << "round " << round << " (killed after " << nMicros << " us): " << error;
    const int32_t nScore = loaded->GetAccount().m_nScore;
    EXPECT_GE(nScore, nFloor) << "round " << round << ": the file is older than an acknowledged save";
    EXPECT_LE(nScore, nFloor + 1) << "round " << round << ": the file holds a save never started";
    EXPECT_EQ(loaded->GetAccount().m_strName, NameFor(nScore)) << "round " << round;
    nOnDisk = nScore;
    nAcked += static_cast<int>(acks.size());
  }
  // The kills must have landed both between and inside saves for the rounds to mean much.
  EXPECT_GT(nAcked, 0);
  RecordProperty("acknowledged_saves", nAcked);

  // Saves cut short leave temporary files; the next start clears them and reads the save.
  RecordProperty("interrupted_saves_left_behind", CountTemporaries(m_Dir));
  const SaveLoadResult result = SaveData::LoadOrRecover(SAVE::FILE);
  EXPECT_EQ(result.eOutcome, SaveLoadOutcome::e_Loaded) << result.strError;
  EXPECT_EQ(result.account->m_nScore, nOnDisk);
  EXPECT_EQ(CountTemporaries(m_Dir), 0);
}

TEST_F(SaveKill, OnlyTheSaveFilesOwnLeftoversAreCleared) {
  const fs::path save = m_Dir / SAVE::FILE;
  ASSERT_TRUE(Save(7));
  const std::vector<std::string> leftovers = {std::string(SAVE::FILE) + ".tmp-0123abcd",
                                              std::string(SAVE::FILE) + ".tmp-ffffffff"};
  // Files a player or another program may keep beside the save: not ours to remove.
  const std::vector<std::string> others = {std::string(SAVE::FILE) + ".tmp-ABCDEF01",
                                           std::string(SAVE::FILE) + ".tmp-0123abc",
                                           std::string(SAVE::FILE) + ".tmp-0123abcde",
                                           std::string(SAVE::FILE) + ".damaged-20261224T080000Z",
                                           "device_id.tmp-0123abcd", "notes.txt"};
  for (const auto& name : leftovers) std::ofstream(m_Dir / name) << "half a save";
  for (const auto& name : others) std::ofstream(m_Dir / name) << "keep";
  fs::create_directory(m_Dir / (std::string(SAVE::FILE) + ".tmp-00000000"));

  const SaveLoadResult result = SaveData::LoadOrRecover(SAVE::FILE);
  EXPECT_EQ(result.eOutcome, SaveLoadOutcome::e_Loaded);
  for (const auto& name : leftovers) EXPECT_FALSE(fs::exists(m_Dir / name)) << name;
  for (const auto& name : others) EXPECT_TRUE(fs::exists(m_Dir / name)) << name;
  EXPECT_TRUE(fs::is_directory(m_Dir / (std::string(SAVE::FILE) + ".tmp-00000000")));
  EXPECT_TRUE(fs::exists(save));
}

}  // namespace
}  // namespace gw
