/*
 * Drives the lobby's single message box. Notice, OkNotice and Close all go through Set, which
 * shows the widgets, picks the buttons and restarts the timer; Update then closes a box without
 * buttons.
 */
#include "lobby/lobby_message_box.h"

#include "audio/sound_manager.h"
#include "lobby/lobby_widget_ops.h"
#include "platform/ui/widgets.h"

namespace gw {

using lobby::ShowW;

void LobbyMessageBox::Hide() {
  ShowW(m_objMessageBox, false);
  ShowW(m_ibMessageYes, false);
  ShowW(m_ibMessageNo, false);
  ShowW(m_ibMessageOK, false);
  ShowW(m_lbMessage, false);
}

void LobbyMessageBox::Set(bool bEnable, MessageBoxType Type, const std::string& strMessage,
                          MESSAGE_TYPE eMessageType) {
  // The popup sound plays only when the box was hidden, so replacing the text of an open box is
  // silent.
  if (bEnable && m_objMessageBox != nullptr && !m_objMessageBox->IsVisible()) {
    SoundManager::Of(m_objMessageBox->world())->PlayCue(SoundCue::Popup);
  }
  ShowW(m_objMessageBox, bEnable);
  if (m_lbMessage != nullptr) {
    m_lbMessage->Show(bEnable);
    m_lbMessage->Enable(bEnable);
  }
  // All buttons are hidden first, so a YESNO box followed by an OK box does not keep its old
  // buttons.
  ShowW(m_ibMessageYes, false);
  ShowW(m_ibMessageNo, false);
  ShowW(m_ibMessageOK, false);
  m_eMessagBoxType = Type;
  // Restarting the timer gives a notice that replaces another its full time.
  m_fMessageTime = 0.0f;
  // Closing stops here, so m_eMessageType and the label's text keep their last values.
  if (!bEnable) return;
  m_eMessageType = eMessageType;
  if (Type == MessageBoxType::e_OK) ShowW(m_ibMessageOK, true);
  if (Type == MessageBoxType::e_YESNO) {
    ShowW(m_ibMessageNo, true);
    ShowW(m_ibMessageYes, true);
  }
  if (m_lbMessage != nullptr) m_lbMessage->SetText(strMessage);
}

void LobbyMessageBox::Update(float fDeltaTime) {
  if (m_eMessagBoxType != MessageBoxType::e_None || m_lbMessage == nullptr || !m_lbMessage->IsEnabled()) return;
  m_fMessageTime += fDeltaTime;
  if (m_fMessageTime > NOTICE_SECONDS) Close();
}

void LobbyMessageBox::Notice(const std::string& strMessage) {
  m_strMessage = strMessage;
  Set(true, MessageBoxType::e_None, m_strMessage, MESSAGE_TYPE::e_None);
}

void LobbyMessageBox::OkNotice(const std::string& strMessage) {
  m_strMessage = strMessage;
  Set(true, MessageBoxType::e_OK, m_strMessage, MESSAGE_TYPE::e_None);
}

}  // namespace gw
