#pragma once

#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/reflect/access.h"

namespace gw {

struct AudioClip;
struct SaveLoadResult;
class GameObject;
class Label;
class Panel;
class Sprite;

// The title: puts the account in play (from the save file or new), logs in, waits three
// seconds before it takes a touch, blinks "touch to start" and fades to the lobby. A
// login reply saying the client is outdated sends the player to "VersionUpdate".
class TitleScene : public Behaviour {
 public:
  static constexpr float TOUCH_DELAY = 3.0f;
  // The login payload that means "this client is outdated".
  static constexpr const char* OUTDATED_REPLY = "999";

  void Awake() override;
  void Start() override;
  void Update() override;

  // The full-screen touch area.
  void OnStartButton();
  // Closes the message box (the damaged-save notice).
  void OnPressMessageOK();

  bool m_bTouch = false;
  float m_fTouchTime = 0.0f;
  bool m_bBlink = false;
  float m_fBlink = 0.0f;
  bool m_bFadeOut = false;
  float m_fFadeCount = 0.0f;
  // Set up once per start: the save could not be read and was set aside.
  bool m_bSaveDamaged = false;
  // False when the account could not be written (the player is told; play goes on).
  bool m_bSaved = false;
  std::string m_strDeviceId;
  // The scene asked for ("Lobby" or "VersionUpdate"; "" until then).
  std::string m_strNextScene;

  Label* m_lbTouch = nullptr;
  Sprite* m_sprFade = nullptr;
  Panel* m_objMessageBox = nullptr;
  Label* m_lbMessage = nullptr;
  std::shared_ptr<const AudioClip> m_acBGM;
  std::shared_ptr<const AudioClip> m_acAmbiance;

 private:
  void InitAccount();
  void ShowMessage(const std::string& strText);
  void UpdateBlink(float dt);
  void UpdateFadeOut(float dt);
  void UpdateReply();
  void UpdateTouch(float dt);
  void RequestScene(const std::string& strName);
  reflect::ScopedRoot m_Root;
};

// A game that reads the save before the title opens (the desktop does, so that nothing
// can write over it unread) hands the result here: a damaged file has been set aside by
// then, so the title's own read finds none, yet the player must still be told. The next
// title to open tells it, once.
void TellDamagedSaveAtTitle(const SaveLoadResult& loaded);

const reflect::TypeInfo& ReflectType(const TitleScene*);

}  // namespace gw
