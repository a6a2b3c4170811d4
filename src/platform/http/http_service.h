#pragma once

#include <memory>

#include "platform/http/http_client.h"

namespace gw {

// The process-wide HTTP client. Until one is installed this is an offline client, so
// code that sends requests works (and fails soft) in every build and test.
HttpClient& GetHttpClient();
// Installs a client for the rest of the process (or until replaced); returns it.
HttpClient& SetHttpClient(std::unique_ptr<HttpClient> client);

class RecordingHttpClient;
// The recording double if it is the installed client (the driver's "net" command), else none.
RecordingHttpClient* GetRecordingHttpClient();

}  // namespace gw
