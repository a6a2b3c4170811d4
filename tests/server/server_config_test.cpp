// gravewick-server --config: options from a TOML file, the command line winning,
// and the passwords that only a file or the environment may carry.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "server/server_app.h"
#include "server/server_config.h"

namespace gw::server::test {
namespace {

class ConfigFile : public ::testing::Test {
 protected:
  void SetUp() override {
    m_path = std::filesystem::temp_directory_path() / ("gw-config-" + std::to_string(::getpid()) + ".toml");
    unsetenv("GRAVEWICK_DB_PASSWORD");
    unsetenv("GRAVEWICK_REDIS_PASSWORD");
  }
  void TearDown() override {
    std::filesystem::remove(m_path);
    unsetenv("GRAVEWICK_DB_PASSWORD");
    unsetenv("GRAVEWICK_REDIS_PASSWORD");
  }
  // Parses the command line with --config FILE holding text; returns the exit code
  // ParseServerOptions asks for (-1: go on).
  int Parse(const std::string& text, std::vector<std::string> args = {}) {
    std::ofstream(m_path) << text;
    args.insert(args.begin(), {"gravewick-server", "--config", m_path.string()});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    m_options = ServerOptions{};
    return ParseServerOptions(static_cast<int>(argv.size()), argv.data(), m_options);
  }
  std::filesystem::path m_path;
  ServerOptions m_options;
};

TEST_F(ConfigFile, FileValuesApplyAndTheCommandLineWins) {
  ASSERT_EQ(Parse("listen = \"0.0.0.0:9000\"\n"
                  "db = \"sqlite:/srv/g.db\"\n"
                  "rate-ip = 2.5\n"
                  "rate_id = 7\n"  // underscores name the same option
                  "threads = 3\n"
                  "idle-timeout-ms = 1500\n"
                  "access-log = \"off\"\n",
                  {"--threads", "5", "--listen", "127.0.0.1:1"}),
            -1);
  EXPECT_EQ(m_options.strListen, "127.0.0.1:1");
  EXPECT_EQ(m_options.nThreads, 5);
  EXPECT_EQ(m_options.strDb, "sqlite:/srv/g.db");
  EXPECT_DOUBLE_EQ(m_options.service.fIpRate, 2.5);
  EXPECT_DOUBLE_EQ(m_options.service.fIdRate, 7);
  EXPECT_EQ(m_options.limits.idleTimeout.count(), 1500);
  EXPECT_EQ(m_options.strAccessLog, "off");
  EXPECT_EQ(m_options.strMinVersion, "1.0.0");  // untouched keeps its default
}

TEST_F(ConfigFile, BadFilesAreRefused) {
  const std::string cases[] = {
      "nope = 1\n",               // not an option
      "config = \"other.toml\"\n",  // no nesting of files
      "threads = \"many\"\n",     // not a number
      "threads = [1\n",           // not TOML
      "listen = { a = 1 }\n",     // a table where a value belongs
      "db-password = 5\n",        // a password is text
  };
  for (const std::string& text : cases) EXPECT_GT(Parse(text), 0) << text;
  std::vector<char*> argv;
  std::string a0 = "gravewick-server", a1 = "--config", a2 = "/nonexistent/gravewick.toml";
  argv = {a0.data(), a1.data(), a2.data()};
  ServerOptions o;
  EXPECT_GT(ParseServerOptions(3, argv.data(), o), 0);
}

TEST_F(ConfigFile, PasswordsComeFromTheFileOrTheEnvironmentOnly) {
  ASSERT_EQ(Parse("db-password = \"file-db\"\nredis-password = \"file-redis\"\n"), -1);
  EXPECT_EQ(m_options.secrets.strDbPassword, "file-db");
  EXPECT_EQ(m_options.secrets.strRedisPassword, "file-redis");
  setenv("GRAVEWICK_REDIS_PASSWORD", "env-redis", 1);
  ASSERT_EQ(Parse("db-password = \"file-db\"\nredis-password = \"file-redis\"\n"), -1);
  EXPECT_EQ(m_options.secrets.strDbPassword, "file-db");
  EXPECT_EQ(m_options.secrets.strRedisPassword, "env-redis");
  // There is no command-line form that would put one in the process list.
  EXPECT_GT(Parse("", {"--db-password", "x"}), 0);
  EXPECT_GT(Parse("", {"--redis-password", "x"}), 0);
}

TEST_F(ConfigFile, TheShippedExampleParses) {
  std::ifstream in(std::string(GW_SOURCE_DIR) + "/packaging/gravewick-server.toml");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(text.empty());
  ASSERT_EQ(Parse(text), -1);
  EXPECT_EQ(m_options.strDb, "sqlite:/var/lib/gravewick-server/gravewick.db");
}

TEST(RedisPassword, GoesIntoTheAddressUnlessItHasOne) {
  const std::tuple<std::string, std::string, std::string> cases[] = {
      {"redis://h:6379/0", "pw", "redis://:pw@h:6379/0"},
      {"redis://h:6379", "p@ss:w/rd", "redis://:p@ss:w/rd@h:6379"},
      {"redis://:old@h:6379", "pw", "redis://:old@h:6379"},
      {"redis://h:6379", "", "redis://h:6379"},
      {"", "pw", ""},
  };
  for (const auto& [url, pw, want] : cases) EXPECT_EQ(WithRedisPassword(url, pw), want) << url;
}

}  // namespace
}  // namespace gw::server::test
