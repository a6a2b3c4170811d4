#pragma once

// The floating damage number over a zombie: up to four digit sprites that rise a little
// and vanish; a new hit restarts it. The zombie moves its anchor every frame.

#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/math/vector.h"
#include "platform/reflect/type_info.h"

namespace gw {

class Sprite;

class MonsterDamageView : public Behaviour {
 public:
  void Start() override;
  void Update() override;

  void SetEnable(bool bEnable);
  void SetDamage(int nDamage);
  void SetPosition(const Vector3& vecPos) { m_vecPosition = vecPos; }

  GameObjectRef m_UIRoot;
  Vector3 m_vecPosition{0.0f};
  Vector3 m_vecFixedPos{0.15f, 0.05f, 0.0f};
  float m_fDamageFixedPos = 0.0f;
  float m_fViewCount = 0.0f;
  Ref<Sprite> m_sprNumber1000;
  Ref<Sprite> m_sprNumber100;
  Ref<Sprite> m_sprNumber10;
  Ref<Sprite> m_sprNumber1;
  bool m_bEnable = false;

 private:
  void BindSprites();
};

const reflect::TypeInfo& ReflectType(const MonsterDamageView*);

}  // namespace gw
