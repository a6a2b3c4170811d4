// A campaign against a real gravewick-server on a temporary SQLite file, which is
// killed (SIGKILL) after one game and started again on the same file two games later.
// Every report the server acknowledged must be in its database afterwards, and the
// games must run exactly as they do with the server up all along: the game never
// waits for the server.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>
#include <tuple>

#include "bot/campaign.h"
#include "bot_fixture.h"
#include "test_server_process.h"
#include "platform/http/curl_http_client.h"
#include "platform/http/http_service.h"

namespace gw::bot::test {
namespace {

using Json = nlohmann::json;
using Report = std::tuple<int, std::int64_t, std::int64_t>;  // kind, type, value

// The server executable on a fixed port and database file, stopped by its process id.
class Server {
 public:
  Server(const std::filesystem::path& dir, int port) : m_Dir(dir), m_nPort(port) {}
  ~Server() { Stop(SIGKILL); }

  bool Start() {
    const std::string listen = "127.0.0.1:" + std::to_string(m_nPort);
    const std::string db = "sqlite:" + (m_Dir / "gravewick.db").string();
    const std::string log = (m_Dir / ("server-" + std::to_string(m_nStarts++) + ".out")).string();
    m_nPid = ::fork();
    if (m_nPid == 0) {
      std::FILE* out = std::fopen(log.c_str(), "w");
      if (out != nullptr) {
        ::dup2(::fileno(out), 1);
        ::dup2(::fileno(out), 2);
      }
      ::execl(GW_SERVER_EXE, GW_SERVER_EXE, "--listen", listen.c_str(), "--db", db.c_str(), "--access-log", "off",
              "--threads", "1", "--rate-ip", "0", "--rate-id", "0", static_cast<char*>(nullptr));
      std::_Exit(127);
    }
    // Up once the start-up line names the address.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < until) {
      std::ifstream in(log);
      std::stringstream text;
      text << in.rdbuf();
      if (text.str().find("listening on " + listen) != std::string::npos) return true;
      int status = 0;
      if (::waitpid(m_nPid, &status, WNOHANG) == m_nPid) {
        m_nPid = -1;
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  void Stop(int signal) {
    if (m_nPid <= 0) return;
    ::kill(m_nPid, signal);
    ::waitpid(m_nPid, nullptr, 0);
    m_nPid = -1;
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_nPort) + "/"; }

 private:
  std::filesystem::path m_Dir;
  int m_nPort;
  int m_nStarts = 0;
  pid_t m_nPid = -1;
};

// The game's real HTTP client, with a note of every reply the server acknowledged.
class AuditingClient : public HttpClient {
 public:
  explicit AuditingClient(std::map<Report, int>& acked) : m_Acked(acked) {}
  HttpRequestPtr Get(const std::string& url) override {
    HttpRequestPtr request = m_Inner.Get(url);
    m_Open.push_back(request);
    return request;
  }
  void Poll() override {
    m_Inner.Poll();
    for (auto it = m_Open.begin(); it != m_Open.end();) {
      if (!(*it)->IsDone()) {
        ++it;
        continue;
      }
      if ((*it)->Succeeded() && (*it)->Body().rfind("0|", 0) == 0) Note((*it)->Url());
      it = m_Open.erase(it);
    }
  }
  std::size_t PendingCount() const override { return m_Inner.PendingCount(); }
  int failures = 0;

 private:
  // A report's script and numbers, as the server stores them: kind, then the type and
  // the value keys that follow the identifier.
  void Note(const std::string& url) {
    static const std::map<std::string, int> kinds = {
        {"updateMoney", 1}, {"updateStage", 2}, {"characterselect", 3}, {"insertCharacter", 4},
        {"updateAttendance", 5}, {"updateADS", 6}, {"updateinterADS", 7}};
    const auto slash = url.rfind('/');
    const auto dot = url.find(".php", slash);
    const auto kind = kinds.find(url.substr(slash + 1, dot - slash - 1));
    if (kind == kinds.end()) return;
    std::vector<std::int64_t> numbers;
    std::istringstream query(url.substr(url.find('?') + 1));
    for (std::string pair; std::getline(query, pair, '&');) {
      const std::string key = pair.substr(0, pair.find('='));
      if (key != "id") numbers.push_back(std::stoll(pair.substr(pair.find('=') + 1)));
    }
    numbers.resize(2, 0);
    ++m_Acked[{kind->second, numbers[0], numbers[1]}];
  }

  CurlHttpClient m_Inner;
  std::vector<HttpRequestPtr> m_Open;
  std::map<Report, int>& m_Acked;
};

std::map<Report, int> StoredReports(const std::filesystem::path& db) {
  std::map<Report, int> rows;
  sqlite3* handle = nullptr;
  if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return rows;
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(handle, "SELECT kind, type, value FROM reports", -1, &st, nullptr);
  while (st != nullptr && sqlite3_step(st) == SQLITE_ROW) {
    ++rows[{sqlite3_column_int(st, 0), sqlite3_column_int64(st, 1), sqlite3_column_int64(st, 2)}];
  }
  sqlite3_finalize(st);
  sqlite3_close(handle);
  return rows;
}

struct Played {
  std::vector<Json> games;
  std::map<Report, int> acked;
  std::map<Report, int> stored;
};

// Four games of a campaign; `fnDisturb` runs after each game with the server.
Played PlayAgainstServer(const std::function<void(int, Server&)>& fnDisturb) {
  TempDir dir("server");
  Server server(dir.path(), server::test::FreeLoopbackPort());
  Played played;
  if (!server.Start()) {
    ADD_FAILURE() << "gravewick-server did not start";
    return played;
  }
  CampaignOptions options;
  options.nSeed = 11;
  options.nMaxGames = 4;
  options.strServer = server.Url();
  options.strDataDir = (dir.path() / "game").string();
  options.fnSessionStarted = [&played](DriverSession&) {
    SetHttpClient(std::make_unique<AuditingClient>(played.acked));
  };
  options.fnAfterGame = [&](int game, DriverSession&) { fnDisturb(game, server); };
  std::ostringstream out;
  RunCampaign(options, out);
  SetHttpClient(nullptr);
  // A clean stop commits what is queued, so the file holds every acknowledged row.
  server.Stop(SIGTERM);
  played.stored = StoredReports(dir.path() / "gravewick.db");
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) {
    Json j = Json::parse(line);
    if (!j.contains("summary")) played.games.push_back(j);
  }
  return played;
}

TEST(ServerFaults, AKilledServerLosesNoAcknowledgedReportAndTheGameNeverWaits) {
  const Played calm = PlayAgainstServer([](int, Server&) {});
  const Played stormy = PlayAgainstServer([](int game, Server& server) {
    if (game == 1) server.Stop(SIGKILL);
    if (game == 3) {
      EXPECT_TRUE(server.Start()) << "the restart on the same file failed";
    }
  });
  ASSERT_EQ(calm.games.size(), 4u);
  ASSERT_EQ(stormy.games.size(), 4u);

  // Reports were acknowledged before the kill and after the restart (fewer than with
  // the server up: those sent while it was down failed), and every one of them is in
  // the file the restarted server kept.
  auto total = [](const std::map<Report, int>& m) {
    int n = 0;
    for (const auto& [report, count] : m) n += count;
    return n;
  };
  EXPECT_GT(total(stormy.acked), 0);
  EXPECT_LT(total(stormy.acked), total(calm.acked));
  std::cerr << "acknowledged: " << total(calm.acked) << " with the server up, " << total(stormy.acked)
            << " with it killed; stored " << total(stormy.stored) << "\n";
  for (const auto& [report, count] : stormy.acked) {
    const auto stored = stormy.stored.find(report);
    EXPECT_GE(stored == stormy.stored.end() ? 0 : stored->second, count)
        << "kind " << std::get<0>(report) << " type " << std::get<1>(report) << " value " << std::get<2>(report);
  }
  for (const auto& [report, count] : calm.acked) EXPECT_GE(calm.stored.at(report), count);

  // The same games, frame for frame, whether the server was there or not.
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i + 1);
    for (const char* key : {"outcome", "frames", "time", "score", "kills", "account"}) {
      EXPECT_EQ(stormy.games[i][key], calm.games[i][key]) << key;
    }
  }
}

}  // namespace
}  // namespace gw::bot::test
