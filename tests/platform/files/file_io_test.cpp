/*
 * Exercises the save-file operations on a real folder under the system's temporary directory:
 * atomic replacement, bounded reading, setting damaged files aside and clearing stale temporaries.
 * The fixture gives every test an empty folder and removes it afterwards. The tests look at the
 * disk as well as the returned status, because a failed call must also leave old content, links
 * and the folder listing as they were. The later tests repeat this through symbolic links, where
 * the work must happen beside the link's target.
 */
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
    // Process id and test name together keep test processes running at the same time out of each
    // other's folders.
    m_dir = fs::temp_directory_path() / ("gw_file_io_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A killed run may have left a folder with the same name, since process ids are reused.
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
  }
  void TearDown() override { fs::remove_all(m_dir); }

  static std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }
  // A file that cannot be opened gives an empty string, so a comparison with non-empty text also
  // shows that the file exists.
  static std::string Text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Sorted because directory iteration has no fixed order. Lists only the top level, and counts
  // links and folders too.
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
  // Neither a nor b exists yet. The first content is the longer one, so that writing over it in
  // place would leave its tail behind "short".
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
  // Adds group read, a mode that differs from the one new files get; otherwise a replacement that
  // ignored the old mode would still pass.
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
  // The unnamed stream closes at the end of the statement, so the text is on disk before the next
  // call.
  std::ofstream(blocked) << "old";
  EXPECT_FALSE(ReplaceAtomically(blocked / "gwk.bin", Bytes("x")));
  EXPECT_EQ(Text(blocked), "old");
}

TEST_F(FileIo, ReadAllReadsWholeFilesAndRefusesWhatItShouldNot) {
  const fs::path file = m_dir / "gwk.bin";
  std::string big(100000, 'x');
  // A different last byte shows that the read reached the end and did not just return the right
  // number of x's.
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
  // The limit of 99999 is one below the file's 100000 bytes, the closest size that must be
  // refused.
  for (const Case& c : {Case{m_dir / "missing.bin", 1000, "No such file"}, Case{m_dir, 1000, "not a regular file"},
                        Case{file, 99999, "more than the 99999 allowed"}}) {
    // Filled beforehand so that the check for an empty vector proves a failed read clears old
    // content.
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
  // The file has the same name both times, so the second copy needs a name of its own or it would
  // overwrite the first.
  ASSERT_TRUE(MoveAside(file, second));
  EXPECT_FALSE(Exists(file));
  EXPECT_NE(first, second);
  EXPECT_EQ(Text(first), "one");
  EXPECT_EQ(Text(second), "two");
  // rfind with start position 0 matches only at the beginning, so this is a prefix test.
  EXPECT_EQ(first.filename().string().rfind("gwk.bin.damaged-", 0), 0u) << first;

  fs::path unused;
  EXPECT_FALSE(MoveAside(m_dir / "missing.bin", unused));
}

// A save kept elsewhere through a symbolic link: every save goes to the link's target,
// replaced in its own folder, and the link stays a link.
TEST_F(FileIo, ReplaceThroughALinkReplacesTheTargetAndKeepsTheLink) {
  struct Case {
    const char* szName;
    // In the chain case save.bin names mid.bin, which names real/end.bin. A relative target is
    // resolved from the folder that holds the link.
    std::vector<std::pair<std::string, std::string>> links;  // link -> what it names, in order made
    std::string strTarget;                                  // the file that must hold the bytes
  };
  const std::vector<Case> cases = {
      {"absolute", {{"save.bin", (m_dir / "real" / "save.bin").string()}}, "real/save.bin"},
      {"relative", {{"save.bin", "real/other.bin"}}, "real/other.bin"},
      {"chain", {{"mid.bin", "real/end.bin"}, {"save.bin", "mid.bin"}}, "real/end.bin"},
      {"dangling", {{"save.bin", "real/new.bin"}}, "real/new.bin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szName);
    // The cases share link names, and create_symlink throws if the name is taken, so each starts
    // from an empty folder.
    fs::remove_all(m_dir);
    fs::create_directories(m_dir / "real");
    // The dangling case has no target file yet; the first save must create it through the link.
    if (std::string(c.szName) != "dangling") {
      std::ofstream(m_dir / c.strTarget) << "old";
      fs::permissions(m_dir / c.strTarget, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    }
    for (const auto& [link, to] : c.links) fs::create_symlink(to, m_dir / link);
    const fs::path save = m_dir / "save.bin";
    // The second round proves that the link survived the first and still leads to the same file.
    // For the dangling case it is also the first save onto an existing target.
    for (const char* szText : {"first", "second"}) {
      ASSERT_TRUE(ReplaceAtomically(save, Bytes(szText))) << szText;
      EXPECT_TRUE(fs::is_symlink(save)) << "the link was replaced by a plain file";
      EXPECT_EQ(Text(m_dir / c.strTarget), szText);
      EXPECT_EQ(Text(save), szText);
    }
    if (std::string(c.szName) != "dangling") {
      // The target's own mode must carry over, as for a plain file. The dangling case is left out
      // because it had no earlier mode to keep.
      EXPECT_EQ(fs::status(m_dir / c.strTarget).permissions() & fs::perms::all,
                fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    }
    // Searches subfolders as well, because a temporary file for a linked save belongs in real,
    // next to the target.
    for (const auto& e : fs::recursive_directory_iterator(m_dir)) {
      EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
    }
  }
}

TEST_F(FileIo, ALoopOfLinksIsRefusedAndLeftAsItIs) {
  // a.bin names b.bin and b.bin names a.bin, so following them never reaches a file. The call must
  // give up with an error and leave no temporary file behind.
  fs::create_symlink("b.bin", m_dir / "a.bin");
  fs::create_symlink("a.bin", m_dir / "b.bin");
  const FileStatus status = ReplaceAtomically(m_dir / "a.bin", Bytes("x"));
  EXPECT_FALSE(status);
  EXPECT_NE(status.strError.find("a.bin"), std::string::npos) << status.strError;
  EXPECT_TRUE(fs::is_symlink(m_dir / "a.bin"));
  EXPECT_TRUE(fs::is_symlink(m_dir / "b.bin"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.bin", "b.bin"}));
}

TEST_F(FileIo, ADamagedFileBehindALinkIsSetAsideBesideItselfAndTheLinkKept) {
  fs::create_directories(m_dir / "real");
  std::ofstream(m_dir / "real" / "save.bin") << "damaged";
  fs::create_symlink("real/save.bin", m_dir / "save.bin");
  // The leftover carries the target's name plus .tmp- and sits in the target's folder, so it is
  // found only if the cleanup follows the link first.
  std::ofstream(m_dir / "real" / "save.bin.tmp-0123abcd") << "left by a killed save";
  EXPECT_EQ(RemoveStaleTemporaries(m_dir / "save.bin"), 1);
  fs::path moved;
  ASSERT_TRUE(MoveAside(m_dir / "save.bin", moved));
  // The copy lands beside the real file, not beside the link.
  EXPECT_EQ(moved.parent_path(), m_dir / "real");
  EXPECT_EQ(Text(moved), "damaged");
  EXPECT_TRUE(fs::is_symlink(m_dir / "save.bin"));
  EXPECT_FALSE(Exists(m_dir / "save.bin")) << "the link names no file until the next save";
  // The link is dangling at this point. The save creates real/save.bin again, and the copy set
  // aside must stay untouched.
  ASSERT_TRUE(ReplaceAtomically(m_dir / "save.bin", Bytes("fresh")));
  EXPECT_EQ(Text(m_dir / "real" / "save.bin"), "fresh");
  EXPECT_EQ(Text(moved), "damaged");
}

}  // namespace
}  // namespace gw::files
