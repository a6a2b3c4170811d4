/*
 * Plays back scripted HTTP answers in place of a network. Get() only notes the URL and parks a
 * request; Poll() later walks the parked requests oldest first, completes those a script entry
 * matches and keeps the rest for the next call.
 */
#include "platform/http/recording_http_client.h"

#include <algorithm>

namespace gw {

HttpRequestPtr RecordingHttpClient::Get(const std::string& strUrl) {
  m_SentUrls.push_back(strUrl);
  auto request = std::make_shared<HttpRequest>(m_nNextID++, strUrl);
  m_Pending.push_back(request);
  return request;
}

void RecordingHttpClient::QueueReply(std::string strMatch, std::string strBody, int nStatus) {
  Answer answer{std::move(strMatch), std::move(strBody), nStatus, {}};
  // A status outside 200 to 299 also gets an error text, so 404 gives "HTTP 404" while the body is
  // still delivered.
  if (nStatus < 200 || nStatus > 299) answer.strError = "HTTP " + std::to_string(nStatus);
  m_Queued.push_back(std::move(answer));
}

void RecordingHttpClient::QueueFailure(std::string strMatch, std::string strError) {
  m_Queued.push_back(Answer{std::move(strMatch), {}, 0, std::move(strError)});
}

void RecordingHttpClient::SetStandingReply(std::string strMatch, std::string strBody) {
  m_Standing.push_back(Answer{std::move(strMatch), std::move(strBody), 200, {}});
}

void RecordingHttpClient::ClearScript() {
  m_Queued.clear();
  m_Standing.clear();
}

bool RecordingHttpClient::Matches(const Answer& answer, const std::string& strUrl) {
  return strUrl.find(answer.strMatch) != std::string::npos;
}

void RecordingHttpClient::Deliver(HttpRequest& request, const Answer& answer) {
  request.Complete(answer.nStatus, answer.strBody, answer.strError);
}

void RecordingHttpClient::Poll() {
  std::vector<HttpRequestPtr> stillPending;
  for (auto& request : m_Pending) {
    auto queued = std::find_if(m_Queued.begin(), m_Queued.end(),
                               [&](const Answer& a) { return Matches(a, request->Url()); });
    if (queued != m_Queued.end()) {
      Deliver(*request, *queued);
      // Erased only after delivery, because Deliver() reads the entry by reference. Two pending
      // requests that match the same text therefore need two queued answers.
      m_Queued.erase(queued);
      continue;
    }
    auto standing = std::find_if(m_Standing.begin(), m_Standing.end(),
                                 [&](const Answer& a) { return Matches(a, request->Url()); });
    if (standing != m_Standing.end()) {
      Deliver(*request, *standing);
      continue;
    }
    stillPending.push_back(request);
  }
  // Unanswered requests keep their order, so the oldest again gets first pick at the next Poll().
  m_Pending = std::move(stillPending);
}

}  // namespace gw
