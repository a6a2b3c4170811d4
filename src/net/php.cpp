#include "net/php.h"


#include <algorithm>
#include <memory>

#include "data/constants.h"
#include "data/data_manager.h"
#include "net/rank_cache.h"
#include "net/reply_parser.h"
#include "net/server_link.h"
#include "platform/core/game_object.h"
#include "platform/log.h"
#include "platform/core/world.h"
#include "platform/http/http_service.h"

namespace gw {

Ref<PHP> PHP::s_Instance;
GameObjectRef PHP::container;

namespace {
std::unique_ptr<PHP>& Detached() {
  static std::unique_ptr<PHP> php;
  return php;
}
}  // namespace

PHP* PHP::Current() {
  if (PHP* php = s_Instance.get()) return php;
  return Detached().get();
}

PHP* PHP::Instance() {
  RegisterReflectionRoot();
  if (PHP* php = s_Instance.get()) return php;
  if (World* world = World::Current()) {
    container = world->CreateGameObject("PHP");
    PHP* php = container->AddComponent<PHP>();
    php->m_pRankCache = world->services().Find<DataManager>();
    s_Instance = container->ref(php);
    return php;
  }
  if (!Detached()) Detached() = std::make_unique<PHP>();
  return Detached().get();
}

void PHP::DestroyInstance() {
  if (PHP* php = s_Instance.get()) {
    // At once, not at the end of the frame: the caller is leaving the channel's scene.
    php->m_Waits.clear();
    php->world().Destroy(container);
  }
  s_Instance.reset();
  container.reset();
  Detached().reset();
}

void PHP::Update() { Tick(world().time().deltaTime()); }

void PHP::OnDestroy() {
  // The requests have gone out; their replies are simply not read.
  m_Waits.clear();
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
  if (m_nMsgID == Protocol::RECV_RANK_ACK) {
    if (m_pRankCache != nullptr) {
      LoadRankReplyIntoCache(*m_pRankCache, m_strReqMsg);
    } else {
      LogWarning("a leaderboard reply came to a channel with no data manager; it is not kept");
    }
  }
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
    LogWarning("WWW Error: {}", EscapeForLog(request.Error()));
    return;
  }
  auto reply = ParseReply(request.Body());
  if (!reply) {
    LogWarning("WWW Error: reply without a message id dropped: {}",
                 EscapeForLog(request.Body().substr(0, 200)));
    return;
  }
  m_nMsgID = reply->nMsgID;
  m_strReqMsg = std::move(reply->strPayload);
  m_bRecvMsg = true;
  LogInfo("WWW Ok!: {}", EscapeForLog(request.Body()));
}

}  // namespace gw
