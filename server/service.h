#pragma once
// The request handlers: one game request in, one reply out. Independent of HTTP
// plumbing so the front and the tests share it.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "server/rate_limiter.h"
#include "server/request_rules.h"

namespace gw::server {

class Clock;
class Metrics;
class Store;

struct ServiceConfig {
  std::vector<std::int64_t> minVersion{1, 0, 0};
  std::string strStoreUrl;
  // Token buckets: requests per second and burst; a rate of 0 turns a limit off.
  double fIpRate = 200, fIpBurst = 400;
  double fIdRate = 20, fIdBurst = 60;
  double fNameRate = 0.1, fNameBurst = 5;  // updateName, per player and per address
};

struct Outcome {
  int nStatus = 200;
  std::string strBody;
  std::string strContentType;  // empty for "text/plain; charset=utf-8", the game's replies
  Endpoint eEndpoint = Endpoint::e_UNKNOWN;
  std::string strPlayerHash;  // short log hash of the requesting device, if any
  std::vector<std::pair<std::string, std::string>> headers;  // extra or replaced response headers
};

// Reply texts of the game's protocol.
namespace reply {
inline constexpr int RECV_OK = 0;
inline constexpr int RECV_RANK_ACK = 1001;
inline constexpr int RECV_RANK_REGISTRATION_ACK = 1002;
inline constexpr int RECV_RANK_REGISTRATION_NAK = 1003;
inline constexpr int RECV_RANK_UPDATE_ACK = 1004;
inline constexpr const char* OUTDATED_CLIENT = "999";
}  // namespace reply

class Service {
 public:
  using Done = std::function<void(Outcome)>;

  Service(ServiceConfig config, Store& store, const Clock& clock, Metrics& metrics);
  // strTarget is the request target ("/gravewick/x.php?a=1"); done may run on
  // another thread, after the store has committed.
  void Handle(std::string_view strTarget, const std::string& strRemote, Done done);
  // Takes a token of the client address's bucket; paths served beside the game's
  // share it.
  bool AllowAddress(const std::string& strRemote);

 private:
  void HandleGame(Endpoint eEndpoint, std::string_view strQuery, const std::string& strRemote, Done done);

  ServiceConfig m_config;
  Store& m_store;
  const Clock& m_clock;
  Metrics& m_metrics;
  RateLimiter m_ipLimit;
  RateLimiter m_idLimit;
  RateLimiter m_nameLimit;
};

}  // namespace gw::server
