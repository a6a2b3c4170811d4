#pragma once
// The request paths of the game and the rule of every key they carry.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/query.h"

namespace gw::server {

enum class Endpoint {
  e_LOGIN_ACCOUNT,
  e_CHECK_VERSION_URL,
  e_UPDATE_RANK,
  e_READ_RANK_LIST,
  e_UPDATE_NAME,
  e_UPDATE_MONEY,
  e_UPDATE_STAGE,
  e_CHARACTER_SELECT,
  e_INSERT_CHARACTER,
  e_UPDATE_ATTENDANCE,
  e_UPDATE_ADS,
  e_UPDATE_INTER_ADS,
  e_HEALTHZ,
  e_METRICS,
  e_WEB_PAGE,  // the leaderboard page and its static files
  e_WEB_API,   // the leaderboards as JSON
  e_UNKNOWN,
};
inline constexpr std::size_t ENDPOINT_COUNT = static_cast<std::size_t>(Endpoint::e_UNKNOWN) + 1;

Endpoint FindEndpoint(std::string_view strPath);
// True for the paths that store something: they are served to GET only, since a
// HEAD request must change nothing.
bool EndpointWrites(Endpoint eEndpoint);
// Label for metrics and logs; a fixed word, never taken from the request.
const char* EndpointLabel(Endpoint eEndpoint);

inline constexpr std::size_t MAX_KEYS_PER_PATH = 7;

// The checked keys of one request, in the order the path lists them.
struct RequestParams {
  std::array<std::string, MAX_KEYS_PER_PATH> strText;
  std::array<std::int64_t, MAX_KEYS_PER_PATH> nNumber{};
};

// Checks a query against the keys of a game path: every listed key exactly once,
// no other key, each value to its rule. On failure strError says which key and why
// (naming our key, never echoing the value).
std::optional<RequestParams> CheckRequest(Endpoint eEndpoint, const std::vector<QueryPair>& pairs,
                                          std::string& strError);

// Dotted version numbers ("1.0.0"): 1 to 4 parts of up to 6 digits.
std::optional<std::vector<std::int64_t>> ParseVersion(std::string_view strText);
// Negative, zero or positive as a is below, equal to or above b (missing parts count as 0).
int CompareVersions(const std::vector<std::int64_t>& a, const std::vector<std::int64_t>& b);

// Highest value a ranking result may have; kept within 2^53 so every store keeps it exactly.
inline constexpr std::int64_t MAX_RESULT_VALUE = (std::int64_t{1} << 53) - 1;

}  // namespace gw::server
