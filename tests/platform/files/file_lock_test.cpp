/*
 * Checks that a lock file admits one holder at a time, within a process and between processes, and
 * that it tells a lock held elsewhere from one that could not be tried. The fixture supplies an
 * empty folder for each test.
 */
#include "platform/files/file_lock.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace gw::files {
namespace {

namespace fs = std::filesystem;

class FileLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = fs::temp_directory_path() / ("gw_file_lock_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
  }
  void TearDown() override { fs::remove_all(m_dir); }
  fs::path m_dir;
};

TEST_F(FileLockTest, OneHolderAtATimeNamedByItsProcessAndFreeOnRelease) {
  const fs::path path = m_dir / "gwk.bin.lock";
  FileLock first = FileLock::TryTake(path);
  ASSERT_TRUE(first.Held()) << first.Error();
  // The holder writes its process id into the file as text, which is how a refused caller can
  // report who has the lock.
  std::ifstream in(path);
  long nRecorded = 0;
  in >> nRecorded;
  EXPECT_EQ(nRecorded, static_cast<long>(::getpid()));

  // flock conflicts between two descriptions even inside one process.
  const FileLock second = FileLock::TryTake(path);
  EXPECT_EQ(second.GetOutcome(), FileLock::Outcome::e_HeldElsewhere);
  EXPECT_EQ(second.HolderPid(), static_cast<long>(::getpid()));

  // Another process is refused at once, without waiting.
  const pid_t child = ::fork();
  // The child opens the file anew, so it competes with the parent's lock instead of sharing the
  // inherited one. _exit skips the test framework's and the fixture's cleanup, which belong to the
  // parent; the exit code carries the result.
  if (child == 0) ::_exit(FileLock::TryTake(path).GetOutcome() == FileLock::Outcome::e_HeldElsewhere ? 0 : 1);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  FileLock moved = std::move(first);
  EXPECT_TRUE(moved.Held());
  // Still refused after the move, so the hold passed to the new object and was not dropped on the
  // way.
  EXPECT_EQ(FileLock::TryTake(path).GetOutcome(), FileLock::Outcome::e_HeldElsewhere);
  moved.Release();
  EXPECT_TRUE(FileLock::TryTake(path).Held());
}

TEST_F(FileLockTest, AMissingFolderOrALinkedLockFileIsAFailureNotAHold) {
  EXPECT_EQ(FileLock::TryTake(m_dir / "missing" / "gwk.bin.lock").GetOutcome(), FileLock::Outcome::e_Failed);
  // The link's target does not exist. Opening through the link would create it, which the last
  // check would reveal.
  fs::create_symlink(m_dir / "elsewhere", m_dir / "gwk.bin.lock");
  const FileLock linked = FileLock::TryTake(m_dir / "gwk.bin.lock");
  EXPECT_EQ(linked.GetOutcome(), FileLock::Outcome::e_Failed);
  EXPECT_FALSE(linked.Error().empty());
  EXPECT_FALSE(fs::exists(m_dir / "elsewhere")) << "a lock never writes through a link";
}

}  // namespace
}  // namespace gw::files
