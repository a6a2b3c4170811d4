/*
 * Chooses the HTTP client for the running game and supplies small helpers for requests and logs.
 * InstallServerLink stores the build settings that RequestPrefix reads on each call, so it has to
 * run before a request URL is built. The frame hook looks for a live channel every frame, not just
 * when it is installed.
 */
#include "net/server_link.h"

#include <cstdio>

#include "data/constants.h"
#include "net/php.h"
#include "platform/build_info.h"
#include "platform/core/world.h"
#include "platform/http/curl_http_client.h"
#include "platform/http/http_service.h"

namespace gw {

RecordingHttpClient* InstallServerLink(const BuildSettings& settings) {
  SetCurrentBuildSettings(settings);
  PHP::RegisterReflectionRoot();
  switch (settings.eServerLink) {
    case ServerLinkMode::e_LIVE: {
      CurlHttpOptions options;
      options.strUserAgent = std::string("Gravewick/") + BuildVersion();
      SetHttpClient(std::make_unique<CurlHttpClient>(options));
      return nullptr;
    }
    case ServerLinkMode::e_FAKE:
      // The downcast relies on SetHttpClient returning the client it was just given; the caller
      // gets a pointer it does not own.
      return static_cast<RecordingHttpClient*>(
          &SetHttpClient(std::make_unique<RecordingHttpClient>()));
    case ServerLinkMode::e_OFF:
      break;
  }
  SetHttpClient(std::make_unique<OfflineHttpClient>());
  return nullptr;
}

void InstallHttpFrameHook(World& world) {
  world.AddFrameHook(FramePhase::AfterUpdate, "http-poll", [](World&) {
    if (PHP::s_Instance == nullptr) GetHttpClient().Poll();
  });
}

std::string RequestPrefix() { return Protocol::URL(CurrentBuildSettings().strServerBaseUrl); }

std::string EscapeForLog(std::string_view strText) {
  std::string out;
  out.reserve(strText.size());
  // Unsigned, so bytes from 0x80 up do not compare as negative control codes and UTF-8 text passes
  // unchanged.
  for (unsigned char c : strText) {
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\\': out += "\\\\"; break;
      default:
        if (c < 0x20 || c == 0x7f) {
          // Holds a backslash, an x, two hex digits and the terminator: byte 0x1B is written as
          // \x1B.
          char buf[5];
          std::snprintf(buf, sizeof buf, "\\x%02X", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out;
}

}  // namespace gw
