#pragma once

#include <memory>

#include "platform/core/component.h"
#include "platform/reflect/access.h"

namespace gw {

struct AudioClip;
class Sprite;

// The first screen: the company logo on a background that darkens from white, a
// cross-fade to the second logo with its sound, then a fade to black and "Title".
class CompanyLogo : public Behaviour {
 public:
  // Where the background's red stops in the first phase and is held afterwards.
  static constexpr float BG_RED_FLOOR = 0.6640625f;

  void Awake() override;
  void Start() override;
  void Update() override;

  int m_nLogoState = 0;
  float m_flogoCount = 0.0f;
  float m_flogo2Count = 0.0f;
  float m_flogoChangeCount = 0.0f;
  float m_fBGColorR = 1.0f;
  float m_fBGColorG = 1.0f;
  float m_fBGColorB = 1.0f;
  float m_fFadeCount = 0.0f;
  bool m_bFadeOut = false;
  // The scene asked for once the fade is complete ("" until then).
  std::string m_strNextScene;

  Sprite* m_sprLogo1 = nullptr;
  Sprite* m_sprLogo2 = nullptr;
  Sprite* m_sprFade = nullptr;
  // The full-screen backdrop standing in for the UI camera's clear colour.
  Sprite* m_sprBackground = nullptr;
  std::shared_ptr<const AudioClip> m_acLogoChange;

 private:
  void UpdateLogo(float dt);
  void UpdateFadeOut(float dt);
  void ApplyBackground();
  reflect::ScopedRoot m_Root;
};

const reflect::TypeInfo& ReflectType(const CompanyLogo*);

}  // namespace gw
