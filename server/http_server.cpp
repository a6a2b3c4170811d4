#include "server/http_server.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/strand.hpp>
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

class HttpSession : public std::enable_shared_from_this<HttpSession> {
 public:
  // The caller has admitted strRemote in the session table already.
  HttpSession(tcp::socket socket, std::string strRemote, HttpServer& server)
      : m_stream(std::move(socket)),
        m_server(server),
        m_table(server.m_sessions),
        m_metrics(server.m_metrics),
        m_strRemote(std::move(strRemote)) {
    beast::error_code ec;
    m_stream.socket().set_option(tcp::no_delay(true), ec);
    m_server.m_metrics.ConnectionOpened();
  }
  // May run after the server is gone: touches only what outlives it.
  ~HttpSession() {
    m_table->Remove(this, m_strRemote);
    m_metrics.ConnectionClosed();
  }

  void Start() {
    m_server.Register(shared_from_this());
    WaitForRequest();
  }
  std::int64_t Deadline() const { return m_tDeadline.load(std::memory_order_relaxed); }
  // Called by the sweeper for a connection past its deadline.
  void Expire() {
    net::post(m_stream.get_executor(), [self = shared_from_this()] { self->Close(); });
  }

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
    m_strMethod = std::string(req.method_string());
    std::string_view target = req.target();
    m_strPath = LoggedPath(target);
    m_bWrites = EndpointWrites(FindEndpoint(target.substr(0, target.find('?'))));
    if (req.method() != http::verb::get && req.method() != http::verb::head) {
      return SendError(405, "only GET is served", m_bKeepAlive);
    }
    m_bHead = req.method() == http::verb::head;
    // HEAD must change nothing, so it is answered only where the path merely reads.
    if (m_bHead && m_bWrites) return SendError(405, "this path stores; only GET is served", m_bKeepAlive);
    if (target.size() > m_server.m_limits.nMaxTargetBytes) return SendError(414, "request target too long", false);
    if (target.empty() || target[0] != '/') return SendError(400, "malformed request target", false);
    m_server.m_nInFlight.fetch_add(1);
    m_bCounted = true;
    Service::Done done = [self = shared_from_this()](Outcome outcome) {
      // The store may answer from its own thread: hop back onto this connection's strand.
      // An answer given at once, on the strand already (a read, an error), is sent there
      // and then, without a trip through the scheduler.
      net::dispatch(self->m_stream.get_executor(),
                [self, outcome = std::move(outcome)]() mutable { self->Send(std::move(outcome)); });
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
    m_server.m_log.Write(AccessRecord{m_strRemote, m_strMethod, m_strPath, outcome.nStatus, bytes, micros,
                                      outcome.strPlayerHash});
    if (m_bCounted) {
      m_bCounted = false;
      m_server.m_nInFlight.fetch_sub(1);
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
  std::shared_ptr<HttpServer::SessionTable> m_table;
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

HttpServer::HttpServer(net::io_context& ioc, HttpLimits limits, Service& service, Metrics& metrics, AccessLog& log)
    : m_ioc(ioc),
      m_limits(limits),
      m_service(service),
      m_metrics(metrics),
      m_log(log),
      m_acceptor(net::make_strand(ioc)),
      m_sweeper(ioc),
      m_acceptRetry(m_acceptor.get_executor()) {
  auto shortest =
      std::min({limits.firstRequestTimeout, limits.idleTimeout, limits.readTimeout, limits.writeTimeout});
  m_sweepEvery = std::clamp(shortest / 4, std::chrono::milliseconds(20), std::chrono::milliseconds(1000));
  // Past the descriptor limit, accept fails and clients wait in the backlog unanswered.
  // Keep the cap below it, with room for the store's files and connections.
  m_nConnectionCap = limits.nMaxConnections;
  rlimit files{};
  if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY) {
    constexpr rlim_t RESERVED = 64;
    const auto fit = static_cast<int>(files.rlim_cur > 2 * RESERVED ? files.rlim_cur - RESERVED : files.rlim_cur / 2);
    if (fit < m_nConnectionCap) {
      spdlog::warn("--max-connections {} is above what the descriptor limit ({}) allows: at most {} are served "
                   "(raise ulimit -n)",
                   m_nConnectionCap, static_cast<long long>(files.rlim_cur), fit);
      m_nConnectionCap = fit;
    }
  }
  m_nSpareFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

HttpServer::~HttpServer() {
  if (m_nSpareFd >= 0) ::close(m_nSpareFd);
}

void HttpServer::Listen(const std::string& strAddress, std::uint16_t nPort) {
  beast::error_code ec;
  auto address = net::ip::make_address(strAddress, ec);
  if (ec) throw std::runtime_error("not an IP address: " + strAddress);
  tcp::endpoint endpoint(address, nPort);
  m_acceptor.open(endpoint.protocol(), ec);
  if (!ec) m_acceptor.set_option(net::socket_base::reuse_address(true), ec);
  if (!ec) m_acceptor.bind(endpoint, ec);
  if (!ec) m_acceptor.listen(net::socket_base::max_listen_connections, ec);
  if (ec) throw std::runtime_error("cannot listen on " + strAddress + ":" + std::to_string(nPort) + ": " + ec.message());
  Accept();
  Sweep();
}

void HttpServer::Register(const std::shared_ptr<HttpSession>& session) {
  std::lock_guard lock(m_sessions->mutex);
  m_sessions->sessions.emplace(session.get(), session);
}

bool HttpServer::SessionTable::Admit(const std::string& strAddress, int nLimit) {
  std::lock_guard lock(mutex);
  int& open = perAddress[strAddress];
  if (nLimit > 0 && open >= nLimit) {
    if (open == 0) perAddress.erase(strAddress);
    return false;
  }
  ++open;
  return true;
}

void HttpServer::SessionTable::Remove(HttpSession* session, const std::string& strAddress) {
  std::lock_guard lock(mutex);
  sessions.erase(session);
  if (auto it = perAddress.find(strAddress); it != perAddress.end() && --it->second <= 0) perAddress.erase(it);
}

void HttpServer::Sweep() {
  std::vector<std::shared_ptr<HttpSession>> expired;
  {
    const std::int64_t now = SteadyMicros();
    std::lock_guard lock(m_sessions->mutex);
    for (auto& [raw, weak] : m_sessions->sessions) {
      if (raw->Deadline() >= now) continue;
      if (auto session = weak.lock()) expired.push_back(std::move(session));
    }
  }
  for (auto& session : expired) session->Expire();
  m_sweeper.expires_after(m_sweepEvery);
  m_sweeper.async_wait([this](beast::error_code ec) {
    if (!ec) Sweep();
  });
}

std::uint16_t HttpServer::Port() const {
  beast::error_code ec;
  return m_acceptor.local_endpoint(ec).port();
}

void HttpServer::StopAccepting() {
  m_bStopping = true;
  net::post(m_acceptor.get_executor(), [this] {
    beast::error_code ec;
    m_acceptor.close(ec);
  });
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

void HttpServer::RefuseWithoutDescriptors() {
  // The spare descriptor makes room to take each waiting client off the backlog and
  // tell it at once, instead of leaving it to time out.
  if (m_nSpareFd >= 0) {
    ::close(m_nSpareFd);
    m_nSpareFd = -1;
  }
  for (int i = 0; i < 256; ++i) {
    int fd = ::accept4(m_acceptor.native_handle(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) break;
    m_metrics.ConnectionRefused();
    (void)::send(fd, BUSY_REPLY.data(), BUSY_REPLY.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
  }
  m_nSpareFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

void HttpServer::Accept() {
  m_acceptor.async_accept(net::make_strand(m_ioc), [this](beast::error_code ec, tcp::socket socket) {
    if (ec == net::error::operation_aborted || !m_acceptor.is_open()) return;
    if (!ec) {
      beast::error_code ignored;
      auto remote = socket.remote_endpoint(ignored);
      std::string address = ignored ? std::string("unknown") : remote.address().to_string();
      if (m_metrics.Connections() >= m_nConnectionCap) {
        Refuse(std::move(socket));
      } else if (!m_sessions->Admit(address, m_limits.nMaxPerAddress)) {
        Refuse(std::move(socket));
      } else {
        std::make_shared<HttpSession>(std::move(socket), std::move(address), *this)->Start();
      }
    } else if ((ec == net::error::no_descriptors || ec == net::error::no_buffer_space) && m_nSpareFd >= 0) {
      if (auto now = std::chrono::steady_clock::now(); now - m_tAcceptWarned > std::chrono::seconds(10)) {
        m_tAcceptWarned = now;
        spdlog::warn("accept failed: {}; waiting clients are answered 503 (raise ulimit -n)", ec.message());
      }
      RefuseWithoutDescriptors();
    } else {
      // Out of file descriptors with no spare, most likely: wait a little instead of spinning.
      spdlog::warn("accept failed: {}", ec.message());
      m_acceptRetry.expires_after(std::chrono::milliseconds(100));
      m_acceptRetry.async_wait([this](beast::error_code) { Accept(); });
      return;
    }
    Accept();
  });
}

}  // namespace gw::server
