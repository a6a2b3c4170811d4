#pragma once
// One running service: store, handlers, HTTP front and its threads.
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>

#include "server/http_server.h"
#include "server/server_config.h"
#include "server/service.h"
#include "server/store.h"

namespace gw::server {

class AccessLog;
class Clock;
class Metrics;
class WebFront;

struct ServerOptions {
  std::string strListen = "127.0.0.1:8470";
  std::string strDb = "sqlite:gravewick.db";
  std::string strRedis;
  std::string strMinVersion = "1.0.0";
  std::string strStoreUrl = "https://gravewick.example/update";
  int nThreads = 0;  // 0: one per core
  int nPgConnections = 4;
  std::string strAccessLog = "-";
  std::string strTestClock;  // tests only: a file holding the Unix time
  HttpLimits limits;
  ServiceConfig service;
  ServerSecrets secrets;  // from --config or the environment only
};

// Parses the command line into options; returns the exit code to end with when
// the process should stop here (help shown, or a bad option), else -1.
int ParseServerOptions(int argc, char** argv, ServerOptions& options);

class ServerInstance {
 public:
  // Opens the store and binds the address; throws std::runtime_error on failure.
  // A clock given here replaces the configured one (in-process tests).
  explicit ServerInstance(const ServerOptions& options, const Clock* pClock = nullptr);
  ~ServerInstance();
  std::uint16_t Port() const { return m_http->Port(); }
  Store& GetStore() { return *m_store; }
  void Start();
  // Stops accepting, answers what is in flight, commits every queued write, stops.
  void Stop();
  // Start, then wait for SIGTERM or SIGINT, then Stop.
  void RunUntilSignal();

 private:
  std::unique_ptr<Clock> m_ownClock;
  const Clock* m_clock = nullptr;
  std::unique_ptr<Metrics> m_metrics;
  std::unique_ptr<AccessLog> m_log;
  // One per request thread, each run by its thread alone. Before the store and the
  // HTTP front, whose sockets and timers live on them: destroyed after both.
  std::vector<std::unique_ptr<boost::asio::io_context>> m_iocs;
  std::unique_ptr<Store> m_store;
  std::unique_ptr<Service> m_service;
  std::unique_ptr<WebFront> m_web;
  std::vector<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> m_work;
  std::unique_ptr<HttpServer> m_http;
  std::vector<std::thread> m_threads;
  int m_nThreads = 1;
  bool m_bStopped = false;
};

int RunServer(int argc, char** argv);

}  // namespace gw::server
