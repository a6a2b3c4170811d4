/*
 * Answers the site's requests by handing an Outcome to the done callback, or returns false so the
 * caller can try its other paths. The constructor works out each embedded file's content type and
 * ETag once and keys it by request path. Serve looks a path up there, or sends paths under the API
 * prefix to ServeApi, which reads a board through m_api. The address check comes after a path is
 * recognised and before either kind of work. Successful replies end in Validated and refusals in
 * JsonError, and both add the same site headers.
 */
#include "server/web_front.h"

#include "server/query.h"
#include "server/web_files.h"

namespace gw::server {

namespace {

// Only our own files: no inline script or style, no frames, no forms, no plugins.
constexpr const char* CSP =
    "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; connect-src 'self'; "
    "base-uri 'none'; form-action 'none'; frame-ancestors 'none'";
constexpr const char* API_CACHE = "public, max-age=5";
constexpr const char* PAGE_CACHE = "no-cache";  // revalidated each load, so a new version shows at once
// Reused for five minutes without asking, so a changed script or style can reach a browser later
// than the page that uses it.
constexpr const char* FILE_CACHE = "public, max-age=300";

// The type has to be right because nosniff stops the browser from guessing: a script or style sent
// as octet-stream would be refused. The match is case-sensitive.
std::string ContentTypeOf(std::string_view path) {
  auto ends = [&](std::string_view ext) { return path.ends_with(ext); };
  if (ends(".html")) return "text/html; charset=utf-8";
  if (ends(".js")) return "text/javascript; charset=utf-8";
  if (ends(".css")) return "text/css; charset=utf-8";
  if (ends(".svg")) return "image/svg+xml";
  if (ends(".png")) return "image/png";
  if (ends(".json")) return "application/json";
  return "application/octet-stream";
}

// Appends without looking for headers already there, so it must run once per Outcome.
void AddSiteHeaders(Outcome& o, std::string strCacheControl) {
  o.headers.emplace_back("Content-Security-Policy", CSP);
  o.headers.emplace_back("X-Content-Type-Options", "nosniff");
  o.headers.emplace_back("Referrer-Policy", "no-referrer");
  o.headers.emplace_back("X-Frame-Options", "DENY");
  o.headers.emplace_back("Cache-Control", std::move(strCacheControl));
}

// The text goes into the JSON unescaped, so it must hold no quotes, backslashes or control
// characters; the callers here pass literals. no-store keeps an error from being replayed after
// its cause has passed.
Outcome JsonError(int nStatus, std::string_view why) {
  Outcome o;
  o.nStatus = nStatus;
  o.eEndpoint = Endpoint::e_WEB_API;
  o.strContentType = "application/json; charset=utf-8";
  o.strBody = std::string("{\"error\":\"") + std::string(why) + "\"}";
  AddSiteHeaders(o, "no-store");
  return o;
}

}  // namespace

// Tries the comma-separated pieces in turn: for W/"a", "b" and the tag "b", the first piece fails
// and the second matches. Only the header's side loses its W/, so the tag must be passed quoted
// and without that prefix.
bool ETagMatches(std::string_view header, std::string_view tag) {
  while (!header.empty()) {
    std::size_t comma = header.find(',');
    std::string_view one = header.substr(0, comma);
    while (!one.empty() && (one.front() == ' ' || one.front() == '\t')) one.remove_prefix(1);
    while (!one.empty() && (one.back() == ' ' || one.back() == '\t')) one.remove_suffix(1);
    if (one.starts_with("W/")) one.remove_prefix(2);
    if (one == "*" || one == tag) return true;
    // Needed to end the loop: npos + 1 wraps to 0, so remove_prefix would take nothing off and the
    // last piece would be tried forever.
    if (comma == std::string_view::npos) break;
    header.remove_prefix(comma + 1);
  }
  return false;
}

Outcome Validated(Endpoint e, std::string_view strIfNoneMatch, const std::string& strETag, std::string strBody,
                  std::string strContentType, std::string strCacheControl) {
  Outcome o;
  o.eEndpoint = e;
  o.strContentType = std::move(strContentType);
  if (ETagMatches(strIfNoneMatch, strETag)) {
    o.nStatus = 304;
  } else {
    o.strBody = std::move(strBody);
  }
  // Sent with a 304 too, since the cache renews the copy it holds from these headers.
  o.headers.emplace_back("ETag", strETag);
  AddSiteHeaders(o, std::move(strCacheControl));
  return o;
}

WebFront::WebFront(Store& store, const Clock& clock, Service& service) : m_service(service), m_api(store, clock) {
  for (const EmbeddedFile& f : EmbeddedFiles()) {
    // The bytes stay a view into the embedded data, which must outlive this object.
    StaticFile file{f.strBytes, ContentTypeOf(f.strPath), ETagOf(f.strBytes), FILE_CACHE};
    if (f.strPath == "/index.html") {
      file.strCacheControl = PAGE_CACHE;
      m_files.emplace("/", file);
      m_files.emplace("/leaderboard", file);
    } else {
      // "/app.js" is served as "/static/app.js", while the index page has just its two names and
      // none under /static.
      m_files.emplace("/static" + std::string(f.strPath), file);
    }
  }
}

bool WebFront::Serve(const WebRequest& request, const Service::Done& done) {
  std::string_view target = request.strTarget;
  std::size_t q = target.find('?');
  std::string_view path = target.substr(0, q);
  std::string_view query = q == std::string_view::npos ? std::string_view() : target.substr(q + 1);
  constexpr std::string_view API = "/api/v1/boards/";
  const bool api = path.starts_with(API);
  auto file = m_files.find(path);
  // A path under the API prefix is always answered here, if only with a 404 for an unknown board.
  if (!api && file == m_files.end()) return false;
  if (!m_service.AllowAddress(request.strRemote)) {
    Outcome o = JsonError(429, "too many requests");
    // JsonError marks its outcome as an API one, so a refused page request is relabelled.
    o.eEndpoint = api ? Endpoint::e_WEB_API : Endpoint::e_WEB_PAGE;
    done(std::move(o));
    return true;
  }
  if (api) {
    ServeApi(path.substr(API.size()), query, request, done);
    return true;
  }
  const StaticFile& f = file->second;
  done(Validated(Endpoint::e_WEB_PAGE, request.strIfNoneMatch, f.strETag, std::string(f.strBytes), f.strContentType,
                 f.strCacheControl));
  return true;
}

void WebFront::ServeApi(std::string_view strRest, std::string_view strQuery, const WebRequest& request,
                        const Service::Done& done) {
  BoardDay day;
  if (strRest == "today") {
    day = BoardDay::e_TODAY;
  } else if (strRest == "yesterday") {
    day = BoardDay::e_YESTERDAY;
  } else {
    done(JsonError(404, "no such board: use today or yesterday"));
    return;
  }
  auto pairs = ParseQuery(strQuery);
  if (!pairs) {
    done(JsonError(400, "malformed query"));
    return;
  }
  // No query means type 0; if the pairs hold type twice, the last one wins.
  int type = 0;
  for (const QueryPair& p : *pairs) {
    // An unknown key and a bad value both become nullopt, so one test refuses either and the key
    // picks the message.
    auto n = p.strKey == "type" ? ParseInteger(p.strValue, 0, 2) : std::nullopt;
    if (!n) {
      done(JsonError(400, p.strKey == "type" ? "type: expected 0, 1 or 2" : "unknown key: only type is taken"));
      return;
    }
    type = static_cast<int>(*n);
  }
  // The request holds only a view of this header, so the callback gets its own copy in case it
  // runs after the request is gone.
  std::string ifNoneMatch(request.strIfNoneMatch);
  m_api.Read(day, type, [done, ifNoneMatch](std::shared_ptr<const BoardJson> json) {
    if (!json) {
      done(JsonError(503, "board unavailable"));
      return;
    }
    done(Validated(Endpoint::e_WEB_API, ifNoneMatch, json->strETag, json->strBody, "application/json; charset=utf-8",
                   API_CACHE));
  });
}

}  // namespace gw::server
