// Two games on one data folder: the second one, whichever binary and mode it is, says the
// game is already running there and leaves every file as it found it; the folder is free
// again as soon as the first one ends, even when it is killed.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "account/save_data.h"
#include "data/constants.h"
#include "folder_snapshot.h"
#include "platform/files/data_paths.h"
#include "platform/files/file_io.h"

namespace gw {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using testing::ReadText;
using testing::Snapshot;

// Passed to each simulator run, so the games do not depend on the time of day.
constexpr const char* kClock = "2026-12-24T08:00:00";

// A child process with its standard input and output on pipes (standard error to a file).
class Child {
 public:
  // Forks and runs the program. If a pipe or the fork fails, the pid stays at or below zero and
  // Started() is false, so callers check that before talking to the child.
  Child(const std::string& program, const std::vector<std::string>& args, const fs::path& errFile,
        bool bNoDisplay = false) {
    // Index 0 is the read end and index 1 the write end: the child reads from in and writes to
    // out.
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) return;
    m_nPid = ::fork();
    if (m_nPid == 0) {
      ::dup2(in[0], STDIN_FILENO);
      ::dup2(out[1], STDOUT_FILENO);
      const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (err >= 0) ::dup2(err, STDERR_FILENO);
      // The originals must go once they are duplicated. If the child kept its own copy of in[1],
      // its standard input would never reach the end after CloseInput.
      for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
      // Runs after the fork, so only the child loses its display and the test process keeps its
      // own.
      if (bNoDisplay) ::unsetenv("DISPLAY");
      // execv wants a null-terminated array of non-const pointers but does not write through them,
      // hence the casts. It returns only on failure, and _exit then ends the child without running
      // the test process's exit handlers.
      std::vector<char*> argv;
      argv.push_back(const_cast<char*>(program.c_str()));
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(program.c_str(), argv.data());
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    m_nIn = in[1];
    m_nOut = out[0];
  }
  // Ends a child that is still running, so a failed assertion leaves no process behind. A reaped
  // child is skipped, because the system may have given its pid to another process.
  ~Child() {
    CloseInput();
    if (m_nOut >= 0) ::close(m_nOut);
    if (m_nPid > 0 && !m_bReaped) {
      ::kill(m_nPid, SIGKILL);
      ::waitpid(m_nPid, nullptr, 0);
    }
  }
  // A copy would close the same descriptors and kill the same process a second time.
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool Started() const { return m_nPid > 0; }
  pid_t Pid() const { return m_nPid; }

  // One command is one line: dump() without an indent puts no line break in the text, so the added
  // one marks the end. A failed assertion leaves only this function, not the calling test.
  void Send(const Json& command) {
    const std::string line = command.dump() + "\n";
    ASSERT_EQ(::write(m_nIn, line.data(), line.size()), static_cast<ssize_t>(line.size()));
  }
  void CloseInput() {
    if (m_nIn >= 0) ::close(m_nIn);
    // Marks the descriptor as closed, so the destructor can call this again without harm.
    m_nIn = -1;
  }

  // The next line of standard output, or "" at its end or after 60 s.
  std::string ReadLine() {
    // One deadline covers the whole call, so output that trickles in without a line break cannot
    // extend the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
      // A read may bring several lines or part of one. What follows the first line break stays in
      // the buffer for the next call.
      if (const size_t nl = m_strBuffer.find('\n'); nl != std::string::npos) {
        std::string line = m_strBuffer.substr(0, nl);
        m_strBuffer.erase(0, nl + 1);
        return line;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return {};
      pollfd p{m_nOut, POLLIN, 0};
      // A timeout or an interrupted poll goes back to the top, where the deadline decides whether
      // to give up.
      if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
      char buffer[4096];
      const ssize_t n = ::read(m_nOut, buffer, sizeof buffer);
      // End of output or a read error. Text without a closing line break is not returned as a
      // line.
      if (n <= 0) return {};
      m_strBuffer.append(buffer, static_cast<size_t>(n));
    }
  }
  Json Ask(const Json& command) {
    Send(command);
    const std::string line = ReadLine();
    // No answer gives a null value, and text that is not JSON gives a discarded one, since
    // exceptions are turned off for the parse.
    return line.empty() ? Json() : Json::parse(line, nullptr, false);
  }

  // The exit code, waiting at most 60 s (-1 when killed or still running).
  int Wait() {
    // 6000 tries with a pause of 10 ms make the 60 s. WNOHANG lets the loop go on while the child
    // runs, so a hanging child fails the test instead of blocking it.
    for (int n = 0; n < 6000; ++n) {
      int status = 0;
      const pid_t r = ::waitpid(m_nPid, &status, WNOHANG);
      if (r == m_nPid) {
        // From here the pid is no longer ours, and the destructor must not signal it.
        m_bReaped = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      ::usleep(10000);
    }
    return -1;
  }
  void Kill() {
    ::kill(m_nPid, SIGKILL);
    ::waitpid(m_nPid, nullptr, 0);
    // The wait before this matters: once Kill returns, the process has ended and the system has
    // released what it held, so the next game can start at once.
    m_bReaped = true;
  }

 private:
  // These defaults let the destructor do nothing when the constructor gives up early.
  pid_t m_nPid = -1;
  int m_nIn = -1;
  int m_nOut = -1;
  bool m_bReaped = false;
  std::string m_strBuffer;
};

std::vector<std::string> SimArgs(const fs::path& data, std::vector<std::string> extra) {
  std::vector<std::string> args = {"--data-dir", data.string(), "--clock", kClock, "--seed", "1"};
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

class FolderLock : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test name and the pid keep tests that run side by side out of each other's folders. The
    // removal below clears what an earlier process with the same pid may have left.
    m_Dir = fs::temp_directory_path() / ("gw-folder-lock-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
    fs::remove_all(m_Dir);
    fs::create_directories(m_Dir);
    // Only named here; the first game has to create it. The variables set next are inherited by
    // the children: GW_ASSETS keeps a value that is already set, while XDG_DATA_HOME is always
    // replaced, so a default data path also ends up in the temporary folder.
    m_Data = m_Dir / "data";
    ::setenv("GW_ASSETS", GW_ASSETS_DIR, 0);
    ::setenv("XDG_DATA_HOME", (m_Dir / "xdg").c_str(), 1);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(m_Dir, ec);
  }

  // The first game: in the lobby, its account saved, and its stamina changed in memory
  // (what it would write at its next save).
  std::unique_ptr<Child> StartFirst() {
    auto a = std::make_unique<Child>(GW_SIM_EXE, SimArgs(m_Data, {"--drive"}), m_Dir / "a.err");
    EXPECT_TRUE(a->Started());
    // Waiting for this reply makes sure that the first game is up and its save written before a
    // second one starts. The checks are EXPECTs because ASSERT cannot be used in a function that
    // returns a value.
    const Json reply = a->Ask({{"cmd", "scene"}, {"name", "Lobby"}});
    EXPECT_TRUE(reply.value("ok", false)) << reply.dump() << ReadText(m_Dir / "a.err");
    EXPECT_TRUE(fs::exists(m_Data / SAVE::FILE));
    return a;
  }

  fs::path m_Dir;
  fs::path m_Data;
};

struct SecondGame {
  const char* szName;
  bool bDesktop;
  std::vector<std::string> extra;  // mode arguments
  bool bReply;                     // the refusal also comes as a protocol reply
};

TEST_F(FolderLock, ASecondGameOnTheFolderIsRefusedAndWritesNothing) {
  const fs::path script = m_Dir / "lobby.jsonl";
  // The temporary stream is destroyed at the end of the statement, so the script is complete on
  // disk before a game opens it.
  std::ofstream(script) << R"({"send":{"cmd":"scene","name":"Lobby"},"expect":{"ok":true}})" << "\n";
  std::vector<SecondGame> games = {
      {"drive", false, {"--drive"}, true},
      {"script", false, {"--script", script.string()}, false},
      {"autoplay", false, {"--autoplay", "--max-seconds", "5"}, false},
      {"campaign", false, {"--campaign", "--games", "1"}, false},
  };
#ifdef GW_GRAVEWICK_EXE
  games.push_back({"desktop", true, {"--no-audio"}, false});
#endif

  auto a = StartFirst();
  // The change is in the first game's memory when the refused games run. It has to be found in the
  // save at the end of the test.
  ASSERT_TRUE(a->Ask({{"cmd", "set"}, {"path", "Account.m_nStamina"}, {"value", 2}}).value("ok", false));
  // Taken after the reply, when the first game is idle and waiting for input, so a later
  // difference points to the second game.
  const auto before = Snapshot(m_Data);
  ASSERT_TRUE(before.count(SaveData::LOCK_FILE)) << "the lock file lies beside the save";

  for (const SecondGame& g : games) {
    SCOPED_TRACE(g.szName);
    const fs::path err = m_Dir / (std::string(g.szName) + ".err");
    std::vector<std::string> args;
    if (g.bDesktop) {
      // The desktop game is started without the simulator's clock and seed arguments.
      args = {"--data-dir", m_Data.string()};
      args.insert(args.end(), g.extra.begin(), g.extra.end());
    } else {
      args = SimArgs(m_Data, g.extra);
    }
#ifdef GW_GRAVEWICK_EXE
    Child b(g.bDesktop ? GW_GRAVEWICK_EXE : GW_SIM_EXE, args, err, /*bNoDisplay=*/true);
#else
    Child b(GW_SIM_EXE, args, err, true);
#endif
    ASSERT_TRUE(b.Started());
    // Sent before the input is closed, so the command is there to be answered with the refusal.
    if (g.bReply) b.Send({{"cmd", "scene"}, {"name", "Lobby"}});
    b.CloseInput();
    // Read before waiting for the exit. A mode that prints nothing gives "" as soon as its output
    // closes.
    const std::string strReply = b.ReadLine();
    // The exit code for a refused folder is the same in each mode. A game that was killed or still
    // runs would give -1.
    EXPECT_EQ(b.Wait(), 3) << ReadText(err);
    const std::string strErr = ReadText(err);
    EXPECT_NE(strErr.find("already running with the data folder " + m_Data.string()), std::string::npos) << strErr;
    EXPECT_NE(strErr.find("process " + std::to_string(a->Pid())), std::string::npos) << strErr;
    if (g.bReply) {
      const Json reply = Json::parse(strReply, nullptr, false);
      // The defaults work against the check: a reply without "ok" counts as true and fails, and a
      // missing error text is not found below.
      EXPECT_FALSE(reply.value("ok", true)) << strReply;
      EXPECT_NE(reply.value("error", "").find("already running"), std::string::npos) << strReply;
    } else {
      EXPECT_EQ(strReply, "") << "nothing but replies on standard output, and there was no command";
    }
    EXPECT_EQ(Snapshot(m_Data), before) << "the refused game changed the folder";
  }

  // The first game still owns the folder and saves into it.
  ASSERT_TRUE(a->Ask({{"cmd", "call"}, {"handler", "OnPressOptionMenuButton"}}).value("ok", false));
  ASSERT_TRUE(a->Ask({{"cmd", "call"}, {"handler", "OnPressOptionClose"}}).value("ok", false));
  // Points this process at the same folder, so the test reads the save file itself instead of
  // asking the game.
  SaveData::SetPathInputs(files::PathInputs::FromEnvironment(m_Data.string()));
  const auto saved = SaveData::LoadGameData(SAVE::FILE);
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->GetAccount().m_nStamina, 2);
}

TEST_F(FolderLock, TheFolderIsFreeOnceTheFirstGameEndsOrIsKilled) {
  // Both passes use the same folder, so the second one starts on the save the first one left. The
  // name differs between them, which shows whose save is read.
  for (const bool bKill : {false, true}) {
    SCOPED_TRACE(bKill ? "killed" : "quit");
    {
      auto a = StartFirst();
      ASSERT_TRUE(a->Ask({{"cmd", "set"}, {"path", "Account.m_strName"}, {"value", bKill ? "killed" : "quit"}}).value("ok", false));
      ASSERT_TRUE(a->Ask({{"cmd", "call"}, {"handler", "OnPressOptionMenuButton"}}).value("ok", false));
      // The name has to reach the disk before the game ends, since a killed process gets no chance
      // to save.
      ASSERT_TRUE(a->Ask({{"cmd", "call"}, {"handler", "OnPressOptionClose"}}).value("ok", false));
      if (bKill) {
        a->Kill();
      } else {
        a->Send({{"cmd", "quit"}});
        ASSERT_EQ(a->ReadLine(), R"({"ok":true})");
        EXPECT_EQ(a->Wait(), 0);
      }
    }
    // The first game has left its scope and is gone by now. Nothing waits or tries again here, so
    // a lock that outlived its owner would make this start fail.
    Child b(GW_SIM_EXE, SimArgs(m_Data, {"--drive"}), m_Dir / "b.err");
    const Json scene = b.Ask({{"cmd", "scene"}, {"name", "Lobby"}});
    EXPECT_TRUE(scene.value("ok", false)) << scene.dump() << ReadText(m_Dir / "b.err");
    const Json name = b.Ask({{"cmd", "get"}, {"path", "Account.m_strName"}});
    EXPECT_EQ(name.value("value", ""), bKill ? "killed" : "quit") << "the second game plays the first one's saved account";
    b.Send({{"cmd", "quit"}});
    // With quit sent and the input closed, the game has to end on its own with code 0.
    b.CloseInput();
    EXPECT_EQ(b.Wait(), 0);
  }
}

}  // namespace
}  // namespace gw
