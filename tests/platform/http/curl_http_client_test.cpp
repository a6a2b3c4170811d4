/*
 * Drives CurlHttpClient against a real socket server that runs on a background thread of the test
 * process. Get hands back a request at once, and the tests then call Poll in a loop until the
 * request is done and check its status, body or error text. Each test creates the server before
 * the client, so the client is destroyed first and the server can then join its thread and close
 * its sockets. Once the thread runs, the atomic stop flag is the only member one thread writes
 * while the other may be reading it.
 */
#include "platform/http/curl_http_client.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace gw {
namespace {

// A tiny HTTP/1.1 responder on 127.0.0.1, one connection at a time. Paths:
//   /ok/<text>  200 with <text> as body        /missing  404
//   /big        200 with 200 KiB and no length /silent   reads the request, never answers
class LoopbackHttpServer {
 public:
  LoopbackHttpServer() {
    m_nListen = ::socket(AF_INET, SOCK_STREAM, 0);
    int nOne = 1;
    ::setsockopt(m_nListen, SOL_SOCKET, SO_REUSEADDR, &nOne, sizeof nOne);
    // The port stays zero, so the kernel picks a free one and test runs side by side do not fight
    // over a fixed number.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(m_nListen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(m_nListen, 16) != 0)
      throw std::runtime_error("loopback server: cannot listen");
    // getsockname reads the buffer size from nLen and fills in the port that bind really chose.
    socklen_t nLen = sizeof addr;
    ::getsockname(m_nListen, reinterpret_cast<sockaddr*>(&addr), &nLen);
    m_nPort = ntohs(addr.sin_port);
    // Started last, because Serve uses m_nListen straight away. A client that connects before the
    // first accept waits in the listen backlog.
    m_Thread = std::thread([this] { Serve(); });
  }
  ~LoopbackHttpServer() {
    // The order matters: the flag lets Serve leave its loop, and only after the join may m_Held be
    // read, since the thread appends to it.
    m_bStop = true;
    m_Thread.join();
    for (int fd : m_Held) ::close(fd);
    ::close(m_nListen);
  }
  std::string Url(const std::string& strPath) const {
    return "http://127.0.0.1:" + std::to_string(m_nPort) + strPath;
  }

 private:
  void Serve() {
    while (!m_bStop) {
      pollfd pfd{m_nListen, POLLIN, 0};
      // The 20 ms timeout bounds how long an idle server takes to notice m_bStop; a blocking
      // accept would hang the join.
      if (::poll(&pfd, 1, 20) <= 0) continue;
      const int nClient = ::accept(m_nListen, nullptr, nullptr);
      if (nClient >= 0) Answer(nClient);
    }
  }
  void Answer(int nClient) {
    std::string request;
    char buf[2048];
    // A request can arrive in several pieces, so bytes are gathered until the blank line that ends
    // the headers. The two-second poll keeps a client that connects and says nothing from holding
    // up the only server thread.
    while (request.find("\r\n\r\n") == std::string::npos) {
      pollfd pfd{nClient, POLLIN, 0};
      if (::poll(&pfd, 1, 2000) <= 0) break;
      const ssize_t n = ::recv(nClient, buf, sizeof buf, 0);
      if (n <= 0) break;
      request.append(buf, static_cast<std::size_t>(n));
      if (request[0] < 'A' || request[0] > 'Z') break;  // not HTTP (a TLS hello): hang up
    }
    // For "GET /ok/a HTTP/1.1" the first space is at 3, so the path starts at 4, and the next
    // space at 9 gives a length of 5: "/ok/a". With no space at all, npos + 1 wraps to 0 and the
    // whole text is taken as the path.
    const std::size_t nPathStart = request.find(' ') + 1;
    const std::string path =
        request.substr(nPathStart, request.find(' ', nPathStart) - nPathStart);
    if (path == "/silent") {
      // The socket is kept open on purpose: closing it would tell the client the connection ended,
      // and its timeout would not be exercised.
      m_Held.push_back(nClient);
      return;
    }
    std::string response;
    if (path.rfind("/ok/", 0) == 0) {
      const std::string body = path.substr(4);
      response = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                 "\r\nConnection: close\r\n\r\n" + body;
    } else if (path == "/missing") {
      response = "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot found";
    } else {  // /big
      // With no Content-Length the body ends when the connection closes, so the client learns the
      // size only by counting. 200 * 1024 is 204800 bytes, well over the 65536 cap used below.
      response = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(200 * 1024, 'x');
    }
    std::size_t nSent = 0;
    while (nSent < response.size()) {
      // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a write to a
      // client that has hung up into an error return, where SIGPIPE would end the test process.
      const ssize_t n =
          ::send(nClient, response.data() + nSent, response.size() - nSent, MSG_NOSIGNAL);
      if (n <= 0) break;
      nSent += static_cast<std::size_t>(n);
    }
    ::shutdown(nClient, SHUT_WR);
    ::close(nClient);
  }

  int m_nListen = -1;
  int m_nPort = 0;
  std::atomic<bool> m_bStop{false};
  std::thread m_Thread;
  // Sockets of /silent requests, owned here until the destructor closes them.
  std::vector<int> m_Held;
};

// Polls as a frame loop would until the request finishes (or a generous safety limit).
void PollUntilDone(HttpClient& client, const HttpRequestPtr& request) {
  // The limit makes a request that never finishes show up as a failed check after ten seconds, not
  // as a hung run.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!request->IsDone() && std::chrono::steady_clock::now() < limit) {
    client.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

TEST(CurlHttpClient, GetReturnsAtOnceAndCompletesThroughPolling) {
  LoopbackHttpServer server;
  CurlHttpClient client;
  auto request = client.Get(server.Url("/ok/1001|list"));
  EXPECT_FALSE(request->IsDone());  // nothing happens before the first poll
  EXPECT_EQ(client.PendingCount(), 1u);
  PollUntilDone(client, request);
  ASSERT_TRUE(request->IsDone());
  EXPECT_TRUE(request->Succeeded()) << request->Error();
  EXPECT_EQ(request->Status(), 200);
  // The server echoes the path as it came over the wire, so this also shows that the bar was sent
  // without percent-encoding.
  EXPECT_EQ(request->Body(), "1001|list");
  EXPECT_EQ(client.PendingCount(), 0u);
}

TEST(CurlHttpClient, SeveralRequestsInFlightEachGetTheirOwnReply) {
  LoopbackHttpServer server;
  CurlHttpClient client;
  auto a = client.Get(server.Url("/ok/a"));
  auto b = client.Get(server.Url("/ok/b"));
  // Both requests start before the first poll. Poll works on the client, not on one request, so b
  // may already be done when its own wait begins.
  PollUntilDone(client, a);
  PollUntilDone(client, b);
  EXPECT_EQ(a->Body(), "a");
  EXPECT_EQ(b->Body(), "b");
}

TEST(CurlHttpClient, FailuresCompleteWithAnError) {
  LoopbackHttpServer server;
  CurlHttpOptions options;
  // 300 ms lets the /silent case time out long before the ten-second limit of PollUntilDone, and
  // 64 * 1024 is the 65536 expected in the error text.
  options.nTotalTimeoutMs = 300;
  options.nMaxReplyBytes = 64 * 1024;
  CurlHttpClient client(options);

  // A port nobody listens on: bind one, note it, close it.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t nLen = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &nLen);
  const std::string closedUrl = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";
  ::close(fd);

  struct Case {
    const char* szName;
    std::string strUrl;
    const char* szErrorPart;
  };
  const std::vector<Case> cases = {
      {"status 404", server.Url("/missing"), "HTTP 404"},
      {"reply over the cap", server.Url("/big"), "larger than 65536"},
      {"nothing listening", closedUrl, ""},
      {"server never answers", server.Url("/silent"), ""},
      {"not http or https", "file:///etc/hostname", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szName);
    auto request = client.Get(c.strUrl);
    PollUntilDone(client, request);
    ASSERT_TRUE(request->IsDone());
    EXPECT_FALSE(request->Succeeded());
    EXPECT_FALSE(request->Error().empty());
    EXPECT_NE(request->Error().find(c.szErrorPart), std::string::npos) << request->Error();
  }
}

TEST(CurlHttpClient, HttpsIsSpokenNotRefused) {
  const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
  ASSERT_NE(info->features & CURL_VERSION_SSL, 0) << "libcurl without TLS";
  // A TLS handshake against a plain HTTP responder fails in the TLS layer, which shows the
  // request got past the scheme filter that turns away everything but http and https.
  LoopbackHttpServer server;
  CurlHttpClient client;
  std::string url = server.Url("/ok/x");
  // Swaps the first four letters, "http", so the same address and port are asked for over TLS.
  url.replace(0, 4, "https");
  auto request = client.Get(url);
  PollUntilDone(client, request);
  ASSERT_TRUE(request->IsDone());
  EXPECT_FALSE(request->Succeeded());
  EXPECT_EQ(request->Error().find("not supported"), std::string::npos) << request->Error();
  // The counterpart of the check above: a refused scheme does say "not supported", so the absence
  // of those words for https means something.
  auto refused = client.Get("ftp://127.0.0.1/x");
  PollUntilDone(client, refused);
  EXPECT_NE(refused->Error().find("not supported"), std::string::npos) << refused->Error();
}

TEST(CurlHttpClient, DroppedHandleStillFinishesTheTransfer) {
  LoopbackHttpServer server;
  CurlHttpClient client;
  client.Get(server.Url("/ok/report"));  // handle thrown away, as a closed screen does
  // With no request to ask, the loop watches PendingCount, which reaches zero only if the client
  // keeps the transfer going without the caller's handle.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (client.PendingCount() > 0 && std::chrono::steady_clock::now() < limit) {
    client.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(client.PendingCount(), 0u);
}

}  // namespace
}  // namespace gw
