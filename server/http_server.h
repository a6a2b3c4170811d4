#pragma once
// The HTTP front: Boost.Beast on Asio, keep-alive, bounded requests, time-outs and
// a cap on open connections.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

namespace gw::server {

class AccessLog;
class HttpSession;
class Metrics;
class Service;
class WebFront;

struct HttpLimits {
  std::size_t nMaxHeaderBytes = 8192;  // request line and headers together
  std::size_t nMaxTargetBytes = 2300;  // the request line's target
  // From accept to the first byte of the first request (and to its end at most): a
  // client that connects says what it wants at once, so a silent one goes soon.
  std::chrono::milliseconds firstRequestTimeout{5000};
  std::chrono::milliseconds idleTimeout{30000};  // keep-alive wait for the next request
  std::chrono::milliseconds readTimeout{10000};  // from its first byte to a complete request
  std::chrono::milliseconds writeTimeout{10000};
  int nMaxConnections = 10000;
  // Open connections from one client address; leaves room for many players behind
  // one carrier's address translation while one address cannot take every slot.
  int nMaxPerAddress = 256;
};

class HttpServer {
 public:
  HttpServer(boost::asio::io_context& ioc, HttpLimits limits, Service& service, Metrics& metrics, AccessLog& log);
  ~HttpServer();
  // Binds and starts accepting; throws std::runtime_error when the address is taken.
  void Listen(const std::string& strAddress, std::uint16_t nPort);
  std::uint16_t Port() const;
  // Stops accepting; open connections finish their current request and close.
  void StopAccepting();
  bool Stopping() const { return m_bStopping.load(); }
  // Requests read but not yet answered.
  int InFlight() const { return m_nInFlight.load(); }
  // Paths served beside the game's (the leaderboard site); set before Listen.
  void SetWebFront(WebFront* pWeb) { m_web = pWeb; }

 private:
  void Accept();
  // Time-outs: every connection keeps a deadline that one sweeping timer checks,
  // rather than arming and cancelling a timer around every read and write.
  void Sweep();
  void Register(const std::shared_ptr<HttpSession>& session);
  // Answers 503 and closes: over a connection cap, or out of file descriptors.
  void Refuse(boost::asio::ip::tcp::socket socket);
  void RefuseWithoutDescriptors();

  // The open connections. Shared with every connection so that one destroyed late
  // (its pending handler dropped by the io_context after this server is gone, as at
  // shutdown with a keep-alive client) still removes itself from a live table.
  struct SessionTable {
    std::mutex mutex;
    std::unordered_map<HttpSession*, std::weak_ptr<HttpSession>> sessions;
    std::unordered_map<std::string, int> perAddress;  // open connections by client address
    // Counts one more connection from strAddress unless it has nLimit already.
    bool Admit(const std::string& strAddress, int nLimit);
    void Remove(HttpSession* session, const std::string& strAddress);
  };

  boost::asio::io_context& m_ioc;
  HttpLimits m_limits;
  Service& m_service;
  Metrics& m_metrics;
  AccessLog& m_log;
  WebFront* m_web = nullptr;
  boost::asio::ip::tcp::acceptor m_acceptor;
  std::atomic<bool> m_bStopping{false};
  std::atomic<int> m_nInFlight{0};
  boost::asio::steady_timer m_sweeper;
  boost::asio::steady_timer m_acceptRetry;
  std::chrono::milliseconds m_sweepEvery{1000};
  std::shared_ptr<SessionTable> m_sessions = std::make_shared<SessionTable>();
  int m_nConnectionCap = 0;  // nMaxConnections, lowered to fit the descriptor limit
  int m_nSpareFd = -1;       // given up to accept and refuse a client when descriptors run out
  std::chrono::steady_clock::time_point m_tAcceptWarned{};
  friend class HttpSession;
};

}  // namespace gw::server
