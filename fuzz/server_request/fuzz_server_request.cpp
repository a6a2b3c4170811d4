// Feeds arbitrary bytes through what the service does with a request before any
// store is involved. Crashes, sanitizer reports and broken invariants are findings.
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "server/query.h"
#include "server/ranking_name.h"
#include "server/request_rules.h"

namespace {

namespace beast = boost::beast;
namespace http = beast::http;
using namespace gw::server;

void Check(bool ok) {
  if (!ok) std::abort();
}

void HandleTarget(std::string_view target) {
  std::size_t q = target.find('?');
  Endpoint e = FindEndpoint(target.substr(0, q));
  auto pairs = ParseQuery(q == std::string_view::npos ? std::string_view() : target.substr(q + 1));
  if (!pairs) return;
  for (const QueryPair& p : *pairs) {
    // A decoded value never holds a NUL; a name that passes can sit in a reply line.
    Check(p.strValue.find('\0') == std::string::npos);
    if (auto name = CheckRankingName(p.strValue)) {
      Check(name->strName.find_first_of("!|\n\r") == std::string::npos);
      Check(DecodeUtf8(name->strName).has_value());
    }
  }
  std::string why;
  for (Endpoint each : {e, Endpoint::e_UPDATE_RANK, Endpoint::e_UPDATE_MONEY, Endpoint::e_LOGIN_ACCOUNT}) {
    if (auto params = CheckRequest(each, *pairs, why)) {
      if (each == Endpoint::e_LOGIN_ACCOUNT) Check(ParseVersion(params->strText[1]).has_value());
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The raw bytes as a whole request, parsed with the limits the front uses.
  http::request_parser<http::empty_body> parser;
  parser.header_limit(8192);
  parser.body_limit(0);
  beast::error_code ec;
  parser.put(boost::asio::buffer(bytes.data(), bytes.size()), ec);
  if (!ec && parser.is_header_done()) HandleTarget(parser.get().target());
  // And the bytes as a target of their own, for depth in the query rules.
  HandleTarget(bytes);
  return 0;
}
