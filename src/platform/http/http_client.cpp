/*
 * Finishes requests and provides a client that never connects: its Get queues a pending handle,
 * which the next Poll completes with status 0 and an error.
 */
#include "platform/http/http_client.h"

namespace gw {

void HttpRequest::Complete(int nStatus, std::string strBody, std::string strError) {
  m_nStatus = nStatus;
  m_strBody = std::move(strBody);
  m_strError = std::move(strError);
  m_eState = State::e_DONE;
}

HttpRequestPtr OfflineHttpClient::Get(const std::string& strUrl) {
  auto request = std::make_shared<HttpRequest>(m_nNextID++, strUrl);
  m_Pending.push_back(request);
  return request;
}

void OfflineHttpClient::Poll() {
  for (auto& request : m_Pending) request->Complete(0, {}, "server link is off");
  m_Pending.clear();
}

}  // namespace gw
