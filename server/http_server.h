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
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

namespace gw::server {

class AccessLog;
struct AccessRecord;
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
  // One listening socket per request thread; off (or where the system cannot), one
  // socket whose connections are each given to the least busy thread.
  bool bSocketPerThread = true;
};

class HttpServer {
 public:
  // One io_context per request thread, each run by that thread only: every thread
  // has its own listening socket on the same port where the system can share one
  // (SO_REUSEPORT; the kernel spreads the connections), and a connection lives on one
  // thread from its accept to its close, so nothing of a request passes between threads.
  HttpServer(std::vector<boost::asio::io_context*> threads, HttpLimits limits, Service& service, Metrics& metrics,
             AccessLog& log);
  ~HttpServer();
  // Binds and starts accepting; throws std::runtime_error when the address is taken.
  void Listen(const std::string& strAddress, std::uint16_t nPort);
  std::uint16_t Port() const;
  // Stops accepting; open connections finish their current request and close.
  void StopAccepting();
  bool Stopping() const { return m_bStopping.load(std::memory_order_relaxed); }
  // Requests read but not yet answered.
  int InFlight() const;
  // Paths served beside the game's (the leaderboard site); set before Listen.
  void SetWebFront(WebFront* pWeb) { m_web = pWeb; }
  // Access log lines still gathered; once the threads have stopped.
  void WriteLogs();

 private:
  struct Worker;
  void Accept(Worker& w);
  // The thread a connection accepted by w's socket goes to.
  Worker& LeastLoaded(Worker& w);
  // Opens, binds and listens; false with ec set when it cannot.
  bool Open(boost::asio::ip::tcp::acceptor& acceptor, const boost::asio::ip::tcp::endpoint& at, bool bReusePort,
            boost::system::error_code& ec);
  // Time-outs: every connection keeps a deadline that one sweeping timer per thread
  // checks, rather than arming and cancelling a timer around every read and write.
  void Sweep(Worker& w);
  // Answers 503 and closes: over a connection cap, or out of file descriptors.
  void Refuse(boost::asio::ip::tcp::socket socket);
  void RefuseWithoutDescriptors(Worker& w);
  // On w's thread: the request's access log line joins the thread's batch.
  void Log(Worker& w, const AccessRecord& record);
  void WriteLog(Worker& w);
  static constexpr std::size_t LOG_BATCH_BYTES = 32768;

  // The open connections of one thread. Shared with each of them so that one destroyed
  // late (its pending handler dropped by the io_context after this server is gone, as
  // at shutdown with a keep-alive client) still removes itself from a live table.
  struct SessionTable {
    std::mutex mutex;
    std::unordered_map<HttpSession*, std::weak_ptr<HttpSession>> sessions;
    std::atomic<int> nOpen{0};  // sessions alive, read by the other threads' acceptors
  };
  // Open connections of every thread, in all and by client address: taken once per
  // connection, never per request.
  struct ClientTable {
    std::mutex mutex;
    std::unordered_map<std::string, int> perAddress;
    int nOpen = 0;
    // Counts one more connection from strAddress unless it has nPerAddress already or
    // nTotal are open (a limit of 0 or less: none).
    bool Admit(const std::string& strAddress, int nPerAddress, int nTotal);
    void Remove(const std::string& strAddress);
  };

  HttpLimits m_limits;
  Service& m_service;
  Metrics& m_metrics;
  AccessLog& m_log;
  WebFront* m_web = nullptr;
  std::vector<std::unique_ptr<Worker>> m_workers;
  std::atomic<bool> m_bStopping{false};
  std::chrono::milliseconds m_sweepEvery{1000};
  std::shared_ptr<ClientTable> m_clients = std::make_shared<ClientTable>();
  int m_nConnectionCap = 0;  // nMaxConnections, lowered to fit the descriptor limit
  friend class HttpSession;
};

}  // namespace gw::server
