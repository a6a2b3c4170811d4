#include "platform/files/file_io.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace gw::files {
namespace {

namespace fs = std::filesystem;

class FileIo : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = fs::temp_directory_path() / ("gw_file_io_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
  }
  void TearDown() override { fs::remove_all(m_dir); }

  static std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }
  static std::string Text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(m_dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path m_dir;
};

TEST_F(FileIo, ReplaceCreatesFoldersThenReplacesWholeAndLeavesNoTemporaryFile) {
  const fs::path file = m_dir / "a" / "b" / "gwk.bin";
  ASSERT_TRUE(ReplaceAtomically(file, Bytes("a long first version")));
  ASSERT_TRUE(ReplaceAtomically(file, Bytes("short")));
  EXPECT_EQ(Text(file), "short");
  EXPECT_TRUE(Exists(file));
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(file.parent_path())) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"gwk.bin"});
}

TEST_F(FileIo, NewFilesArePrivateAndReplacedFilesKeepTheirMode) {
  const fs::path file = m_dir / "gwk.bin";
  ASSERT_TRUE(ReplaceAtomically(file, Bytes("one")));
  EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(ReplaceAtomically(file, Bytes("two")));
  EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(FileIo, AFailedReplaceKeepsTheOldFileAndSaysWhy) {
  // The rename cannot succeed: the target name is taken by a non-empty folder. The
  // write has already happened by then, so this is the latest point of failure.
  const fs::path target = m_dir / "gwk.bin";
  fs::create_directories(target / "inside");
  const FileStatus st = ReplaceAtomically(target, Bytes("new"));
  EXPECT_FALSE(st);
  EXPECT_NE(st.strError.find(target.string()), std::string::npos) << st.strError;
  EXPECT_TRUE(fs::is_directory(target / "inside"));
  EXPECT_EQ(Names(), std::vector<std::string>{"gwk.bin"});  // temporary file removed

  // A folder that cannot be created: its parent is a file.
  const fs::path blocked = m_dir / "plain";
  std::ofstream(blocked) << "old";
  EXPECT_FALSE(ReplaceAtomically(blocked / "gwk.bin", Bytes("x")));
  EXPECT_EQ(Text(blocked), "old");
}

TEST_F(FileIo, ReadAllReadsWholeFilesAndRefusesWhatItShouldNot) {
  const fs::path file = m_dir / "gwk.bin";
  std::string big(100000, 'x');
  big[99999] = 'y';
  std::ofstream(file, std::ios::binary) << big;
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(ReadAll(file, bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), big);

  struct Case {
    fs::path path;
    std::size_t nMax;
    const char* what;
  };
  for (const Case& c : {Case{m_dir / "missing.bin", 1000, "No such file"}, Case{m_dir, 1000, "not a regular file"},
                        Case{file, 99999, "more than the 99999 allowed"}}) {
    bytes = {1, 2, 3};
    const FileStatus st = ReadAll(c.path, bytes, c.nMax);
    EXPECT_FALSE(st);
    EXPECT_NE(st.strError.find(c.what), std::string::npos) << st.strError;
    EXPECT_NE(st.strError.find(c.path.string()), std::string::npos) << st.strError;
    EXPECT_TRUE(bytes.empty());
  }
  EXPECT_FALSE(Exists(m_dir / "missing.bin"));
  EXPECT_FALSE(Exists(m_dir));  // a folder is not a save file
}

TEST_F(FileIo, MoveAsideKeepsEveryDamagedCopy) {
  const fs::path file = m_dir / "gwk.bin";
  fs::path first, second;
  std::ofstream(file) << "one";
  ASSERT_TRUE(MoveAside(file, first));
  std::ofstream(file) << "two";
  ASSERT_TRUE(MoveAside(file, second));
  EXPECT_FALSE(Exists(file));
  EXPECT_NE(first, second);
  EXPECT_EQ(Text(first), "one");
  EXPECT_EQ(Text(second), "two");
  EXPECT_EQ(first.filename().string().rfind("gwk.bin.damaged-", 0), 0u) << first;

  fs::path unused;
  EXPECT_FALSE(MoveAside(m_dir / "missing.bin", unused));
}

}  // namespace
}  // namespace gw::files
