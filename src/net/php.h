#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/http/http_client.h"

namespace gw {

class DataManager;

// The request channel: sends the game's GET requests, waits for their replies, runs the
// optional 20-second no-answer timer and leaves the latest reply in a few flags that the
// screens poll once per frame. A mailbox, not a queue: each reply overwrites the last.
//
// It is a scene object named "PHP", created on first use and destroyed with its scene;
// requests still in flight then finish in the HTTP client unread. It runs after every
// other behaviour, so the screens of a frame see a reply before the reply step takes it.
class PHP : public Behaviour {
 public:
  static constexpr float NO_ANSWER_SECONDS = 20.0f;
  static constexpr int kChannelOrder = 1000000;

  // The current channel: the scene's, created on first use in the current world. With no
  // world at all (tools, plain tests) a free-standing channel is kept instead; nothing
  // runs its frames unless the caller ticks it.
  static PHP* Instance();
  // Ends the current channel with its waits, as leaving its scene does.
  static void DestroyInstance();
  static Ref<PHP> s_Instance;
  static GameObjectRef container;
  // Makes the current channel readable as the reflection root "PHP" (driver, inspector).
  static void RegisterReflectionRoot();
  // The current channel without creating one; none when there is none.
  static PHP* Current();

  // Starts a request. bLog == false runs the no-answer timer; true sends without it.
  void SendPacket(const std::string& strURL, bool bLog);
  // Hands the URL to the HTTP client and waits for it alongside the frames.
  HttpRequestPtr GET(const std::string& url);
  const std::string& GetReqMsg() const { return m_strReqMsg; }

  int ExecutionOrder() const override { return kChannelOrder; }
  void Update() override;
  void OnDestroy() override;

  // One frame: timer, reply step, then the replies that finished since the last frame.
  void Tick(float fDeltaTime);

  // Requests still being waited for.
  std::size_t WaitCount() const { return m_Waits.size(); }

  bool m_bRecvMsg = false;
  bool m_bRecvComplete = false;
  std::int32_t m_nMsgID = -1;  // Protocol::RECV_NONE until a reply arrives
  std::string m_strReqMsg;
  float m_fSendTime = 0.0f;
  bool m_bPacketSend = false;
  bool m_bNoAnswer = false;

 private:
  void UpdateTimer(float fDeltaTime);
  void UpdateReply();
  void CollectReplies();
  void OnReply(const HttpRequest& request);

  std::vector<HttpRequestPtr> m_Waits;
  // Where a leaderboard reply goes: the data manager lent to the channel's world (none for
  // a free-standing channel).
  DataManager* m_pRankCache = nullptr;
};

namespace reflect {
struct TypeInfo;
}
const reflect::TypeInfo& ReflectType(const PHP*);

}  // namespace gw
