// The game's request channel against a real gravewick-server on a free loopback port,
// with a fresh SQLite file: the client builds the URLs, the server parses them, the
// client parses the replies.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include "test_server_process.h"
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

#include "data/data_manager.h"
#include "net/php.h"
#include "net/rank_cache.h"
#include "net/server_link.h"
#include "net/server_requests.h"
#include "platform/core/world.h"
#include "platform/http/curl_http_client.h"
#include "platform/http/http_service.h"
#include "platform/settings/build_settings.h"
#include "session/game_session.h"

namespace gw {
namespace {

// Starts gravewick-server and stops it (by its own process id) when done.
class ServerProcess {
 public:
  // The port is picked here and not by the server, because the client must know the address. Both
  // argument strings are built before the fork, so the child only has to pass their pointers on to
  // execl.
  explicit ServerProcess(const std::filesystem::path& dbFile) : m_nPort(server::test::FreeLoopbackPort()) {
    const std::string listen = "127.0.0.1:" + std::to_string(m_nPort);
    const std::string db = "sqlite:" + dbFile.string();
    m_nPid = ::fork();
    if (m_nPid == 0) {
      ::execl(GW_SERVER_BINARY, GW_SERVER_BINARY, "--listen", listen.c_str(), "--db", db.c_str(),
              "--min-version", "1.0.1", "--store-url", "https://gravewick.example/store",
              "--access-log", "off", "--threads", "1", static_cast<char*>(nullptr));
      // Reached only if execl fails. Leaving at once keeps the child from carrying on as a second
      // copy of the test program, and WaitReady then sees that it exited.
      std::_Exit(127);
    }
  }
  ~ServerProcess() {
    // A pid of -1 means the fork failed or the child was already reaped. Passing -1 to kill would
    // signal every process this user may signal.
    if (m_nPid > 0) {
      ::kill(m_nPid, SIGTERM);
      // Waiting for the exit reaps the child and means the server is gone before TearDown deletes
      // its database directory.
      int status = 0;
      ::waitpid(m_nPid, &status, 0);
    }
  }
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(m_nPort) + "/"; }

  // Waits for /healthz to answer 200 (the server opens its store first).
  bool WaitReady() {
    // A client of its own, polled by hand, so the probe works before the fixture has installed the
    // game's HTTP client or frame hook.
    CurlHttpClient probe;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < limit) {
      auto request = probe.Get(BaseUrl() + "healthz");
      while (!request->IsDone()) {
        probe.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      if (request->Succeeded()) return true;
      int status = 0;
      // With WNOHANG this returns the pid only once the child has ended. The child is then reaped,
      // so the pid is cleared: the system may reuse the number, and the destructor must not signal
      // it.
      if (::waitpid(m_nPid, &status, WNOHANG) == m_nPid) {
        m_nPid = -1;
        return false;  // it exited
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

 private:
  int m_nPort;
  pid_t m_nPid = -1;
};

// Each test gets its own server, database, session and world. Setup starts the server first
// because its address goes into the build settings, and teardown runs in the opposite direction.
class ServerLinkE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep parallel runs apart; leftovers under the same name are removed
    // so the database starts empty.
    dir = std::filesystem::temp_directory_path() /
          ("gw-net-e2e-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    server = std::make_unique<ServerProcess>(dir / "gravewick.db");
    // A failure here leaves session and world null. The test body is then skipped, but TearDown
    // still runs, and resetting null pointers is harmless.
    ASSERT_TRUE(server->WaitReady()) << "gravewick-server did not come up";

    session = std::make_unique<GameSession>(std::string(GW_TEST_FIXTURES) + "/data/minimal");
    BuildSettings settings = ParseBuildSettings(
        "[server]\nbase_url = \"" + server->BaseUrl() + "\"\ndevice = \"android\"\n", "e2e.toml");
    InstallServerLink(settings);
    world = std::make_unique<World>();
    session->Lend(*world);
    // Ties HTTP handling to the world's frames, which is why the waits below step the world and
    // never poll a client.
    InstallHttpFrameHook(*world);
    DataManager& dm = data();
    dm.SetIdentifier("e2e-device-0001");
    dm.GetAccount().m_strdeviceUniqueIdentifier = "e2e-device-0001";
  }
  void TearDown() override {
    // The request channel and the world go before the session whose data they work with. Client
    // and settings are global, so they are put back for the next test.
    PHP::DestroyInstance();
    world.reset();
    SetHttpClient(nullptr);
    SetCurrentBuildSettings(BuildSettings{});
    session.reset();
    server.reset();
    std::filesystem::remove_all(dir);
  }

  DataManager& data() { return session->Data(); }

  // Runs real frames until the condition holds; false after a generous limit.
  bool FramesUntil(const std::function<bool()>& condition) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < limit) {
      // A frame runs before each check, so a reply can be handled even on the first pass; the
      // short sleep gives the server time to answer.
      world->Step(1.0f / 60.0f);
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  // Waits for the next handled protocol reply and returns its id.
  std::int32_t AwaitComplete() {
    PHP* php = PHP::Instance();
    // Clears what an earlier reply left behind. Call this straight after sending, with no frame in
    // between, or the awaited reply's own flag would be wiped. The result is -2 on timeout.
    php->m_bRecvComplete = false;
    if (!FramesUntil([php] { return php->m_bRecvComplete || php->m_bNoAnswer; })) return -2;
    EXPECT_FALSE(php->m_bNoAnswer);
    php->m_bRecvComplete = false;
    return php->m_nMsgID;
  }

  std::filesystem::path dir;
  std::unique_ptr<ServerProcess> server;
  std::unique_ptr<GameSession> session;
  std::unique_ptr<World> world;
};

TEST_F(ServerLinkE2E, LoginAndVersionCheckReachTheTitleScreens) {
  PHP* php = PHP::Instance();
  SendLoginAccount("e2e-device-0001");
  ASSERT_TRUE(FramesUntil([php] { return php->m_bRecvMsg; }));
  EXPECT_EQ(php->m_nMsgID, 0);
  EXPECT_EQ(php->GetReqMsg(), "999");  // this server wants 1.0.1 at least
  // Cleared by hand, otherwise the next wait would succeed at once on the login reply.
  php->m_bRecvMsg = false;

  SendCheckVersionUrl();
  ASSERT_TRUE(FramesUntil([php] { return php->m_bRecvMsg; }));
  // The same address that was given to the server as --store-url.
  EXPECT_EQ(php->GetReqMsg(), "https://gravewick.example/store");
}

TEST_F(ServerLinkE2E, RankingRoundTripKeepsTheNameAsTyped) {
  DataManager& dm = data();
  Account& account = dm.GetAccount();

  // The ampersand and spaces would split or damage a query string if they were not encoded, so
  // this name tests both directions.
  SendUpdateName(data(), "Kim & Lee");
  ASSERT_EQ(AwaitComplete(), Protocol::RECV_RANK_REGISTRATION_ACK);
  account.m_strName = "Kim & Lee";

  // Slot 1 selects m_Player[1], so the level 9 set there and character 1 are what the list must
  // return.
  account.m_nCharSelectSlot = 1;
  account.m_Player[1].m_nLevel = 9;
  account.m_nScore = 4200;
  account.m_nKills = 77;
  account.m_nTime = 615;
  SendUpdateRank(data());
  ASSERT_EQ(AwaitComplete(), Protocol::RECV_RANK_UPDATE_ACK);

  for (RANK_TYPE eType : {RANK_TYPE::e_SCORE, RANK_TYPE::e_KILL, RANK_TYPE::e_TIME}) {
    SCOPED_TRACE(static_cast<int>(eType));
    dm.m_eRankType = eType;
    SendReadRankList(data(), eType);
    ASSERT_EQ(AwaitComplete(), Protocol::RECV_RANK_ACK);
    const auto nRow = static_cast<std::size_t>(eType);
    // Guards the access to row 0. The database is new, so this player is the only entry and ranks
    // first in all three lists.
    ASSERT_GE(dm.m_RankLength[nRow], 1);
    const RankData& own = dm.m_RankList[nRow][0];
    EXPECT_EQ(own.strRankName, "Kim & Lee");
    EXPECT_EQ(own.nRank, 1);
    EXPECT_EQ(own.nRankLv, 9);
    EXPECT_EQ(own.nRankChar, 1);
    EXPECT_EQ(own.nRankScore, 4200);
    EXPECT_EQ(own.nRankKill, 77);
    EXPECT_EQ(own.nRankTime, 615);
  }
}

TEST_F(ServerLinkE2E, ReportsAreAcceptedAndDamagedNamesRefused) {
  PHP* php = PHP::Instance();
  // Plain reports answer "0|": no protocol id, nothing for the lobby to act on.
  SendCashPayment(data(), requests::SplitCashPayment(120, 50));
  SendUpdateStage(data(), 0, 3);
  SendUpdateADS(data(), ADS_REWARD::e_GOLD);
  // These replies never set m_bRecvComplete, so AwaitComplete would time out; the test waits for
  // the queue to empty instead.
  ASSERT_TRUE(FramesUntil([php] { return php->WaitCount() == 0; }));
  EXPECT_EQ(php->m_nMsgID, Protocol::RECV_OK);
  EXPECT_FALSE(php->m_bRecvComplete);

  // The bar separates fields in the replies, as in "0|", so a name holding one, here with a line
  // break too, has to be refused.
  SendUpdateName(data(), "bad|name\n");
  EXPECT_EQ(AwaitComplete(), Protocol::RECV_RANK_REGISTRATION_NAK);
}

}  // namespace
}  // namespace gw
