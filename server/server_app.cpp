/*
 * Turns the command line into options, builds the service from them and runs it until a signal.
 * The ServerInstance constructor checks the options, creates one io_context per request thread,
 * then the store, the handlers and the HTTP front on top of them, and binds the address last.
 * Start gives each context its thread; Stop takes things down in the order that lets running
 * requests finish and queued writes reach the store. RunServer ties these together and turns
 * exceptions into an exit code.
 */
#include "server/server_app.h"

#include <CLI/CLI.hpp>
#include <boost/asio/signal_set.hpp>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <future>
#include <iostream>

#include "server/access_log.h"
#include "server/clock.h"
#include "server/metrics.h"
#include "server/web_front.h"
#include "src/platform/log_escape.h"

namespace gw::server {

namespace {

// An IPv6 address needs brackets, as its own colons would blur where the port begins: "[::1]:8470"
// has its bracket at 4, giving host "::1" and port "8470". Otherwise the last colon divides the
// text, and ":8470" gives an empty host.
std::pair<std::string, std::uint16_t> SplitListen(const std::string& text) {
  std::string host;
  std::string port;
  if (!text.empty() && text[0] == '[') {
    auto close = text.find(']');
    // The size test comes before the look at the next character, so "[::1]" without a port is
    // refused instead of read past its end.
    if (close == std::string::npos || close + 1 >= text.size() || text[close + 1] != ':') {
      throw std::runtime_error("--listen: expected [ADDRESS]:PORT, got " + text);
    }
    host = text.substr(1, close - 1);
    port = text.substr(close + 2);
  } else {
    auto colon = text.rfind(':');
    if (colon == std::string::npos) throw std::runtime_error("--listen: expected ADDRESS:PORT, got " + text);
    host = text.substr(0, colon);
    port = text.substr(colon + 1);
  }
  auto n = ParseInteger(port, 0, 65535);
  if (!n) throw std::runtime_error("--listen: bad port in " + text);
  return {host, static_cast<std::uint16_t>(*n)};
}

}  // namespace

int ParseServerOptions(int argc, char** argv, ServerOptions& o) {
  CLI::App app{"gravewick-server: the Gravewick web service (reports, version check, ranking names, leaderboards)"};
  app.add_option("--listen", o.strListen, "ADDRESS:PORT to serve HTTP on")->capture_default_str();
  app.add_option("--db", o.strDb,
                 "store: sqlite:PATH (embedded, one machine) or postgresql://USER@HOST:PORT/DB (shared by "
                 "several instances; needs --redis)")
      ->capture_default_str();
  app.add_option("--redis", o.strRedis, "redis://HOST:PORT[/DB] holding the boards, with --db postgresql://...");
  app.add_option("--min-version", o.strMinVersion, "lowest client version let in; older clients are told to update")
      ->capture_default_str();
  app.add_option("--store-url", o.strStoreUrl, "store address answered to checkversionurl")->capture_default_str();
  app.add_option("--threads", o.nThreads, "HTTP threads (0: one per core)")->capture_default_str();
  app.add_option("--pg-connections", o.nPgConnections, "PostgreSQL connections for writing (reads ask Redis only)")
      ->capture_default_str();
  app.add_option("--max-connections", o.limits.nMaxConnections, "open client connections at most")
      ->capture_default_str();
  app.add_option("--max-connections-per-address", o.limits.nMaxPerAddress,
                 "open connections from one client address at most (0: no limit)")
      ->capture_default_str();
  // The options are bound to plain integers, since the limits are stored as durations. They start
  // from the defaults, so the help shows those, and are copied back once parsing is done.
  auto first = static_cast<int>(o.limits.firstRequestTimeout.count());
  auto idle = static_cast<int>(o.limits.idleTimeout.count());
  auto read = static_cast<int>(o.limits.readTimeout.count());
  app.add_option("--first-request-timeout-ms", first, "time from connecting to the first request")
      ->capture_default_str();
  app.add_option("--idle-timeout-ms", idle, "keep-alive wait for the next request")->capture_default_str();
  app.add_option("--read-timeout-ms", read, "time to receive a whole request")->capture_default_str();
  app.add_option("--rate-ip", o.service.fIpRate, "requests per second per client address (0: no limit)")
      ->capture_default_str();
  app.add_option("--rate-id", o.service.fIdRate, "requests per second per player (0: no limit)")->capture_default_str();
  app.add_option("--rate-name", o.service.fNameRate, "name registrations per second per player and address")
      ->capture_default_str();
  app.add_option("--access-log", o.strAccessLog, "access log: - for standard output, off, or a file")
      ->capture_default_str();
  app.add_option("--test-clock", o.strTestClock, "")->group("");  // tests only: file with the Unix time
  AddConfigFile(app, o.secrets);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Prints the help or the error and gives 0 for help, above 0 for a bad option. That is why -1
    // can mean "go on".
    return app.exit(e);
  }
  WarnIfReadableByAll(app, o.secrets);
  ReadSecretsFromEnvironment(o.secrets);
  o.limits.firstRequestTimeout = std::chrono::milliseconds(first);
  o.limits.idleTimeout = std::chrono::milliseconds(idle);
  o.limits.readTimeout = std::chrono::milliseconds(read);
  return -1;
}

ServerInstance::ServerInstance(const ServerOptions& options, const Clock* pClock) {
  // Checked before anything is opened, so a bad option leaves no store or socket behind.
  auto minVersion = ParseVersion(options.strMinVersion);
  if (!minVersion) throw std::runtime_error("--min-version: not a version: " + options.strMinVersion);
  for (char c : options.strStoreUrl) {
    // The address travels as the reply payload; "|" or a control character would cut it.
    if (c == '|' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      throw std::runtime_error("--store-url: the address may not hold \"|\" or control characters");
    }
  }
  // rfind with position 0 looks only at the start of the text, so this asks whether the address
  // begins with the scheme.
  if (options.strStoreUrl.rfind("https://", 0) != 0 && options.strStoreUrl.rfind("http://", 0) != 0) {
    throw std::runtime_error("--store-url: expected an http:// or https:// address");
  }
  if (pClock) {
    // Borrowed, not owned: a clock passed in must outlive this instance, since the store and the
    // handlers keep using it.
    m_clock = pClock;
  } else {
    m_ownClock = MakeClock(options.strTestClock);
    m_clock = m_ownClock.get();
  }
  // hardware_concurrency may return 0 when the count is unknown; at least one thread is needed to
  // serve anything.
  m_nThreads = options.nThreads > 0 ? options.nThreads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::vector<boost::asio::io_context*> threads;
  for (int i = 0; i < m_nThreads; ++i) {
    // Run by one thread: Asio then keeps handlers posted from that thread in a queue of
    // its own, without the lock, which stays for posts from other threads.
    m_iocs.push_back(std::make_unique<boost::asio::io_context>(1));
    // These pointers stay valid while m_iocs grows, because the vector moves its unique_ptrs and
    // not the contexts.
    threads.push_back(m_iocs.back().get());
  }
  m_metrics = std::make_unique<Metrics>();
  m_log = std::make_unique<AccessLog>(options.strAccessLog);
  // libpq takes the password from its environment, so it never travels in --db.
  if (!options.secrets.strDbPassword.empty()) setenv("PGPASSWORD", options.secrets.strDbPassword.c_str(), 1);
  // A store that waits on replies (Redis) does so on the request threads, each on its
  // own: one thread of its own would carry every reply and cap the reads.
  StoreOptions so{options.strDb, WithRedisPassword(options.strRedis, options.secrets.strRedisPassword),
                  options.nPgConnections, threads};
  m_store = OpenStore(so, *m_clock);
  ServiceConfig config = options.service;
  // Written over the copy, so the two command-line values win over whatever options.service holds
  // for them.
  config.minVersion = *minVersion;
  config.strStoreUrl = options.strStoreUrl;
  m_service = std::make_unique<Service>(config, *m_store, *m_clock, *m_metrics);
  m_http = std::make_unique<HttpServer>(threads, options.limits, *m_service, *m_metrics, *m_log);
  m_web = std::make_unique<WebFront>(*m_store, *m_clock, *m_service);
  // The front keeps working with m_web, so m_web is declared before m_http in the class and is
  // destroyed after it.
  m_http->SetWebFront(m_web.get());
  auto [host, port] = SplitListen(options.strListen);
  // Comes last, so the address is taken only once the store is open and the handlers are set. No
  // thread runs before Start, so a throw up to here leaves none to join.
  m_http->Listen(host, port);
}

// Destroying a std::thread that is still joinable ends the process, so the threads are joined here
// if Stop was not called before.
ServerInstance::~ServerInstance() { Stop(); }

void ServerInstance::Start() {
  // Keeps the threads running while a request waits on the store and no socket
  // operation is pending, which is the case once the acceptor has closed.
  for (auto& ioc : m_iocs) {
    m_work.push_back(boost::asio::make_work_guard(*ioc));
    m_threads.emplace_back([pIoc = ioc.get()] { pIoc->run(); });
  }
}

// Must be called from outside the request threads, since it joins them. The flag makes a repeated
// call return at once but does not guard against two at the same time.
void ServerInstance::Stop() {
  if (m_bStopped) return;
  m_bStopped = true;
  m_http->StopAccepting();
  // Requests already read are answered; the store then commits what is queued.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Without threads nothing could finish a request, so an instance that was never started skips
  // the wait. After 5 seconds the shutdown goes on even if requests are still open.
  while (m_http->InFlight() > 0 && !m_threads.empty() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Done while the request threads still run, since a store on Redis receives its replies on them.
  m_store->Shutdown();
  m_work.clear();
  // Dropping the guards lets only idle contexts end; stop() also ends those with open connections
  // or timers, which would otherwise hold up the joins below.
  for (auto& ioc : m_iocs) ioc->stop();
  for (auto& t : m_threads) t.join();
  m_threads.clear();
  // After the joins, when no request thread is left to add to the logs.
  m_http->WriteLogs();
}

void ServerInstance::RunUntilSignal() {
  std::promise<int> signalled;
  // Registered before Start, so a signal that arrives while the threads are starting is not lost.
  // The set holds both signals until this method returns, so a second Ctrl+C does not cut Stop
  // short.
  boost::asio::signal_set signals(*m_iocs.front(), SIGTERM, SIGINT);
  signals.async_wait([&signalled](const boost::system::error_code& ec, int signal) {
    if (!ec) signalled.set_value(signal);
  });
  Start();
  // The handler runs on the first request thread and only passes the number on; waiting here keeps
  // Stop on the calling thread, which can join the others.
  int signal = signalled.get_future().get();
  spdlog::info("signal {}: stopping after the queued writes are committed", signal);
  Stop();
  spdlog::info("stopped");
}

int RunServer(int argc, char** argv) {
  // The service's own log escapes bytes that are not UTF-8, as the game's does.
  spdlog::set_default_logger(std::make_shared<spdlog::logger>(
      "gravewick-server",
      std::make_shared<log::EscapingSink>(std::make_shared<spdlog::sinks::stdout_color_sink_mt>())));
  ServerOptions options;
  int code = ParseServerOptions(argc, argv, options);
  if (code >= 0) return code;
  try {
    ServerInstance server(options);
    // Shows the port from the server, since the option may have asked for port 0. The host is cut
    // at the last colon, so "[::1]:8470" keeps its brackets.
    spdlog::info("gravewick-server {} listening on {}:{} with {} (minimum client {})", GW_VERSION,
                 options.strListen.substr(0, options.strListen.rfind(':')), server.Port(),
                 options.strDb.rfind("sqlite:", 0) == 0 ? "SQLite" : "PostgreSQL and Redis", options.strMinVersion);
    server.RunUntilSignal();
  } catch (const std::exception& e) {
    std::cerr << "gravewick-server: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace gw::server
