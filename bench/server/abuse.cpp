// Benchmarks of gravewick-server under sustained or hostile load, run by hand against
// the real executable on loopback. Each prints its figures as it goes.
//   gravewick-server-abuse wal   [--duration 300] [--writers 128] [--readers 4]
//       full-speed reports on SQLite: every 10 s the size of the -wal file, the
//       reports acknowledged per second and the readRankList p99 of that window
//   gravewick-server-abuse idle  [--idle 10500] [--duration 30]
//       127.0.0.2 opens that many connections and sends nothing while 127.0.0.3 reads
//       the board: its p99 and every reply that is not 200
//   gravewick-server-abuse flood [--ids 1000000]
//       readRankList of that many distinct unknown identifiers from 65,536 loopback
//       addresses, with the default rate limits: the server's resident memory before and after
#include <CLI/CLI.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// One keep-alive HTTP connection from a chosen loopback source address.
class Connection {
 public:
  // The source port is left at 0, so the system picks a free one, while the address is the
  // caller's: one process can look like many loopback clients. A failed socket, bind or connect
  // does not throw. It leaves m_fd at -1, which callers see through Open() or as a 0 from Get().
  Connection(const char* szFrom, std::uint16_t nPort) {
    m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_fd < 0) return;
    int one = 1;
    ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    ::inet_pton(AF_INET, szFrom, &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(nPort);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(m_fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        ::connect(m_fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
      Close();
    }
  }
  ~Connection() { Close(); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  bool Open() const { return m_fd >= 0; }
  int Fd() const { return m_fd; }
  // Closing with a reset leaves no TIME_WAIT behind, so a reader that connects afresh
  // for every request does not run out of local ports (about 28k) within a minute.
  void ResetOnClose() const {
    // Linger switched on with a time of zero is what turns the close into a reset.
    linger reset{1, 0};
    if (m_fd >= 0) ::setsockopt(m_fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
  }
  // Setting m_fd to -1 makes a second call do nothing, which matters because Get() may have closed
  // the socket before the destructor runs.
  void Close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
  }
  // Status of the reply, 0 when the connection failed (it is closed then).
  int Get(const std::string& strTarget) {
    if (m_fd < 0) return 0;
    std::string req = "GET " + strTarget + " HTTP/1.1\r\nHost: bench\r\n\r\n";
    // A short send counts as a failure, since the rest would not be sent. MSG_NOSIGNAL makes a
    // write to a closed peer return an error instead of raising SIGPIPE.
    if (::send(m_fd, req.data(), req.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(req.size())) return Fail();
    std::string in;
    char buf[16384];
    // Reads until headers and body are both complete, so nothing of this reply is left on a kept
    // connection for the next Get() to mistake for its own. With the blank line found at 100 and a
    // Content-Length of 50, the reply is complete at 100 + 4 + 50 = 154 bytes. Without that header
    // the body counts as empty.
    for (;;) {
      std::size_t end = in.find("\r\n\r\n");
      if (end != std::string::npos) {
        std::size_t cl = in.find("Content-Length: ");
        std::size_t length = cl == std::string::npos ? 0 : std::stoul(in.substr(cl + 16));
        if (in.size() >= end + 4 + length) {
          // "HTTP/1.1 " is nine characters long, so the status number starts at offset 9.
          int status = std::atoi(in.c_str() + 9);
          // The status is still returned, but Open() is false from here on and tells the caller to
          // connect again.
          if (in.find("Connection: close") != std::string::npos) Close();
          return status;
        }
      }
      ssize_t n = ::recv(m_fd, buf, sizeof buf, 0);
      // Zero means the server closed before the reply was complete, a negative value means an
      // error; both end as status 0.
      if (n <= 0) return Fail();
      in.append(buf, static_cast<std::size_t>(n));
    }
  }

 private:
  int Fail() {
    Close();
    return 0;
  }
  int m_fd = -1;
};

struct Server {
  pid_t pid = -1;
  std::uint16_t port = 0;
};

// Call this before starting any threads: fork() copies only the calling thread, and a lock held by
// another one would stay locked in the child. It returns once /healthz answers 200, or ends the
// whole program after 600 tries 100 ms apart, about a minute.
Server StartServer(const std::string& strExe, std::vector<std::string> args, std::uint16_t nPort, rlim_t nFiles) {
  Server s;
  s.port = nPort;
  args.insert(args.begin(), {strExe, "--listen", "127.0.0.1:" + std::to_string(nPort), "--access-log", "off"});
  s.pid = ::fork();
  if (s.pid == 0) {
    // Changes the child alone, not the benchmark. If the system refuses, the limits inherited from
    // the benchmark stay in force.
    rlimit limit{nFiles, nFiles};
    ::setrlimit(RLIMIT_NOFILE, &limit);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(strExe.c_str(), argv.data());
    // Reached only when execv fails. _exit then ends the child without running the parent's exit
    // handlers or writing out its copied stdio buffers a second time.
    std::perror("exec gravewick-server");
    ::_exit(127);
  }
  for (int i = 0; i < 600; ++i) {
    Connection c("127.0.0.1", nPort);
    if (c.Get("/healthz") == 200) return s;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  std::fprintf(stderr, "the server did not start\n");
  std::exit(1);
}

// Waits until the process is gone, so callers can delete its database folder afterwards.
void StopServer(Server& s) {
  ::kill(s.pid, SIGTERM);
  int status = 0;
  ::waitpid(s.pid, &status, 0);
}

// Looks for a line such as "VmRSS:   20480 kB". The 6 skips the label, and atol passes over the
// blanks and stops at the unit. Returns -1 when the process or the line is not there.
long RssKiB(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

// Latencies of one window, in microseconds.
struct Window {
  std::mutex mutex;
  std::vector<std::int64_t> micros;
  void Add(std::int64_t us) {
    std::lock_guard lock(mutex);
    micros.push_back(us);
  }
  // Takes the samples and leaves an empty list under one lock, so a sample added meanwhile falls
  // into the next window and none is lost or counted twice.
  std::vector<std::int64_t> Take() {
    std::lock_guard lock(mutex);
    return std::exchange(micros, {});
  }
};

// p is a fraction from 0 to 1 and the result is in milliseconds. With 5 samples, p = 0.5 picks
// index 2, the middle one; p = 1.0 would pick 5 and is held at 4, the largest. An empty list gives
// 0. nth_element reorders v but keeps its contents, so several percentiles can be taken from the
// same vector.
double Percentile(std::vector<std::int64_t>& v, double p) {
  if (v.empty()) return 0;
  std::size_t k = std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())));
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
  return static_cast<double>(v[k]) / 1000.0;
}

std::int64_t Micros(Clock::duration d) { return std::chrono::duration_cast<std::chrono::microseconds>(d).count(); }

// n picks the kind of report in a cycle of four, and rng picks the player and the values.
// Identifiers run from p1 to p followed by nPlayers, which must be above zero because it is used
// as a divisor.
std::string ReportTarget(std::mt19937_64& rng, int nPlayers, std::uint64_t n) {
  std::string id = "p" + std::to_string(rng() % static_cast<std::uint64_t>(nPlayers) + 1);
  switch (n % 4) {
    case 0:
      return "/gravewick/updateRank.php?id=" + id + "&name=x&level=" + std::to_string(rng() % 30) + "&type=" +
             std::to_string(rng() % 4) + "&score=" + std::to_string(rng() % 5000000) +
             "&kill=" + std::to_string(rng() % 3000) + "&time=" + std::to_string(rng() % 7200);
    case 1: return "/gravewick/updateMoney.php?id=" + id + "&type=1&money=" + std::to_string(rng() % 1000);
    case 2: return "/gravewick/updateStage.php?id=" + id + "&type=0&stage=" + std::to_string(rng() % 100);
    default: return "/gravewick/updateAttendance.php?id=" + id;
  }
}

// Writers and readers run until stop is set, while this thread wakes every 10 s to sample them.
// They hold references to the counters, the window and the server record, so they must be joined
// before the function returns.
int RunWal(const std::string& exe, int duration, int writers, int readers, int players, int threads) {
  fs::path dir = fs::temp_directory_path() / ("gw-wal-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::path db = dir / "gravewick.db";
  Server server = StartServer(exe,
                              {"--db", "sqlite:" + db.string(), "--threads", std::to_string(threads), "--rate-ip",
                               "0", "--rate-id", "0", "--rate-name", "0"},
                              18491, 65536);
  std::atomic<bool> stop{false};
  std::atomic<std::int64_t> acked{0}, failed{0}, readFailed{0};
  Window reads;
  std::vector<std::thread> pool;
  for (int w = 0; w < writers; ++w) {
    // w is copied because the loop goes on changing it while the thread runs.
    pool.emplace_back([&, w] {
      std::mt19937_64 rng(static_cast<std::uint64_t>(w) + 1);
      auto c = std::make_unique<Connection>("127.0.0.1", server.port);
      // Starting n at w spreads the writers over the four kinds of report from the first request:
      // writer 5 begins with 5 % 4 = 1, a money report.
      for (std::uint64_t n = static_cast<std::uint64_t>(w); !stop.load(std::memory_order_relaxed); ++n) {
        if (!c->Open()) c = std::make_unique<Connection>("127.0.0.1", server.port);
        // If the reconnect above failed too, Get() returns 0 at once and the attempt is counted in
        // failed.
        int status = c->Get(ReportTarget(rng, players, n));
        (status == 200 ? acked : failed).fetch_add(1, std::memory_order_relaxed);
      }
    });
  }
  for (int r = 0; r < readers; ++r) {
    pool.emplace_back([&, r] {
      std::mt19937_64 rng(1000 + static_cast<std::uint64_t>(r));
      auto c = std::make_unique<Connection>("127.0.0.1", server.port);
      while (!stop.load(std::memory_order_relaxed)) {
        std::string target = "/gravewick/readRankList.php?id=p" + std::to_string(rng() % 1000 + 1) +
                             "&option=" + std::to_string(rng() % 3);
        auto t0 = Clock::now();
        int status = c->Get(target);
        // Failed reads are timed as well. Reconnecting happens after the sample is taken, so its
        // cost stays out of the latency.
        reads.Add(Micros(Clock::now() - t0));
        if (status != 200) readFailed.fetch_add(1);
        if (!c->Open()) c = std::make_unique<Connection>("127.0.0.1", server.port);
      }
    });
  }
  std::printf("%6s %10s %12s %10s %12s %12s %8s\n", "time", "wal MiB", "reports/s", "non-200", "read p50 ms",
              "read p99 ms", "reads");
  std::int64_t lastAcked = 0;
  double maxWal = 0;
  double worstP99 = 0;
  double minRate = 1e18;
  auto start = Clock::now();
  for (int t = 10; t <= duration; t += 10) {
    // Each wake-up is reckoned from start, not from the one before, so the time spent printing
    // does not add up and the windows stay close to the 10 s that the rate is divided by.
    std::this_thread::sleep_until(start + std::chrono::seconds(t));
    std::error_code ec;
    // With an error_code, file_size does not throw when there is no -wal file; the size is then
    // shown as 0.
    double wal = static_cast<double>(fs::file_size(fs::path(db.string() + "-wal"), ec)) / (1024.0 * 1024.0);
    if (ec) wal = 0;
    std::int64_t now = acked.load();
    auto window = reads.Take();
    double rate = static_cast<double>(now - lastAcked) / 10.0;
    double p99 = Percentile(window, 0.99);
    maxWal = std::max(maxWal, wal);
    worstP99 = std::max(worstP99, p99);
    minRate = std::min(minRate, rate);
    std::printf("%5ds %10.1f %12.0f %10lld %12.2f %12.2f %8zu\n", t, wal, rate,
                static_cast<long long>(failed.load() + readFailed.load()), Percentile(window, 0.5), p99,
                window.size());
    std::fflush(stdout);
    lastAcked = now;
  }
  // The threads look at stop only between requests, so the joins wait for replies still under way.
  // The totals printed below include those, while the figures per window do not.
  stop = true;
  for (auto& t : pool) t.join();
  std::error_code ec;
  std::printf("%lld reports acknowledged in %d s; largest -wal %.1f MiB, database %.1f MiB; lowest rate %.0f/s; "
              "worst readRankList p99 %.2f ms; %lld replies not 200\n",
              static_cast<long long>(acked.load()), duration, maxWal,
              static_cast<double>(fs::file_size(db, ec)) / (1024.0 * 1024.0), minRate, worstP99,
              static_cast<long long>(failed.load() + readFailed.load()));
  StopServer(server);
  fs::remove_all(dir);
  return 0;
}

int RunIdle(const std::string& exe, int idle, int duration, int threads) {
  fs::path dir = fs::temp_directory_path() / ("gw-idle-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  rlimit limit{};
  ::getrlimit(RLIMIT_NOFILE, &limit);
  // Each held connection takes a descriptor in this process too. For 10,500 of them the soft limit
  // is raised to 11,524, or to the hard limit if that is lower; a limit that is already high
  // enough is left alone.
  if (limit.rlim_cur < static_cast<rlim_t>(idle) + 1024) {
    limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, static_cast<rlim_t>(idle) + 1024);
    ::setrlimit(RLIMIT_NOFILE, &limit);
  }
  // The server's own limits: the defaults (first-request time-out, per-address cap).
  Server server = StartServer(exe,
                              {"--db", "sqlite:" + (dir / "gravewick.db").string(), "--threads",
                               std::to_string(threads), "--rate-ip", "0", "--rate-id", "0"},
                              18492, 65536);
  {
    // Gives p1 to p200 a score each, from 7 to 1400, so that the timed reads below, which use the
    // same 200 identifiers, ask for players who exist.
    Connection seed("127.0.0.1", server.port);
    for (int i = 1; i <= 200; ++i) {
      seed.Get("/gravewick/updateRank.php?id=p" + std::to_string(i) + "&name=x&level=1&type=0&score=" +
               std::to_string(i * 7) + "&kill=1&time=1");
    }
  }
  std::atomic<bool> stop{false};
  // Counts each successful connection of the whole run, replacements included, so it can grow past
  // idle.
  std::atomic<std::int64_t> opened{0};
  // The attacker: opens connections and sends nothing, and opens new ones as the
  // server closes them, all through the run.
  std::thread attacker([&] {
    std::vector<std::unique_ptr<Connection>> held;
    while (!stop.load()) {
      held.erase(std::remove_if(held.begin(), held.end(),
                                [](const std::unique_ptr<Connection>& c) {
                                  char b;
                                  // Looks without waiting: 0 means the server has closed its end,
                                  // so the connection is dropped from held and the loop below
                                  // replaces it. With nothing to read, recv returns -1 and the
                                  // connection is kept.
                                  return !c->Open() || ::recv(c->Fd(), &b, 1, MSG_DONTWAIT) == 0;
                                }),
                 held.end());
      while (static_cast<int>(held.size()) < idle && !stop.load()) {
        auto c = std::make_unique<Connection>("127.0.0.2", server.port);
        // No further connection can be had just now, so the thread leaves the filling loop and
        // tries again after the 50 ms pause.
        if (!c->Open()) break;
        opened.fetch_add(1);
        held.push_back(std::move(c));
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  });
  // Gives the idle connections time to build up before the first read is timed; the line printed
  // next shows how many were opened by then.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  std::printf("127.0.0.2 has opened %lld connections; 127.0.0.3 reads for %d s\n",
              static_cast<long long>(opened.load()), duration);
  std::vector<std::int64_t> micros;
  std::int64_t notOk = 0;
  std::map<int, std::int64_t> byStatus;  // 0: the connection itself failed (e.g. no local port left)
  auto end = Clock::now() + std::chrono::seconds(duration);
  std::mt19937_64 rng(3);
  while (Clock::now() < end) {
    // A new connection for every read: a player's game connects afresh.
    auto t0 = Clock::now();
    Connection c("127.0.0.3", server.port);
    c.ResetOnClose();
    int status = c.Get("/gravewick/readRankList.php?id=p" + std::to_string(rng() % 200 + 1) + "&option=0");
    // The time covers connecting, sending and the whole reply, but not the close, which comes when
    // c goes out of scope. Reads that failed are in the percentiles too.
    micros.push_back(Micros(Clock::now() - t0));
    if (status != 200) {
      ++notOk;
      ++byStatus[status];
    }
  }
  stop = true;
  attacker.join();
  std::printf("127.0.0.2 opened %lld connections in all; 127.0.0.3: %zu reads, p50 %.2f ms, p99 %.2f ms, "
              "max %.2f ms, %lld not 200\n",
              static_cast<long long>(opened.load()), micros.size(), Percentile(micros, 0.5),
              Percentile(micros, 0.99), Percentile(micros, 1.0), static_cast<long long>(notOk));
  for (const auto& [status, count] : byStatus) {
    std::printf("  status %d%s: %lld\n", status, status == 0 ? " (no connection or no reply)" : "",
                static_cast<long long>(count));
  }
  StopServer(server);
  fs::remove_all(dir);
  return 0;
}

int RunFlood(const std::string& exe, int ids, int threads) {
  fs::path dir = fs::temp_directory_path() / ("gw-flood-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // Default rate limits, so every address and identifier gets its buckets.
  Server server = StartServer(exe, {"--db", "sqlite:" + (dir / "gravewick.db").string(), "--threads",
                                    std::to_string(threads)},
                              18493, 65536);
  {
    // These first requests make the server do its start-up allocations before the memory is
    // measured, so they do not show up as growth caused by the flood.
    Connection warm("127.0.0.1", server.port);
    for (int i = 0; i < 100; ++i) warm.Get("/gravewick/readRankList.php?id=warm" + std::to_string(i) + "&option=0");
  }
  long before = RssKiB(server.pid);
  std::atomic<int> next{0};
  std::atomic<std::int64_t> ok{0}, other{0};
  constexpr int ADDRESSES = 65536;
  // Rounded up so that the addresses suffice for all the identifiers: 1,000,000 / 65,536 + 1 = 16
  // each, and the threads then stop at address number 62,500, where 62,500 * 16 reaches ids.
  const int perAddress = std::max(1, ids / ADDRESSES + 1);
  auto start = Clock::now();
  std::vector<std::thread> pool;
  for (int t = 0; t < 16; ++t) {
    pool.emplace_back([&] {
      for (;;) {
        // The shared counter gives each address to one thread only. As the identifiers are
        // numbered a * perAddress + k, no two threads ask for the same one.
        int a = next.fetch_add(1);
        if (a >= ADDRESSES || a * perAddress >= ids) return;
        char from[32];
        std::snprintf(from, sizeof from, "127.1.%d.%d", a / 256, a % 256);
        Connection c(from, server.port);
        for (int k = 0; k < perAddress && a * perAddress + k < ids; ++k) {
          int status = c.Get("/gravewick/readRankList.php?id=flood" + std::to_string(a * perAddress + k) + "&option=0");
          (status == 200 ? ok : other).fetch_add(1);
        }
      }
    });
  }
  for (auto& t : pool) t.join();
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  long after = RssKiB(server.pid);
  // The second reading shows whether the server gives memory back once the requests have stopped.
  std::this_thread::sleep_for(std::chrono::seconds(5));
  long later = RssKiB(server.pid);
  std::printf("%d distinct unknown ids from %d addresses in %.1f s (%lld answered 200, %lld other)\n"
              "server RSS: %.1f MiB before, %.1f MiB right after (+%.1f MiB), %.1f MiB 5 s later\n",
              ids, std::min(ADDRESSES, ids), seconds, static_cast<long long>(ok.load()),
              static_cast<long long>(other.load()), before / 1024.0, after / 1024.0, (after - before) / 1024.0,
              later / 1024.0);
  StopServer(server);
  fs::remove_all(dir);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string exe = GW_SERVER_EXE;
  int duration = 300, writers = 128, readers = 4, players = 100000, threads = 8, idle = 10500, ids = 1000000;
  CLI::App app{"gravewick-server-abuse: the server under sustained and hostile load"};
  app.add_option("--server", exe, "gravewick-server executable")->capture_default_str();
  app.add_option("--threads", threads, "server HTTP threads")->capture_default_str();
  // Exactly one mode must be named, which is why the end of main can take flood for granted once
  // wal and idle are ruled out.
  app.require_subcommand(1);
  auto* wal = app.add_subcommand("wal", "full-speed reports on SQLite, -wal size every 10 s");
  wal->add_option("--duration", duration, "seconds (a multiple of 10)")->capture_default_str();
  wal->add_option("--writers", writers, "connections sending reports")->capture_default_str();
  wal->add_option("--readers", readers, "connections reading the board")->capture_default_str();
  wal->add_option("--players", players, "distinct players sending reports")->capture_default_str();
  auto* idleCmd = app.add_subcommand("idle", "idle connections from one address, reads from another");
  idleCmd->add_option("--idle", idle, "idle connections 127.0.0.2 holds open")->capture_default_str();
  idleCmd->add_option("--duration", duration, "seconds 127.0.0.3 reads")->capture_default_str();
  auto* flood = app.add_subcommand("flood", "reads of distinct unknown ids, server memory");
  flood->add_option("--ids", ids, "distinct identifiers")->capture_default_str();
  CLI11_PARSE(app, argc, argv);
  ::signal(SIGPIPE, SIG_IGN);
  if (wal->parsed()) return RunWal(exe, duration, writers, readers, players, threads);
  if (idleCmd->parsed()) {
    // wal and idle share the duration variable, which starts at wal's 300. Testing whether the
    // option was given, and not its value, keeps an explicit --duration 300 for idle.
    if (!idleCmd->count("--duration")) duration = 30;
    return RunIdle(exe, idle, duration, threads);
  }
  return RunFlood(exe, ids, threads);
}
