#pragma once

#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/reflect/access.h"

namespace gw {

class GameObject;
class HttpRequest;
class Label;

// A small scene for exercising the driver and the UI kit end to end: a controller
// with fields, a shared button handler, a held button, stick and key reading, and a
// rewarded advert whose callbacks only set a flag, and one request to the server.
class DriverTestScene : public Behaviour {
 public:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void OnPressTestButton(GameObject& button);
  void OnPressReset();
  void OnButtonFirePress();
  void OnButtonFireRelease();
  void OnPressShowAd();
  void OnPressSendRequest();

  int m_nCount = 0;
  int m_nFrames = 0;
  float m_fTimer = 0.0f;
  std::string m_strLastButton;
  bool m_bFiring = false;
  int m_nShots = 0;
  float m_fStickX = 0.0f;
  float m_fStickY = 0.0f;
  int m_nStickPhase = 4;
  bool m_bSpace = false;
  bool m_bADSReward = false;
  int m_nRewards = 0;
  int m_nRandom = 0;
  std::string m_strReply;

 private:
  reflect::ScopedRoot m_Root;
  int m_nRewardToken = 0;
  int m_nClosedToken = 0;
  Label* m_lbCount = nullptr;
  std::shared_ptr<HttpRequest> m_Request;
};

const reflect::TypeInfo& ReflectType(const DriverTestScene*);

// Registers the controller, its handlers and the scene "DriverTest" (built in code:
// the controller, the layout "UI/Test/DriverTest" and two objects tagged "Enemy").
void RegisterDriverTestScene();

}  // namespace gw
