#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/http/http_client.h"

namespace gw {

// The request channel: sends the game's GET requests, waits for their replies, runs the
// optional 20-second no-answer timer and leaves the latest reply in a few flags that the
// screens poll once per frame. A mailbox, not a queue: each reply overwrites the last.
class PHP {
 public:
  static constexpr float NO_ANSWER_SECONDS = 20.0f;

  // The current channel, created on first use.
  static PHP* Instance();
  // Ends the current channel with its waits (the scene that owned it is gone).
  static void DestroyInstance();
  static PHP* s_Instance;
  // Makes the current channel readable as the reflection root "PHP" (driver, inspector).
  static void RegisterReflectionRoot();

  // Starts a request. bLog == false runs the no-answer timer; true sends without it.
  void SendPacket(const std::string& strURL, bool bLog);
  // Hands the URL to the HTTP client and waits for it alongside the frames.
  HttpRequestPtr GET(const std::string& url);
  const std::string& GetReqMsg() const { return m_strReqMsg; }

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
};

namespace reflect {
struct TypeInfo;
}
const reflect::TypeInfo& ReflectType(const PHP*);

}  // namespace gw
