#include "server/http_server.h"

#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <spdlog/spdlog.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <stdexcept>

#include "server/access_log.h"
#include "server/metrics.h"
#include "server/request_rules.h"
#include "server/service.h"
#include "server/web_front.h"

namespace gw::server {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;

namespace {

std::int64_t SteadyMicros() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

struct HttpServer::Worker {
  explicit Worker(net::io_context& context) : ioc(context), acceptor(context), sweeper(context), acceptRetry(context) {}
  // Changed by this thread only, read by whoever waits for the requests to be answered.
  void CountInFlight(int nDelta) {
    nInFlight.store(nInFlight.load(std::memory_order_relaxed) + nDelta, std::memory_order_relaxed);
  }

  net::io_context& ioc;
  tcp::acceptor acceptor;
  net::steady_timer sweeper;
  net::steady_timer acceptRetry;
  std::shared_ptr<SessionTable> sessions = std::make_shared<SessionTable>();
  int nSpareFd = -1;  // given up to accept and refuse a client when descriptors run out
  std::string logLines;  // access log lines of this turn of the loop, not yet written
  std::chrono::steady_clock::time_point tAcceptWarned{};
  alignas(64) std::atomic<int> nInFlight{0};
};

class HttpSession : public std::enable_shared_from_this<HttpSession> {
 public:
  // The caller has admitted strRemote in the session table already.
  HttpSession(tcp::socket socket, std::string strRemote, HttpServer& server, HttpServer::Worker& worker)
      : m_stream(std::move(socket)),
        m_server(server),
        m_worker(worker),
        m_table(worker.sessions),
        m_clients(server.m_clients),
        m_metrics(server.m_metrics),
        m_strRemote(std::move(strRemote)) {
    beast::error_code ec;
    m_stream.socket().set_option(tcp::no_delay(true), ec);
    m_table->nOpen.fetch_add(1, std::memory_order_relaxed);
    m_server.m_metrics.ConnectionOpened();
  }
  // May run after the server is gone: touches only what outlives it.
  ~HttpSession() {
    {
      std::lock_guard lock(m_table->mutex);
      m_table->sessions.erase(this);
    }
    m_table->nOpen.fetch_sub(1, std::memory_order_relaxed);
    m_clients->Remove(m_strRemote);
    m_metrics.ConnectionClosed();
  }

  // On the connection's own thread, as everything after.
  void Start() {
    {
      std::lock_guard lock(m_table->mutex);
      m_table->sessions.emplace(this, weak_from_this());
    }
    WaitForRequest();
  }
  std::int64_t Deadline() const { return m_tDeadline.load(std::memory_order_relaxed); }
  // Called by its thread's sweeper for a connection past its deadline.
  void Expire() { Close(); }

 private:
  void SetDeadline(std::chrono::milliseconds after) {
    m_tDeadline.store(SteadyMicros() + after.count() * 1000, std::memory_order_relaxed);
  }
  // While the store works on a request, no time-out applies.
  void ClearDeadline() { m_tDeadline.store(INT64_MAX, std::memory_order_relaxed); }

  // Keep-alive wait: until the first byte of the next request, the idle time-out holds.
  void WaitForRequest() {
    if (m_buffer.size() > 0) {
      ReadRequest();
      return;
    }
    SetDeadline(m_bFirst ? m_server.m_limits.firstRequestTimeout : m_server.m_limits.idleTimeout);
    m_stream.socket().async_read_some(m_buffer.prepare(4096),
                             [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                               if (ec) return self->Close();
                               self->m_buffer.commit(n);
                               self->ReadRequest();
                             });
  }

  void ReadRequest() {
    m_parser.emplace();
    m_parser->header_limit(static_cast<std::uint32_t>(m_server.m_limits.nMaxHeaderBytes));
    m_parser->body_limit(0);
    // A request usually arrives whole in one read: parse it from the buffer without
    // another socket operation.
    if (m_buffer.size() > 0) {
      beast::error_code ec;
      std::size_t used = m_parser->put(m_buffer.data(), ec);
      m_buffer.consume(used);
      if (ec != http::error::need_more && (ec || m_parser->is_done())) return OnRead(ec);
    }
    if (m_bFirst) {
      // The first request must be complete within the first-request time as well.
      std::int64_t until = SteadyMicros() + m_server.m_limits.readTimeout.count() * 1000;
      if (until < Deadline()) m_tDeadline.store(until, std::memory_order_relaxed);
    } else {
      SetDeadline(m_server.m_limits.readTimeout);
    }
    http::async_read(m_stream, m_buffer, *m_parser, [self = shared_from_this()](beast::error_code ec, std::size_t) {
      self->OnRead(ec);
    });
  }

  void OnRead(beast::error_code ec) {
    m_tStart = SteadyMicros();
    ClearDeadline();
    m_bFirst = false;
    // A time-out has closed the socket already, so there is nobody left to answer.
    if (ec == http::error::end_of_stream || ec == net::error::eof || ec == net::error::connection_reset ||
        ec == net::error::operation_aborted || !m_stream.socket().is_open()) {
      return Close();
    }
    if (ec == http::error::header_limit) return SendError(431, "request header too large", false);
    if (ec == http::error::body_limit) return SendError(413, "request body not allowed", false);
    if (ec) return SendError(400, "malformed request", false);

    const auto& req = m_parser->get();
    m_bKeepAlive = req.keep_alive() && !m_server.Stopping();
    m_strMethod.assign(req.method_string());
    std::string_view target = req.target();
    if (m_server.m_log.Enabled()) AssignLoggedPath(target, m_strPath);
    m_bWrites = EndpointWrites(FindEndpoint(target.substr(0, target.find('?'))));
    if (req.method() != http::verb::get && req.method() != http::verb::head) {
      return SendError(405, "only GET is served", m_bKeepAlive);
    }
    m_bHead = req.method() == http::verb::head;
    // HEAD must change nothing, so it is answered only where the path merely reads.
    if (m_bHead && m_bWrites) return SendError(405, "this path stores; only GET is served", m_bKeepAlive);
    if (target.size() > m_server.m_limits.nMaxTargetBytes) return SendError(414, "request target too long", false);
    if (target.empty() || target[0] != '/') return SendError(400, "malformed request target", false);
    m_worker.CountInFlight(1);
    m_bCounted = true;
    Service::Done done = [self = shared_from_this()](Outcome outcome) mutable {
      // An answer given at once, on this connection's thread (a read, an error), is sent
      // there and then, without a trip through the scheduler; one from the store's own
      // thread hops back onto it, taking the connection along so that it is released
      // there too.
      net::io_context& ioc = self->m_worker.ioc;
      if (ioc.get_executor().running_in_this_thread()) {
        self->Send(std::move(outcome));
        return;
      }
      net::post(ioc, [self = std::move(self), outcome = std::move(outcome)]() mutable { self->Send(std::move(outcome)); });
    };
    if (m_server.m_web && m_server.m_web->Serve({target, req[http::field::if_none_match], m_strRemote}, done)) return;
    m_server.m_service.Handle(target, m_strRemote, std::move(done));
  }

  void SendError(int nStatus, const char* why, bool bKeepAlive) {
    m_bKeepAlive = bKeepAlive;
    Outcome o;
    o.nStatus = nStatus;
    o.strBody = std::string("error|") + why;
    if (m_strPath.empty() && m_strMethod.empty()) m_strMethod = "-";
    Send(std::move(o));
  }

  void Send(Outcome outcome) {
    // The reply is written into buffers the connection keeps, header and body side by
    // side in one gathered write: no message object, no header list, no serializer.
    m_body = std::move(outcome.strBody);
    const std::size_t bytes = m_body.size();
    if (m_bHead) m_body.clear();
    FormatHead(outcome, bytes);
    std::int64_t micros = SteadyMicros() - m_tStart;
    m_server.m_metrics.Record(outcome.eEndpoint, outcome.nStatus, micros);
    if (m_server.m_log.Enabled()) {
      m_server.Log(m_worker, AccessRecord{m_strRemote, m_strMethod, m_strPath, outcome.nStatus, bytes, micros,
                                          outcome.strPlayerHash});
    }
    if (m_bCounted) {
      m_bCounted = false;
      m_worker.CountInFlight(-1);
    }
    SetDeadline(m_server.m_limits.writeTimeout);
    const std::array<net::const_buffer, 2> buffers{net::buffer(m_head), net::buffer(m_body)};
    net::async_write(m_stream.socket(), buffers, [self = shared_from_this()](beast::error_code ec, std::size_t) {
      if (ec || !self->m_bKeepAlive) return self->Close();
      self->m_strPath.clear();
      self->m_strMethod.clear();
      self->m_bHead = false;
      self->m_bWrites = false;
      self->WaitForRequest();
    });
  }

  // Status line and header fields as HTTP/1.1 (a HEAD reply announces the length of
  // the body it leaves out): the fixed ones, then the outcome's
  // own (one of the same name replaces a fixed one and moves to the end), then the
  // connection's and the length.
  void FormatHead(const Outcome& outcome, std::size_t nLength) {
    struct Field {
      std::string_view name, value;
    };
    std::array<Field, 16> fields{};
    std::size_t n = 0;
    auto set = [&](std::string_view name, std::string_view value) {
      std::size_t kept = 0;
      for (std::size_t i = 0; i < n; ++i) {
        if (!beast::iequals(fields[i].name, name)) fields[kept++] = fields[i];
      }
      n = kept;
      if (n < fields.size()) fields[n++] = {name, value};
    };
    set("Server", "gravewick-server");
    set("Content-Type", outcome.strContentType.empty() ? std::string_view("text/plain; charset=utf-8")
                                                     : std::string_view(outcome.strContentType));
    set("Cache-Control", "no-store");
    for (const auto& [name, value] : outcome.headers) set(name, value);
    if (!m_bKeepAlive) set("Connection", "close");
    if (outcome.nStatus == 405) set("Allow", m_bWrites ? "GET" : "GET, HEAD");
    char length[24];
    auto [end, ec] = std::to_chars(length, length + sizeof length, nLength);
    (void)ec;
    set("Content-Length", std::string_view(length, static_cast<std::size_t>(end - length)));
    m_head.clear();
    m_head += "HTTP/1.1 ";
    m_head += std::to_string(outcome.nStatus);
    m_head += ' ';
    m_head += http::obsolete_reason(static_cast<http::status>(outcome.nStatus));
    m_head += "\r\n";
    for (std::size_t i = 0; i < n; ++i) {
      m_head += fields[i].name;
      m_head += ": ";
      m_head += fields[i].value;
      m_head += "\r\n";
    }
    m_head += "\r\n";
  }

  void Close() {
    beast::error_code ec;
    m_stream.socket().shutdown(tcp::socket::shutdown_send, ec);
    m_stream.socket().close(ec);
  }

  beast::tcp_stream m_stream;
  HttpServer& m_server;
  HttpServer::Worker& m_worker;
  std::shared_ptr<HttpServer::SessionTable> m_table;
  std::shared_ptr<HttpServer::ClientTable> m_clients;
  Metrics& m_metrics;
  std::string m_strRemote;
  beast::flat_buffer m_buffer{16384};
  std::optional<http::request_parser<http::empty_body>> m_parser;
  std::string m_strMethod;
  std::string m_strPath;
  bool m_bKeepAlive = false;
  bool m_bHead = false;
  bool m_bWrites = false;  // the requested path stores something
  bool m_bCounted = false;
  bool m_bFirst = true;
  std::int64_t m_tStart = 0;
  std::string m_head;  // the reply's status line and fields, kept from reply to reply
  std::string m_body;
  std::atomic<std::int64_t> m_tDeadline{INT64_MAX};
};

HttpServer::HttpServer(std::vector<net::io_context*> threads, HttpLimits limits, Service& service, Metrics& metrics,
                       AccessLog& log)
    : m_limits(limits), m_service(service), m_metrics(metrics), m_log(log) {
  if (threads.empty()) throw std::invalid_argument("HttpServer: no request thread");
  for (net::io_context* ioc : threads) m_workers.push_back(std::make_unique<Worker>(*ioc));
  auto shortest =
      std::min({limits.firstRequestTimeout, limits.idleTimeout, limits.readTimeout, limits.writeTimeout});
  m_sweepEvery = std::clamp(shortest / 4, std::chrono::milliseconds(20), std::chrono::milliseconds(1000));
  // Past the descriptor limit, accept fails and clients wait in the backlog unanswered.
  // Keep the cap below it, with room for the store's files and connections.
  m_nConnectionCap = limits.nMaxConnections;
  rlimit files{};
  if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY) {
    const rlim_t reserved = 64 + 2 * m_workers.size();  // and a listening socket and a spare per thread
    const auto fit = static_cast<int>(files.rlim_cur > 2 * reserved ? files.rlim_cur - reserved : files.rlim_cur / 2);
    if (fit < m_nConnectionCap) {
      spdlog::warn("--max-connections {} is above what the descriptor limit ({}) allows: at most {} are served "
                   "(raise ulimit -n)",
                   m_nConnectionCap, static_cast<long long>(files.rlim_cur), fit);
      m_nConnectionCap = fit;
    }
  }
}

HttpServer::~HttpServer() {
  for (auto& w : m_workers) {
    if (w->nSpareFd >= 0) ::close(w->nSpareFd);
  }
}

bool HttpServer::Open(tcp::acceptor& acceptor, const tcp::endpoint& at, bool bReusePort, beast::error_code& ec) {
  acceptor.open(at.protocol(), ec);
  if (!ec) acceptor.set_option(net::socket_base::reuse_address(true), ec);
  if (!ec && bReusePort) {
    int one = 1;
    if (::setsockopt(acceptor.native_handle(), SOL_SOCKET, SO_REUSEPORT, &one, sizeof one) != 0) {
      ec.assign(errno, boost::system::system_category());
    }
  }
  if (!ec) acceptor.bind(at, ec);
  if (!ec) acceptor.listen(net::socket_base::max_listen_connections, ec);
  if (ec) {
    beast::error_code ignored;
    acceptor.close(ignored);
    return false;
  }
  return true;
}

void HttpServer::Listen(const std::string& strAddress, std::uint16_t nPort) {
  beast::error_code ec;
  auto address = net::ip::make_address(strAddress, ec);
  if (ec) throw std::runtime_error("not an IP address: " + strAddress);
  tcp::endpoint endpoint(address, nPort);
  auto fail = [&](const beast::error_code& why) {
    throw std::runtime_error("cannot listen on " + strAddress + ":" + std::to_string(nPort) + ": " + why.message());
  };
  bool bPerThread = m_limits.bSocketPerThread && m_workers.size() > 1;
  if (bPerThread) {
    // Sockets sharing a port would as well join another server's on it (one of the same
    // user that shares its port too): a plain socket bound first finds the address taken
    // as a single listener would, and picks the port when none is given.
    tcp::acceptor probe(m_workers[0]->ioc);
    probe.open(endpoint.protocol(), ec);
    if (!ec) probe.set_option(net::socket_base::reuse_address(true), ec);
    if (!ec) probe.bind(endpoint, ec);
    if (ec) fail(ec);
    endpoint.port(probe.local_endpoint().port());
    probe.close();
    std::size_t opened = 0;
    while (opened < m_workers.size() && Open(m_workers[opened]->acceptor, endpoint, true, ec)) ++opened;
    if (opened < m_workers.size()) {
      // No port sharing here (or it failed half-way): one socket serves every thread.
      spdlog::info("one listening socket for {} threads ({})", m_workers.size(), ec.message());
      for (std::size_t i = 0; i < opened; ++i) m_workers[i]->acceptor.close(ec);
      bPerThread = false;
    }
  }
  if (!bPerThread && !Open(m_workers[0]->acceptor, endpoint, false, ec)) fail(ec);
  for (auto& w : m_workers) {
    w->nSpareFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (w->acceptor.is_open()) net::post(w->ioc, [this, pw = w.get()] { Accept(*pw); });
    net::post(w->ioc, [this, pw = w.get()] { Sweep(*pw); });
  }
}

int HttpServer::InFlight() const {
  int n = 0;
  for (const auto& w : m_workers) n += w->nInFlight.load(std::memory_order_relaxed);
  return n;
}

bool HttpServer::ClientTable::Admit(const std::string& strAddress, int nPerAddress, int nTotal) {
  std::lock_guard lock(mutex);
  if (nTotal > 0 && nOpen >= nTotal) return false;
  if (nPerAddress > 0) {
    auto it = perAddress.find(strAddress);
    if (it != perAddress.end() && it->second >= nPerAddress) return false;
  }
  ++perAddress[strAddress];
  ++nOpen;
  return true;
}

void HttpServer::ClientTable::Remove(const std::string& strAddress) {
  std::lock_guard lock(mutex);
  --nOpen;
  if (auto it = perAddress.find(strAddress); it != perAddress.end() && --it->second <= 0) perAddress.erase(it);
}

void HttpServer::Log(Worker& w, const AccessRecord& record) {
  const bool bFirst = w.logLines.empty();
  AccessLog::Format(record, w.logLines);
  // The lines of every request answered in this turn of the thread's loop go out
  // together once the handlers already queued have run: at once on a quiet server,
  // one write for many requests on a busy one.
  if (w.logLines.size() >= LOG_BATCH_BYTES) {
    WriteLog(w);
  } else if (bFirst) {
    net::post(w.ioc, [this, &w] { WriteLog(w); });
  }
}

void HttpServer::WriteLog(Worker& w) {
  if (w.logLines.empty()) return;
  m_log.WriteLines(w.logLines);
  w.logLines.clear();
}

void HttpServer::WriteLogs() {
  for (auto& w : m_workers) WriteLog(*w);
}

void HttpServer::Sweep(Worker& w) {
  std::vector<std::shared_ptr<HttpSession>> expired;
  {
    const std::int64_t now = SteadyMicros();
    std::lock_guard lock(w.sessions->mutex);
    for (auto& [raw, weak] : w.sessions->sessions) {
      if (raw->Deadline() >= now) continue;
      if (auto session = weak.lock()) expired.push_back(std::move(session));
    }
  }
  for (auto& session : expired) session->Expire();
  w.sweeper.expires_after(m_sweepEvery);
  w.sweeper.async_wait([this, &w](beast::error_code ec) {
    if (!ec) Sweep(w);
  });
}

std::uint16_t HttpServer::Port() const {
  beast::error_code ec;
  for (const auto& w : m_workers) {
    if (w->acceptor.is_open()) return w->acceptor.local_endpoint(ec).port();
  }
  return 0;
}

void HttpServer::StopAccepting() {
  m_bStopping = true;
  for (auto& w : m_workers) {
    net::post(w->ioc, [pw = w.get()] {
      beast::error_code ec;
      pw->acceptor.close(ec);
    });
  }
}

namespace {
const std::string BUSY_REPLY =
    "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 10\r\nConnection: close\r\n\r\nerror|busy";
}  // namespace

void HttpServer::Refuse(tcp::socket socket) {
  // A short refusal, then the connection goes.
  m_metrics.ConnectionRefused();
  auto s = std::make_shared<tcp::socket>(std::move(socket));
  net::async_write(*s, net::buffer(BUSY_REPLY), [s](beast::error_code, std::size_t) {
    beast::error_code ignored;
    s->shutdown(tcp::socket::shutdown_both, ignored);
    s->close(ignored);
  });
}

void HttpServer::RefuseWithoutDescriptors(Worker& w) {
  // The spare descriptor makes room to take each waiting client off the backlog and
  // tell it at once, instead of leaving it to time out.
  if (w.nSpareFd >= 0) {
    ::close(w.nSpareFd);
    w.nSpareFd = -1;
  }
  for (int i = 0; i < 256; ++i) {
    int fd = ::accept4(w.acceptor.native_handle(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) break;
    m_metrics.ConnectionRefused();
    (void)::send(fd, BUSY_REPLY.data(), BUSY_REPLY.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
  }
  w.nSpareFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

HttpServer::Worker& HttpServer::LeastLoaded(Worker& w) {
  // The kernel spreads connections by a hash of their addresses, which leaves one thread
  // a tenth or more above the others with a few hundred of them, and that thread's
  // replies make the slowest percentile; one socket for all would give every
  // connection to its own thread. A thread at least two above the least busy one hands
  // the connection over; below that it keeps it.
  Worker* best = &w;
  int least = w.sessions->nOpen.load(std::memory_order_relaxed) - 1;
  for (auto& other : m_workers) {
    const int n = other->sessions->nOpen.load(std::memory_order_relaxed);
    if (n < least) {
      best = other.get();
      least = n;
    }
  }
  return *best;
}

void HttpServer::Accept(Worker& w) {
  // The connection's socket is opened on the io_context of the thread that will serve it.
  Worker& target = LeastLoaded(w);
  w.acceptor.async_accept(target.ioc, [this, &w, &target](beast::error_code ec, tcp::socket socket) {
    if (ec == net::error::operation_aborted || !w.acceptor.is_open()) return;
    if (!ec) {
      beast::error_code ignored;
      auto remote = socket.remote_endpoint(ignored);
      std::string address = ignored ? std::string("unknown") : remote.address().to_string();
      if (!m_clients->Admit(address, m_limits.nMaxPerAddress, m_nConnectionCap)) {
        Refuse(std::move(socket));
      } else {
        auto session = std::make_shared<HttpSession>(std::move(socket), std::move(address), *this, target);
        if (&target == &w) {
          session->Start();
        } else {
          net::post(target.ioc, [session] { session->Start(); });
        }
      }
    } else if ((ec == net::error::no_descriptors || ec == net::error::no_buffer_space) && w.nSpareFd >= 0) {
      if (auto now = std::chrono::steady_clock::now(); now - w.tAcceptWarned > std::chrono::seconds(10)) {
        w.tAcceptWarned = now;
        spdlog::warn("accept failed: {}; waiting clients are answered 503 (raise ulimit -n)", ec.message());
      }
      RefuseWithoutDescriptors(w);
    } else {
      // Out of file descriptors with no spare, most likely: wait a little instead of spinning.
      spdlog::warn("accept failed: {}", ec.message());
      w.acceptRetry.expires_after(std::chrono::milliseconds(100));
      w.acceptRetry.async_wait([this, &w](beast::error_code) { Accept(w); });
      return;
    }
    Accept(w);
  });
}

}  // namespace gw::server
