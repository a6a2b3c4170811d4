#include "net/php.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "data/constants.h"
#include "net/rank_cache.h"
#include "net/reply_parser.h"
#include "net/server_link.h"
#include "platform/http/http_service.h"

namespace gw {

PHP* PHP::s_Instance = nullptr;

PHP* PHP::Instance() {
  if (s_Instance == nullptr) {
    RegisterReflectionRoot();
    s_Instance = new PHP;
  }
  return s_Instance;
}

void PHP::DestroyInstance() {
  delete s_Instance;
  s_Instance = nullptr;
}

void PHP::SendPacket(const std::string& strURL, bool bLog) {
  m_fSendTime = 0.0f;
  m_bNoAnswer = false;
  m_bPacketSend = !bLog;
  GET(strURL);
}

HttpRequestPtr PHP::GET(const std::string& url) {
  HttpRequestPtr request = GetHttpClient().Get(url);
  m_Waits.push_back(request);
  return request;
}

void PHP::Tick(float fDeltaTime) {
  UpdateTimer(fDeltaTime);
  UpdateReply();
  // Replies are read last, so a reply that arrives this frame is still fresh when the
  // screens run next frame: the title and version screens read it before UpdateReply
  // takes it.
  CollectReplies();
}

void PHP::UpdateTimer(float fDeltaTime) {
  if (!m_bPacketSend) return;
  m_fSendTime += fDeltaTime;
  if (m_fSendTime > NO_ANSWER_SECONDS) {
    m_bPacketSend = false;
    m_fSendTime = 0.0f;
    m_bNoAnswer = true;
  }
}

void PHP::UpdateReply() {
  if (!m_bRecvMsg) return;
  m_fSendTime = 0.0f;
  m_bRecvMsg = false;
  m_bPacketSend = false;
  m_bNoAnswer = false;
  if (m_nMsgID < Protocol::RECV_RANK_ACK || m_nMsgID > Protocol::RECV_RANK_UPDATE_ACK) return;
  if (m_nMsgID == Protocol::RECV_RANK_ACK) LoadRankReplyIntoCache(m_strReqMsg);
  m_bRecvComplete = true;
}

void PHP::CollectReplies() {
  GetHttpClient().Poll();
  // Finished requests are handled in the order they were sent, so the latest request's
  // reply is the one left in the mailbox when several finish in one frame.
  std::vector<HttpRequestPtr> waiting;
  for (HttpRequestPtr& request : m_Waits) {
    if (request->IsDone()) {
      OnReply(*request);
    } else {
      waiting.push_back(std::move(request));
    }
  }
  m_Waits = std::move(waiting);
}

void PHP::OnReply(const HttpRequest& request) {
  if (!request.Succeeded()) {
    spdlog::warn("WWW Error: {}", EscapeForLog(request.Error()));
    return;
  }
  auto reply = ParseReply(request.Body());
  if (!reply) {
    spdlog::warn("WWW Error: reply without a message id dropped: {}",
                 EscapeForLog(request.Body().substr(0, 200)));
    return;
  }
  m_nMsgID = reply->nMsgID;
  m_strReqMsg = std::move(reply->strPayload);
  m_bRecvMsg = true;
  spdlog::info("WWW Ok!: {}", EscapeForLog(request.Body()));
}

}  // namespace gw
