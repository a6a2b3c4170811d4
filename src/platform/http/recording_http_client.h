#pragma once

#include <string>
#include <vector>

#include "platform/http/http_client.h"

namespace gw {

// Test double for the HTTP client: records the full URL of every request and answers
// from a script. A scripted answer is matched by substring against the URL of the
// oldest unanswered request; a request that no answer matches is never answered.
// Answers are delivered by Poll(), like the real client delivers finished transfers.
class RecordingHttpClient : public HttpClient {
 public:
  HttpRequestPtr Get(const std::string& strUrl) override;
  void Poll() override;
  std::size_t PendingCount() const override { return m_Pending.size(); }

  // Every URL handed to Get(), in order.
  const std::vector<std::string>& SentUrls() const { return m_SentUrls; }
  void ClearSent() { m_SentUrls.clear(); }

  // Answers the next request whose URL contains strMatch with this body (once).
  void QueueReply(std::string strMatch, std::string strBody, int nStatus = 200);
  // Fails the next matching request with a transport error (once).
  void QueueFailure(std::string strMatch, std::string strError);
  // Answers every matching request from now on; queued one-shot answers go first.
  void SetStandingReply(std::string strMatch, std::string strBody);
  void ClearScript();

 private:
  struct Answer {
    std::string strMatch;
    std::string strBody;
    int nStatus = 200;
    std::string strError;
  };
  static bool Matches(const Answer& answer, const std::string& strUrl);
  void Deliver(HttpRequest& request, const Answer& answer);

  std::uint64_t m_nNextID = 1;
  std::vector<std::string> m_SentUrls;
  std::vector<HttpRequestPtr> m_Pending;
  std::vector<Answer> m_Queued;
  std::vector<Answer> m_Standing;
};

}  // namespace gw
