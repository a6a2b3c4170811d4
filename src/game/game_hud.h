/*
 * Holds the widget pointers and the small state that the per-frame updates and the button handlers
 * share. Bind fills the pointers, which are null until then and are not owned by this class. Other
 * parts reach in directly: the results read m_bCritical for the grade and write m_lbLevel while
 * experience counts up.
 */
#pragma once

// The game's own screens: the player panel with the heartbeat warning, the pause menu and
// its control toggles, the back-to-lobby question, the message box and the instant message.

#include <string>

#include "data/enums.h"
#include "game/game_part.h"
#include "platform/ui/widgets.h"

namespace gw {

class GameObject;

class GameHud : public GamePart {
 public:
  using GamePart::GamePart;

  void Bind();
  void InitPlayUI();
  void UpdateHP();
  void UpdateOption();
  void OnPressPauseMenu();
  void OnPressResume();
  void OnpressBackToLobby();
  void SetMessageBox(bool bEnable, MessageBoxType Type, const std::string& strMessage, MESSAGE_TYPE eMessageType);
  void UpdateMessageBox();
  void InitMessageBox();
  void OnPressMessageBoxButton(GameObject& button);
  void SetInstanceMessage(const std::string& strMessage);
  void UpdateInstanceMessage();

  bool m_bCritical = false;
  // Runs from 0 to 1 when health is critical and from 0 to 0.5 when it is merely low.
  float m_fHeartBeatTime = 0.0f;
  // True while the beat is fading out, false while it is fading in.
  bool m_bHeartBeat = false;
  bool m_bPauseEnable = false;
  Panel* m_objPauseMenu = nullptr;
  Label* m_lbResume = nullptr;
  Label* m_lbBacktoLobby = nullptr;
  Label* m_lbControllerSetup = nullptr;
  Label* m_lbEasyControl = nullptr;
  Label* m_lbNormalControl = nullptr;
  Toggle* m_tgEasyControl = nullptr;
  Toggle* m_tgNormalControl = nullptr;
  Panel* m_objMessageBox = nullptr;
  Label* m_lbMessage = nullptr;
  Button* m_ibMessageYes = nullptr;
  Button* m_ibMessageNo = nullptr;
  Button* m_ibMessageOK = nullptr;
  MessageBoxType m_eMessagBoxType = MessageBoxType::e_None;
  // Keeps its value after the box closes, until the next one opens.
  MESSAGE_TYPE m_eMessageType = MESSAGE_TYPE::e_None;
  float m_fMessageTime = 0.0f;
  std::string m_strMessage;
  Label* m_lbInstanceMessage = nullptr;
  float m_fInstanceMessageTime = 0.0f;
  Sprite* m_sprPicture = nullptr;
  Label* m_lbName = nullptr;
  Label* m_lbLevel = nullptr;
  Slider* m_sldHPBar = nullptr;
  Slider* m_sldEnduranceBar = nullptr;
  Sprite* m_sprHeartBeat = nullptr;
};

}  // namespace gw
