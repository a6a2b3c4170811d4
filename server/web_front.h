#pragma once
// The leaderboard site beside the game's paths: the page at / and /leaderboard, its
// static files under /static/, and the boards as JSON under /api/v1/boards/.
// Every reply carries a strict Content-Security-Policy and nosniff, and a validator
// so that a browser or a cache asks again cheaply (304).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "server/leaderboard_api.h"
#include "server/service.h"

namespace gw::server {

class Clock;
class Store;

struct WebRequest {
  std::string_view strTarget;       // "/api/v1/boards/today?type=1"
  std::string_view strIfNoneMatch;  // the If-None-Match header, if any
  const std::string& strRemote;
};

class WebFront {
 public:
  WebFront(Store& store, const Clock& clock, Service& service);
  // Answers the request when its path is one of the site's, and says whether it did.
  bool Serve(const WebRequest& request, const Service::Done& done);

 private:
  struct StaticFile {
    std::string_view strBytes;
    std::string strContentType;
    std::string strETag;
    std::string strCacheControl;
  };
  void ServeApi(std::string_view strRest, std::string_view strQuery, const WebRequest& request,
                const Service::Done& done);

  Service& m_service;
  LeaderboardApi m_api;
  // Looked up by the request's own bytes: every request asks, most for no file.
  struct PathHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view path) const { return std::hash<std::string_view>()(path); }
  };
  std::unordered_map<std::string, StaticFile, PathHash, std::equal_to<>> m_files;  // by request path
};

// Outcome of a body with its validator: 304 without the body when the client
// already holds it.
Outcome Validated(Endpoint eEndpoint, std::string_view strIfNoneMatch, const std::string& strETag,
                  std::string strBody, std::string strContentType, std::string strCacheControl);
// Whether an If-None-Match header names the tag (or is "*"); weak tags compare too.
bool ETagMatches(std::string_view strIfNoneMatch, std::string_view strETag);

}  // namespace gw::server
