#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "platform/http/http_client.h"

typedef void CURLM;
typedef void CURL;

namespace gw {

struct CurlHttpOptions {
  long nConnectTimeoutMs = 5000;
  // Kept below the channel's 20-second no-answer timer so a stuck transfer is always
  // reported as a transport error first.
  long nTotalTimeoutMs = 15000;
  // Replies are a status line or at most a 50-line leaderboard; anything far larger is
  // not from our server and is refused rather than held in memory.
  std::size_t nMaxReplyBytes = 64 * 1024;
  std::string strUserAgent = "Gravewick";
};

// The real client on libcurl's multi interface. No thread of ours and no blocking call:
// Poll() runs curl_multi_perform once and collects what has finished. Only http and
// https are allowed, redirects are not followed.
class CurlHttpClient : public HttpClient {
 public:
  explicit CurlHttpClient(CurlHttpOptions options = {});
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  HttpRequestPtr Get(const std::string& strUrl) override;
  void Poll() override;
  std::size_t PendingCount() const override { return m_Transfers.size() + m_Failed.size(); }

  struct Transfer;

 private:
  CurlHttpOptions m_Options;
  CURLM* m_pMulti = nullptr;
  std::uint64_t m_nNextID = 1;
  std::map<CURL*, Transfer*> m_Transfers;
  // Requests that could not even be started; they fail at the next poll so callers
  // see the same order of events as for any other transport error.
  std::vector<std::pair<HttpRequestPtr, std::string>> m_Failed;
};

}  // namespace gw
