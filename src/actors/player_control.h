#pragma once

// The character the player steers (and the figure in the title and lobby backdrops):
// hit points, endurance and speed from the character table and level, damage from
// zombie lunges, hurt and death voices, the weapon shown in its hands, auto-aim at the
// nearest living zombie, and the animation states the game controller asks for.
// Movement, firing and items are driven by GameControl through the operations below.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "actors/weapon_poses.h"
#include "data/enums.h"
#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/math/vector.h"
#include "platform/reflect/type_info.h"

namespace gw {

struct AudioClip;
class Animator;
class CapsuleCollider;
class Rigidbody;
class ZombieManager;

class PlayerControl : public Behaviour {
 public:
  // Character stats at a level, computed in single precision.
  struct Stats {
    float fHP = 0.0f;
    float fEndurance = 0.0f;
    float fSpeed = 0.0f;
  };

  PlayerControl();
  ~PlayerControl() override;

  // Engine life.
  void Start() override;  // the set-up
  void Update() override;  // auto-aim, then the model's local position is pinned
  void OnCollisionEnter(GameObject& other) override;
  void OnTriggerEnter(GameObject& other) override;

  // Set-up steps.
  void LoadSound();
  void InitChildObjects();
  void InitStats();

  // Per-frame steps.
  void UpdateAutoLockEnemy();
  void UpdateFixedLocalPosition();

  // Stats.
  float GetSpeed() const { return m_fSpeed; }
  float GetHP() const;  // fill of the health bar; 0 while the maximum is 0
  float GetCurrentHP() const { return m_fHP; }
  float GetMaxHP() const { return m_fMaxHP; }
  void SetHP(float f) { m_fHP = f; }
  void AddHP(float f);
  float GetEndurance() const;  // 0 while the maximum is 0
  float GetCurrentEndurance() const { return m_fEndurance; }
  float GetMaxEndurance() const { return m_fMaxEndurance; }
  void SetEndurance(float f) { m_fEndurance = f; }
  void AddEndurance(float f);
  void RemoveEndurance(float f);
  bool IsDead() const { return m_bDead; }
  bool IsCollExit() const { return m_bOnClearTag; }
  int GetCharacterID() const { return m_nID; }

  // Damage from a zombie's contact (lunge phases 0, 1, 2 take a quarter, all, half).
  void SetDamage(ZombieManager* pZombie);
  // The lunge damage a zombie of a class deals on a day in a phase.
  static float LungeDamage(float fDayAttack, MONSTER_CLASS eClass, int nAttackFlag);
  static Stats StatsForLevel(float fBaseHP, float fBaseEndurance, float fBaseSpeed, int nLevel);

  // Weapon display.
  void SetWeapon(WEAPON_TYPE eWeapon, bool bEnable);
  bool IsWeaponEnable() const { return m_bEnableWeapon; }
  WEAPON_TYPE GetSelectedWeapon() const { return m_eSelectWeapon; }
  void SetUsedWeapon(bool b) { m_bUsedWeapon = b; }
  bool GetUsedWeapon() const { return m_bUsedWeapon; }

  // Auto-aim.
  GameObjectRef GetZombie();
  GameObjectRef GetZombieFireButton();
  void SortZombieByDistance();
  void AutoLockFireButton();

  // The first object among this one and its active descendants with that name.
  GameObjectRef GetChildObject(std::string_view strName) const;

  // Animations (base layer and upper-body layer 1).
  void AnimationPlay(const std::string& strName);
  void AnimationPlayFade(const std::string& strName);
  void AnimationPlay2L(const std::string& strName);
  void AnimationPlayFade2L(const std::string& strName);
  void IdleAniPlay();
  void WalkAniPlay();
  void WeaponAniPlay(bool bMove);
  void WeaponAniReloadPlay(bool bMove);
  void PunchAniPlay(bool bMove);
  void GrenadeAniPlay(bool bMove);
  void AnimationStop();

  // Shoot and reload states of a weapon type ("" for none).
  static const char* ShootState(WEAPON_TYPE eType);
  static const char* ReloadState(WEAPON_TYPE eType);
  // Voice folder of a character layer 21..24 ("" for any other).
  static const char* VoiceFolder(int nLayer);

  // ---------------------------------------------------------------- fields
  GameObjectRef m_objCharacter;
  GameObjectRef m_objWeaponRootJnt;
  GameObjectRef m_objWeaponPistol;
  GameObjectRef m_objWeaponShougun;
  GameObjectRef m_objWeaponM4;
  GameObjectRef m_objWeaponAK47;
  GameObjectRef m_objWeaponUZI;
  GameObjectRef m_objWeaponRifle;
  GameObjectRef m_objWeaponSniper;
  CapsuleCollider* m_Collider = nullptr;
  Animator* m_Animator = nullptr;
  Rigidbody* m_Rigibody = nullptr;
  WeaponTransform m_wtTransform;
  std::vector<GameObjectRef> m_lstTargetZombies;
  float m_fZombieFindTime = 0.0f;
  bool m_bUsedWeapon = false;
  bool m_bEnableWeapon = false;
  WEAPON_TYPE m_eSelectWeapon = WEAPON_TYPE::e_NONE;
  int32_t m_nID = 0;
  int32_t m_nSelectSlot = 0;
  int32_t m_nLevel = 1;
  float m_fMaxHP = 0.0f;
  float m_fHP = 0.0f;
  float m_fMaxEndurance = 0.0f;
  float m_fEndurance = 0.0f;
  float m_fSpeed = 0.0f;
  bool m_bDead = false;
  bool m_bOnClearTag = false;
  GameObjectRef m_objEnemy;
  float m_fTempEmenyDist = 0.0f;
  std::array<std::shared_ptr<const AudioClip>, 4> m_acPlayerHit{};
  std::array<std::shared_ptr<const AudioClip>, 4> m_acPlayerDeath{};

 private:
  void FaceTarget(const GameObjectRef& target);
  bool StickTouched() const;
  void PlayVoice(const std::shared_ptr<const AudioClip>& clip);
  GameObjectRef WeaponModel(WEAPON_TYPE eType) const;
};

const reflect::TypeInfo& ReflectType(const PlayerControl*);

}  // namespace gw
