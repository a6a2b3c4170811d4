#pragma once
// A small blocking HTTP client for the server tests.
#include <cstdint>
#include <string>

namespace gw::server::test {

struct HttpResult {
  int nStatus = 0;  // 0: no reply
  std::string strBody;
};

// GET of a target ("/gravewick/x.php?a=1") on 127.0.0.1:nPort; nothing is encoded.
HttpResult Get(std::uint16_t nPort, const std::string& strTarget);
// The same from another loopback source address (such as "127.0.0.3").
HttpResult GetFrom(const std::string& strFrom, std::uint16_t nPort, const std::string& strTarget);
// Sends raw bytes and returns everything read until the server closes or nMillis pass.
std::string SendRaw(std::uint16_t nPort, const std::string& strBytes, int nMillis = 2000);
// Percent-encodes a query value.
std::string Encode(const std::string& strValue);

}  // namespace gw::server::test
