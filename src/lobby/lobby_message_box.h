#pragma once

// The lobby's one message box, shared by every screen: a timed notice, an OK box or a
// yes/no question whose answer the lobby acts on by its MESSAGE_TYPE.

#include <string>

#include "data/enums.h"

namespace gw {

class World;
class Widget;
class Label;
class Button;

class LobbyMessageBox {
 public:
  static constexpr float NOTICE_SECONDS = 2.0f;

  void Bind(World& world);
  // Hidden with all its buttons (the state at start-up).
  void Hide();
  // Opens (bEnable) a box of that kind with the text, or closes it.
  void Set(bool bEnable, MessageBoxType Type, const std::string& strMessage, MESSAGE_TYPE eMessageType);
  void Close() { Set(false, MessageBoxType::e_Disable, "", MESSAGE_TYPE::e_None); }
  // A notice without buttons closes by itself after NOTICE_SECONDS.
  void Update(float fDeltaTime);
  void Notice(const std::string& strMessage);
  void OkNotice(const std::string& strMessage);
  bool IsFree() const { return m_eMessagBoxType == MessageBoxType::e_Disable; }

  MessageBoxType m_eMessagBoxType = MessageBoxType::e_Disable;
  MESSAGE_TYPE m_eMessageType = MESSAGE_TYPE::e_None;
  float m_fMessageTime = 0.0f;
  std::string m_strMessage;

  Widget* m_objMessageBox = nullptr;
  Label* m_lbMessage = nullptr;
  Button *m_ibMessageYes = nullptr, *m_ibMessageNo = nullptr, *m_ibMessageOK = nullptr;
};

}  // namespace gw
