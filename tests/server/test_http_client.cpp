/*
 * Blocking calls, each on a connection and io_context of its own, so no state passes between them.
 * GetFrom lets Beast build and parse the messages and turns an exception into status 0, while
 * SendRaw writes the given bytes to a plain socket and hands back the reply unparsed. Encode is
 * for query values, since the other functions send targets as they stand.
 */
#include "test_http_client.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <chrono>
#include <thread>

namespace gw::server::test {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;

HttpResult Get(std::uint16_t nPort, const std::string& strTarget) { return GetFrom("127.0.0.1", nPort, strTarget); }

HttpResult GetFrom(const std::string& strFrom, std::uint16_t nPort, const std::string& strTarget) {
  HttpResult result;
  try {
    net::io_context ioc;
    beast::tcp_stream stream(ioc);
    stream.socket().open(tcp::v4());
    // Binding before connect fixes the source address the server sees, and port 0 leaves the port
    // to the system. bind needs an open socket, hence the explicit open.
    stream.socket().bind(tcp::endpoint(net::ip::make_address(strFrom), 0));
    stream.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), nPort));
    http::request<http::empty_body> req{http::verb::get, strTarget, 11};
    req.set(http::field::host, "127.0.0.1");
    req.keep_alive(false);
    http::write(stream, req);
    beast::flat_buffer buffer;
    http::response<http::string_body> res;
    http::read(stream, buffer, res);
    result.nStatus = static_cast<int>(res.result_int());
    result.strBody = res.body();
  } catch (const std::exception&) {
    result.nStatus = 0;
  }
  return result;
}

std::string SendRaw(std::uint16_t nPort, const std::string& strBytes, int nMillis) {
  net::io_context ioc;
  tcp::socket socket(ioc);
  socket.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), nPort));
  boost::system::error_code ec;
  net::write(socket, net::buffer(strBytes), ec);
  std::string out;
  // From here a silent server cannot hold the loop past the deadline.
  socket.non_blocking(true);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMillis);
  char buf[4096];
  while (std::chrono::steady_clock::now() < deadline) {
    std::size_t n = socket.read_some(net::buffer(buf), ec);
    if (ec == net::error::would_block) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      continue;
    }
    // The server closing the connection also ends up here, and what was read before it is kept.
    if (ec) break;
    out.append(buf, n);
  }
  return out;
}

std::string Encode(const std::string& strValue) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string out;
  // Unsigned, so a byte such as 0xEC indexes HEX at 14 and 12 and gives %EC.
  for (unsigned char c : strValue) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(HEX[c >> 4]);
      out.push_back(HEX[c & 15]);
    }
  }
  return out;
}

}  // namespace gw::server::test
