// The HTTP front's own limits, spoken to with raw bytes.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>
#include <vector>

#include "server_fixture.h"

namespace gw::server::test {
namespace {

class HttpFront : public ServerFixture {
 protected:
  std::string Raw(const std::string& bytes, int millis = 1500) {
    if (!m_server) StartServer();
    return SendRaw(m_server->Port(), bytes, millis);
  }
  static std::string StatusLine(const std::string& reply) { return reply.substr(0, reply.find("\r\n")); }
};

TEST_F(HttpFront, RefusesOversizedAndMalformedRequests) {
  struct Case {
    std::string bytes;
    std::string status;
  };
  const Case cases[] = {
      {"GET /gravewick/updateAttendance.php?id=" + std::string(3000, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n",
       "HTTP/1.1 414 URI Too Long"},
      {"GET /healthz HTTP/1.1\r\nHost: x\r\nX-Big: " + std::string(9000, 'b') + "\r\n\r\n",
       "HTTP/1.1 431 Request Header Fields Too Large"},
      {"POST /gravewick/updateAttendance.php?id=a HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n",
       "HTTP/1.1 405 Method Not Allowed"},
      {"GET /healthz HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n\r\nhello", "HTTP/1.1 413 Payload Too Large"},
      {"GARBAGE\r\n\r\n", "HTTP/1.1 400 Bad Request"},
      {"GET http://elsewhere/x HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 400 Bad Request"},
  };
  for (const Case& c : cases) EXPECT_EQ(StatusLine(Raw(c.bytes)), c.status) << c.bytes.substr(0, 60);
}

TEST_F(HttpFront, KeepsTheConnectionForSeveralRequests) {
  std::string reply = Raw(
      "GET /gravewick/updateAttendance.php?id=a HTTP/1.1\r\nHost: x\r\n\r\n"
      "GET /gravewick/readRankList.php?id=a&option=0 HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  EXPECT_NE(reply.find("\r\n\r\n0|"), std::string::npos);
  EXPECT_NE(reply.find("\r\n\r\n1001|0!!0!0!0!0!0\n"), std::string::npos);
}

// The replies' exact bytes, which clients and proxies parse: status line, fields in
// order, the length, and a closing reply saying so. Three requests in one write.
TEST_F(HttpFront, RepliesKeepTheirExactBytes) {
  const std::string head = "Server: gravewick-server\r\nContent-Type: text/plain; charset=utf-8\r\nCache-Control: no-store\r\n";
  EXPECT_EQ(Raw("GET /gravewick/updateAttendance.php?id=a HTTP/1.1\r\nHost: x\r\n\r\n"
                "HEAD /gravewick/updateAttendance.php?id=a HTTP/1.1\r\nHost: x\r\n\r\n"
                "GET /gravewick/readRankList.php?id=a&option=0 HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"),
            "HTTP/1.1 200 OK\r\n" + head + "Content-Length: 2\r\n\r\n0|" +
                "HTTP/1.1 405 Method Not Allowed\r\n" + head + "Allow: GET\r\nContent-Length: 42\r\n\r\n" +
                "HTTP/1.1 200 OK\r\n" + head + "Connection: close\r\nContent-Length: 18\r\n\r\n1001|0!!0!0!0!0!0\n");
}

// A client that keeps its connection open while the service shuts down: the
// connection is dropped with the io_context, after the HTTP front is gone.
TEST_F(HttpFront, ShutsDownWhileAKeepAliveClientIsConnected) {
  StartServer();
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(m_server->Port());
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const std::string request = "GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n";
  ASSERT_EQ(::send(fd, request.data(), request.size(), 0), static_cast<ssize_t>(request.size()));
  char reply[512];
  ASSERT_GT(::recv(fd, reply, sizeof reply, 0), 0);  // answered; the connection stays open
  m_server.reset();
  char rest;
  EXPECT_LE(::recv(fd, &rest, 1, 0), 0);  // closed by the server's end
  ::close(fd);
}

// A connection from strFrom that sends nothing unless asked to.
boost::asio::ip::tcp::socket OpenFrom(boost::asio::io_context& ioc, const std::string& strFrom, std::uint16_t nPort) {
  namespace net = boost::asio;
  net::ip::tcp::socket s(ioc);
  s.open(net::ip::tcp::v4());
  s.bind(net::ip::tcp::endpoint(net::ip::make_address(strFrom), 0));
  s.connect(net::ip::tcp::endpoint(net::ip::make_address("127.0.0.1"), nPort));
  return s;
}

// Whatever the server sent on s so far, without waiting; bClosed tells whether it closed.
std::string Pending(boost::asio::ip::tcp::socket& s, bool& bClosed) {
  std::string out;
  char buf[1024];
  bClosed = false;
  for (;;) {
    ssize_t n = ::recv(s.native_handle(), buf, sizeof buf, MSG_DONTWAIT);
    if (n > 0) {
      out.append(buf, static_cast<std::size_t>(n));
      continue;
    }
    bClosed = n == 0;
    return out;
  }
}

TEST_F(HttpFront, ClosesSilentIdleAndStalledConnections) {
  m_options.limits.firstRequestTimeout = std::chrono::milliseconds(200);
  m_options.limits.idleTimeout = std::chrono::milliseconds(200);
  m_options.limits.readTimeout = std::chrono::milliseconds(200);
  StartServer();
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Raw("", 3000), "");  // nothing sent: closed after the first-request time-out
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
  // A request that never completes is dropped once the read time-out is over.
  start = std::chrono::steady_clock::now();
  EXPECT_EQ(Raw("GET /healthz HTTP/1.1\r\nHost", 3000), "");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
  // After an answer, a keep-alive connection goes once the idle time-out is over.
  start = std::chrono::steady_clock::now();
  std::string reply = Raw("GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n", 3000);
  EXPECT_EQ(StatusLine(reply), "HTTP/1.1 200 OK");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
}

// A connection that says nothing goes after the short first-request time, even
// while the keep-alive wait and the time to read a request are long.
TEST_F(HttpFront, FirstRequestTimeOutIsShorterThanTheKeepAliveWait) {
  m_options.limits.firstRequestTimeout = std::chrono::milliseconds(150);
  m_options.limits.idleTimeout = std::chrono::seconds(30);
  m_options.limits.readTimeout = std::chrono::seconds(30);
  StartServer();
  boost::asio::io_context ioc;
  auto silent = OpenFrom(ioc, "127.0.0.1", m_server->Port());
  auto trickle = OpenFrom(ioc, "127.0.0.1", m_server->Port());
  auto player = OpenFrom(ioc, "127.0.0.1", m_server->Port());
  const std::string start = "GET /healthz HTTP/1.1\r\nHo";  // a request begun, never finished
  ASSERT_EQ(::send(trickle.native_handle(), start.data(), start.size(), 0), static_cast<ssize_t>(start.size()));
  const std::string request = "GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n";
  ASSERT_EQ(::send(player.native_handle(), request.data(), request.size(), 0), static_cast<ssize_t>(request.size()));
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  bool closed = false;
  EXPECT_EQ(Pending(silent, closed), "");
  EXPECT_TRUE(closed);
  EXPECT_EQ(Pending(trickle, closed), "");
  EXPECT_TRUE(closed);
  EXPECT_EQ(StatusLine(Pending(player, closed)), "HTTP/1.1 200 OK");
  EXPECT_FALSE(closed);  // answered once: now the keep-alive wait holds
  ASSERT_EQ(::send(player.native_handle(), request.data(), request.size(), 0), static_cast<ssize_t>(request.size()));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(StatusLine(Pending(player, closed)), "HTTP/1.1 200 OK");
}

// One address holding idle connections beyond its share is refused at once; every
// other address keeps being served.
TEST_F(HttpFront, OneAddressCannotLockOthersOut) {
  m_options.limits.nMaxPerAddress = 8;
  m_options.limits.nMaxConnections = 30;
  StartServer();
  ASSERT_EQ(Call(Rank("dev1", "", 3, 1, 100, 5, 30)).nStatus, 200);
  boost::asio::io_context ioc;
  std::vector<boost::asio::ip::tcp::socket> idle;
  for (int i = 0; i < 40; ++i) idle.push_back(OpenFrom(ioc, "127.0.0.2", m_server->Port()));
  for (int i = 0; i < 200; ++i) {
    HttpResult r = GetFrom("127.0.0.3", m_server->Port(), List("dev1", i % 3));
    ASSERT_EQ(r.nStatus, 200) << "read " << i;
    ASSERT_EQ(r.strBody.substr(0, 7), "1001|1!");
  }
  int refused = 0, held = 0;
  for (auto& s : idle) {
    bool closed = false;
    std::string got = Pending(s, closed);
    if (StatusLine(got) == "HTTP/1.1 503 Service Unavailable" && closed) {
      ++refused;
    } else if (got.empty() && !closed) {
      ++held;
    }
  }
  EXPECT_EQ(held, 8);
  EXPECT_EQ(refused, 32);
  // A slot freed is given again.
  idle.clear();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(GetFrom("127.0.0.2", m_server->Port(), "/healthz").nStatus, 200);
}

// Whichever kind of listener (a socket per thread, or one handing its connections
// round), the caps count the connections of every thread together, a connection is
// served on whichever thread takes it, and a second server cannot share the port.
TEST_F(HttpFront, ThreadsShareTheCapsAndThePort) {
  for (bool bPerThread : {true, false}) {
    SCOPED_TRACE(bPerThread ? "a socket per thread" : "one socket");
    m_options.nThreads = 4;
    m_options.limits.bSocketPerThread = bPerThread;
    m_options.limits.nMaxPerAddress = 6;
    m_options.limits.nMaxConnections = 16;
    Restart();
    const std::uint16_t port = m_server->Port();
    ServerOptions second = m_options;
    second.strListen = "127.0.0.1:" + std::to_string(port);
    second.strDb = "sqlite:" + (m_dir / "second.db").string();
    for (bool bSecondPerThread : {true, false}) {
      second.limits.bSocketPerThread = bSecondPerThread;
      EXPECT_THROW(ServerInstance(second, &m_clock), std::runtime_error) << bSecondPerThread;
    }

    // Three addresses open ten each: six of the first two are held, and four of the
    // third before the total is reached.
    boost::asio::io_context ioc;
    std::vector<boost::asio::ip::tcp::socket> idle;
    for (const char* from : {"127.0.0.2", "127.0.0.4", "127.0.0.5"}) {
      for (int i = 0; i < 10; ++i) idle.push_back(OpenFrom(ioc, from, port));
      std::this_thread::sleep_for(std::chrono::milliseconds(100));  // in this order
    }
    std::vector<int> held(3, 0), refused(3, 0);
    for (int tries = 0; tries < 50 && refused[0] + refused[1] + refused[2] < 14; ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      for (std::size_t i = 0; i < idle.size(); ++i) {
        bool closed = false;
        std::string got = Pending(idle[i], closed);
        if (StatusLine(got) == "HTTP/1.1 503 Service Unavailable") ++refused[i / 10];
      }
    }
    for (std::size_t i = 0; i < idle.size(); ++i) {
      bool closed = false;
      if (Pending(idle[i], closed).empty() && !closed) ++held[i / 10];
    }
    EXPECT_EQ(held, (std::vector<int>{6, 6, 4}));
    EXPECT_EQ(refused, (std::vector<int>{4, 4, 6}));
    EXPECT_EQ(StatusLine(SendRaw(port, "GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n", 1500)),
              "HTTP/1.1 503 Service Unavailable");
    // Slots freed on any thread are given again, to connections landing on every thread.
    idle.clear();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (int i = 0; i < 40; ++i) ASSERT_EQ(GetFrom("127.0.0.3", port, "/healthz").nStatus, 200) << i;
  }
}

TEST_F(HttpFront, RefusesConnectionsOverTheCap) {
  m_options.limits.nMaxConnections = 2;
  StartServer();
  namespace net = boost::asio;
  net::io_context ioc;
  net::ip::tcp::endpoint at(net::ip::make_address("127.0.0.1"), m_server->Port());
  net::ip::tcp::socket a(ioc), b(ioc);
  a.connect(at);
  b.connect(at);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // let the server accept both
  EXPECT_EQ(StatusLine(Raw("GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n")), "HTTP/1.1 503 Service Unavailable");
  a.close();
  b.close();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(Call("/healthz").nStatus, 200);
}

TEST_F(HttpFront, HeadOnlyWherePathsMerelyRead) {
  struct Case {
    std::string target;
    std::string status;
    std::string header;  // a header the reply must carry
  };
  const Case cases[] = {
      {"/healthz", "HTTP/1.1 200 OK", "Content-Length: 3\r\n"},
      {"/gravewick/readRankList.php?id=dev1&option=0", "HTTP/1.1 200 OK", "Content-Length: 18\r\n"},
      {"/gravewick/checkversionurl.php?device=android", "HTTP/1.1 200 OK", "Content-Length: 30\r\n"},
      {"/gravewick/updateAttendance.php?id=dev1", "HTTP/1.1 405 Method Not Allowed", "Allow: GET\r\n"},
      {"/gravewick/loginAccount.php?id=dev1&ver=1.0.0&device=android", "HTTP/1.1 405 Method Not Allowed",
       "Allow: GET\r\n"},
      {Rank("dev1", "", 3, 1, 100, 5, 30), "HTTP/1.1 405 Method Not Allowed", "Allow: GET\r\n"},
      {Name("dev1", "Night Owl"), "HTTP/1.1 405 Method Not Allowed", "Allow: GET\r\n"},
      {"/gravewick/updateMoney.php?id=dev1&type=0&money=5", "HTTP/1.1 405 Method Not Allowed", "Allow: GET\r\n"},
  };
  for (const Case& c : cases) {
    std::string reply = Raw("HEAD " + c.target + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(StatusLine(reply), c.status) << c.target;
    EXPECT_NE(reply.find(c.header), std::string::npos) << reply;
    EXPECT_EQ(reply.substr(reply.find("\r\n\r\n") + 4), "") << c.target;  // never a body
  }
  // Nothing was stored, not even the player.
  EXPECT_EQ(Query("SELECT count(*) FROM players"), 0);
  EXPECT_EQ(Query("SELECT count(*) FROM reports"), 0);
  EXPECT_EQ(Query("SELECT count(*) FROM day_results"), 0);
  EXPECT_EQ(StatusLine(Raw("POST /healthz HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n")),
            "HTTP/1.1 405 Method Not Allowed");
}

}  // namespace
}  // namespace gw::server::test
