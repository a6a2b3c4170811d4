#pragma once

// The ending after the last story day: the survivors' aeroplane taxis, lifts off and
// climbs while the ending music starts, the screen fades to black and the credits
// scroll until the player presses the skip button, which leads back to the lobby.

#include <memory>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/math/vector.h"
#include "platform/reflect/access.h"

namespace gw {

struct AudioClip;
class AudioSource;
class Button;
class Label;
class Sprite;

class GameEnding : public Behaviour {
 public:
  using Clip = std::shared_ptr<const AudioClip>;

  // The flight's thresholds, in seconds since the scene started.
  static constexpr float LIFT_TIME = 14.0f;
  static constexpr float ESCAPE_FADE_TIME = 16.5f;
  static constexpr float CLIMB_TIME = 17.0f;
  static constexpr float FADE_TIME = 19.0f;
  // The credits' vertical course in UI units.
  static constexpr float CREDIT_START = -1300.0f;
  static constexpr float CREDIT_SKIP = -1000.0f;
  static constexpr float CREDIT_END = 1140.0f;
  static constexpr float CREDIT_SPEED = 25.0f;

  void Awake() override;
  void Start() override;
  void Update() override;

  void UpdateAction();
  void ControlCamera();
  // The skip button: back to the lobby.
  void OnPressResultPopup();

  Vector3 m_vecCameraFixedPos{9.0f, 10.0f, 0.0f};
  Sprite* m_sprNight = nullptr;
  Sprite* m_sprDayOverBG = nullptr;
  Sprite* m_sprFade = nullptr;
  Button* m_ibSkipStffRoll = nullptr;
  Sprite* m_sprSkipStffRoll = nullptr;
  Label* m_lbSkipStffRoll = nullptr;
  float m_fFadeCount = 0.0f;
  GameObjectRef m_objPlayer;
  float m_fAccelator = 0.0f;
  bool m_bPlaneFlySound = false;
  GameObjectRef m_objCredit;
  bool m_bEnableCredit = false;
  float m_fCreditCount = 0.0f;
  Clip m_acBGM;
  Clip m_acPlaneFly;
  float m_fEscapeVolume = 0.4f;
  // The fade overlay has been put up (its first frame shows it at alpha 0).
  bool m_bFadeShown = false;

  // The aeroplane's engine and the scene's own sound (on the controller's object).
  AudioSource* PlaneSource() const;
  AudioSource* OwnSource() const;
  // The aeroplane's position, or the origin without one (for the driver).
  Vector3 PlanePosition() const;
  float CreditY() const;

 private:
  void BindScene();
  void UpdateFade(float dt);
  void UpdateCredits(float dt);
  reflect::ScopedRoot m_Root;
};

const reflect::TypeInfo& ReflectType(const GameEnding*);

}  // namespace gw
