/*
 * Keeps the HTTP client in one owning function-local slot that starts out with an offline client.
 */
#include "platform/http/http_service.h"

#include "platform/http/recording_http_client.h"

namespace gw {

namespace {
std::unique_ptr<HttpClient>& Slot() {
  static std::unique_ptr<HttpClient> client = std::make_unique<OfflineHttpClient>();
  return client;
}
}  // namespace

HttpClient& GetHttpClient() { return *Slot(); }

// Replacing destroys the previous client, so references taken earlier dangle; null installs a
// fresh offline client.
HttpClient& SetHttpClient(std::unique_ptr<HttpClient> client) {
  Slot() = client ? std::move(client) : std::make_unique<OfflineHttpClient>();
  return *Slot();
}

RecordingHttpClient* GetRecordingHttpClient() { return dynamic_cast<RecordingHttpClient*>(Slot().get()); }

}  // namespace gw
