#pragma once

#include "platform/http/http_service.h"
#include "platform/http/recording_http_client.h"
#include "platform/settings/build_settings.h"

namespace gw {

class World;

// Makes these settings the running game's and installs the HTTP client they ask for:
// the libcurl client for a live link, the offline client for "none", the recording
// double for "fake". Returns the double when one was installed, else none.
RecordingHttpClient* InstallServerLink(const BuildSettings& settings);

// Polls the HTTP client once per frame of this world while no channel is alive (the
// channel polls for itself when it runs), so reports sent just before a scene change
// still go out. The game's main loops install it once per world.
void InstallHttpFrameHook(World& world);

// Prefix of every request URL of the running game: "<base>gravewick/".
std::string RequestPrefix();

// Server text made safe for one log line: control characters and backslashes escaped.
std::string EscapeForLog(std::string_view strText);

}  // namespace gw
