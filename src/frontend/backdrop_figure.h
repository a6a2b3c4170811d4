#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/math/vector.h"

namespace gw {

// A figure of a 3D backdrop (the zombies shuffling behind the title): it builds its
// prefab as a child, keeps it out of the game's rules (its behaviours are switched off
// and its body made kinematic, so nothing chases or falls), plays a looping state and
// walks back and forth along its forward direction. When the prefab is not known yet
// the marker stays empty and the screen carries on without it.
class BackdropFigure : public Behaviour {
 public:
  BackdropFigure(std::string strPrefab, std::string strState, float fSpeed, float fRange);

  void Start() override;
  void Update() override;

  bool HasFigure() const { return m_bFigure; }

 private:
  std::string m_strPrefab;
  std::string m_strState;
  float m_fSpeed;
  float m_fRange;
  float m_fWalked = 0.0f;
  bool m_bFigure = false;
};

// <component type="BackdropFigure" prefab="Monster/SimpleZombies_01_Grey"
//            state="Zombie_Walk" speed="0.6" range="8"/>
void RegisterBackdropFigureComponent();

}  // namespace gw
