#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/log.h"

namespace gw {
namespace {

// The automation driver's standard output carries JSON only, so the log must never
// write there.
TEST(LogTest, NeverWritesToStandardOutput) {
  std::fflush(stdout);
  char path[] = "/tmp/gw_log_stdout_XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  const int saved = dup(STDOUT_FILENO);
  ASSERT_GE(saved, 0);
  ASSERT_GE(dup2(fd, STDOUT_FILENO), 0);
  LogInfo("WWW Ok!: {}", "1|ok");
  LogError("WWW Error: {}", "timeout");
  log::Get().flush();
  std::fflush(stdout);
  dup2(saved, STDOUT_FILENO);
  close(saved);
  close(fd);
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
  std::filesystem::remove(path);
}

TEST(LogTest, FileSinkReceivesLinesAndABadPathIsRefused) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "gw_log_test.log";
  std::filesystem::remove(file);
  ASSERT_TRUE(log::AddFile(file.string()));
  LogInfo("m_fHP : {}", 42.5f);
  log::Get().flush();
  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_NE(ss.str().find("m_fHP : 42.5"), std::string::npos);
  // Detach the file sink again so later tests do not write into it.
  auto& sinks = log::Get().sinks();
  ASSERT_GE(sinks.size(), 2u);
  log::RemoveSink(sinks.back());
  // A folder that cannot exist: its parent is a plain file.
  { std::ofstream blocker(file); }
  EXPECT_FALSE(log::AddFile((file / "gw.log").string()));
  std::filesystem::remove(file);
}

// Texts from outside (server replies, file names) may hold bytes that are not UTF-8:
// each such byte reaches every sink as \xNN, while valid text stays as it is.
TEST(LogTest, BytesThatAreNotUtf8AreEscaped) {
  struct Case {
    std::string text;
    std::string logged;
  };
  const Case cases[] = {
      {"WWW Ok!: 1|ok", "WWW Ok!: 1|ok"},
      {"name \xEC\xA2\x80 \xCE\xA3", "name \xEC\xA2\x80 \xCE\xA3"},  // valid UTF-8 kept
      {"bad \xff\xfe end", "bad \\xff\\xfe end"},
      {"cut \xE0\xA4", "cut \\xe0\\xa4"},           // truncated sequence
      {"over \xC0\xAF", "over \\xc0\\xaf"},          // overlong '/'
      {"surrogate \xED\xA0\x80", "surrogate \\xed\\xa0\\x80"},
  };
  log::Capture capture;
  for (const Case& c : cases) LogInfo("{}", c.text);
  const auto lines = capture.lines();
  ASSERT_EQ(lines.size(), std::size(cases));
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], cases[i].logged);
}

}  // namespace
}  // namespace gw
