#pragma once

// One zombie: finds the player, sleeps while far away, chases the player (or a live
// grenade), lunges on contact, feeds on the dead player, howls, carries a small health
// bar and a damage number, and after death lies for three seconds before it leaves a
// puff of smoke and perhaps a pickup. On the title and lobby backdrops it just shuffles
// straight ahead.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "actors/game_reports.h"
#include "data/enums.h"
#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/math/vector.h"
#include "platform/reflect/type_info.h"

namespace gw {

struct AudioClip;
class Animator;
class CapsuleCollider;
class MonsterDamageView;
class Rigidbody;
class Slider;

class ZombieManager : public Behaviour {
 public:
  // Bounds of the speed-bonus draw, before the day divisor.
  struct SpeedRange {
    float fMin = 0.0f;
    float fMax = 0.0f;
  };

  ZombieManager();
  ~ZombieManager() override;

  // Engine life.
  void Start() override;  // the set-up
  void Update() override;
  void OnDestroy() override;  // takes the health bar and damage display along
  void OnCollisionEnter(GameObject& other) override;
  void OnTriggerEnter(GameObject& other) override;

  // Called by the spawner right after creating the zombie, before its set-up.
  void SetAlarmEvent(bool b) { m_bAlarmEvent = b; }
  void SetDayOverEvent(bool b) { m_bDayOverEvent = b; }
  void SetNightEvent(bool b) { m_bNightEvent = b; }
  void SetInfinityZombieStat(float fPlayTime);

  // Set-up steps.
  void LoadSound();
  void InitMoveSpeed();
  void InitStoryStat();
  void SetAlarmZombie();
  void SetDayOverZombie();
  void SetNightZombie();

  // Per-frame steps, in frame order.
  void UpdatePerfomance();
  void UpdateMove();
  void UpdateAttack();
  void UpdateHP();
  void UpdateDead();
  void UpdatePoison();

  // Moves along the forward axis at (bonus + fAdd) units per second, faces the target
  // in a game, then runs the howl check.
  void MoveToTarget(const Vector3& vecTarget, float fAdd);
  void UpdateHowl();

  // Contact handling.
  void OnPlayerContact(bool bPhysical);
  void StartAttack();
  void StartEating();
  void OnBump();

  // Damage taken. A bullet sets its weapon's accuracy, then hits; nHitPieced counts the
  // zombies this bullet has passed through, this one included.
  void SetDamageRate(int nRate) { m_nDamageRate = nRate; }
  void SetDamage(int nHitPieced);
  void SetBombDamage();
  void SetPunchDamage(int nDamage);
  // Marks the zombie dead with the given death motion (0 or 1): collider off, vertical
  // position frozen, death animation.
  void SetDead(int nDeadMotion);
  // The drop roll at the zombie's position when it is removed.
  void OnDropItem(const Vector3& vecPos);

  // Read by the player character and the spawner.
  bool IsAttack() const { return m_bAttack; }
  int GetAttackFlag() const { return m_nAttackFlag; }
  bool IsDead() const { return m_bDead; }
  bool IsEating() const { return m_bEating; }
  MONSTER_CLASS GetClass() const { return m_eClass; }
  void SetClass(MONSTER_CLASS e) { m_eClass = e; }
  float GetMaxHP() const { return m_fMaxHP; }
  float GetHP() const { return m_fHP; }

  // The rules as plain functions (also used by tests and tools).
  // (95 - day) / 7 in whole numbers, as a float.
  static float SpeedDivisor(int nDay);
  // Hit-point factor of a story day: 1, 1.2, 1.5, 1.7 or 2.
  static float DayFactor(int nDay);
  static SpeedRange SpeedBounds(MONSTER_CLASS eClass, MONSTER_MOVE_TYPE eMove);
  // 31 night event, 32 day-over, 30 alarm, else 25 (first match wins).
  static float SightDistance(bool bAlarm, bool bDayOver, bool bNight);
  // "" for classes without one.
  static const char* MoveAnimation(MONSTER_CLASS eClass, MONSTER_MOVE_TYPE eMove);
  // min(1 + t * 0.0033, 3) * GetHP(1) * class.
  static float InfinityHP(float fPlayTime, float fBaseHP, MONSTER_CLASS eClass);
  // GetHP(day) * class * DayFactor(day).
  static float StoryHP(float fDayHP, int nDay, MONSTER_CLASS eClass);

  // A bullet's damage for accuracy draw p, attack a and the pierce count; 0 when p * a
  // is below 100 (the bullet grazes).
  static int BulletDamage(int nRoll, int nAttack, int nHitPieced);

  // The drop roll: the item id a kill leaves, 0 for none. `draw(a, b)` gives a whole
  // number from a to b; the draws come in the order the roll makes them.
  using DrawFn = std::function<int(int, int)>;
  static int RollDropItem(int nDropRate, const DrawFn& draw);
  static int RollDropItem(int nDropRate);  // with the game's random service

  // Animation helpers: cross-fade (0.5) or start at once; both remember the state.
  void AnimationFade(const std::string& strName);
  void AnimationPlay(const std::string& strName);

  // ---------------------------------------------------------------- fields
  GameObjectRef m_objPlayer;
  GameObjectRef m_objGrenade;
  CapsuleCollider* m_Collider = nullptr;
  Rigidbody* m_Rigibody = nullptr;
  float m_fPlayerDistanceX = 0.0f;
  float m_fPlayerDistanceZ = 0.0f;
  float m_fPlayerDelayLoad = 0.0f;
  bool m_bCollision = false;
  float m_fCollisionTime = 0.0f;
  float m_fHowlSoundTime = 1.5f;
  float m_fHowlSoundRandTime = 0.0f;
  bool m_bAttack = false;
  bool m_bMove = false;
  bool m_bEating = false;
  float m_fAttackTime = 0.0f;
  float m_fAttackAngle = 0.0f;
  int32_t m_nAttackFlag = 0;
  MONSTER_MOVE_TYPE m_eMoveType = MONSTER_MOVE_TYPE::e_WALK;
  float m_fAddMoveSpeed = 0.0f;
  float m_fColRotateSpeed = 0.5f;
  GameObjectRef m_objHPBar;
  Ref<Slider> m_sldHPBar;
  float m_fHPViewCount = 0.0f;
  GameObjectRef m_objDamage;
  Ref<MonsterDamageView> m_mstDamage;
  bool m_bNoPieceDamage = false;
  float m_fNoPieceDamageCount = 0.0f;
  MONSTER_CLASS m_eClass = MONSTER_CLASS::e_NORMAL;
  bool m_bAlarmEvent = false;
  bool m_bDayOverEvent = false;
  bool m_bNightEvent = false;
  float m_fMaxHP = 0.0f;
  float m_fHP = 0.0f;
  bool m_bDead = false;
  float m_fDeadTime = 0.0f;
  int32_t m_nDeadMotion = 0;
  Animator* m_Animator = nullptr;
  std::string m_strAniName;
  float m_fAniPlayTime = 0.0f;
  bool m_bPoison = false;
  bool m_bPoisonEnd = false;
  float m_fPoisonTime = 0.0f;
  std::shared_ptr<const AudioClip> m_acMonsterEat;
  float m_fCheckTime = 0.0f;
  float m_fPlayerDistance = 0.0f;
  int32_t m_nDamageRate = 100;
  MONSTER_SOUND m_eMonsterSoundType = MONSTER_SOUND::e_MALE;

 private:
  void CreateHPBar();
  void FindPlayer();
  bool AnimatorOn() const;
  void SetSleeping(bool bSleep);
  bool InGame() const;
  bool ResultFreeze() const;
  bool PlayerAlive() const;
  // The shared part of every hit: health bar, knock-back, damage number, hit points.
  void ApplyHit(int nDamage, bool bHitVoice);
  // Tells the game of a hit that did damage.
  void ReportHit(ZombieHitBy eBy);
  // True when this hit killed the zombie (death motion, voice, the kill reported).
  bool CheckKill(ZombieHitBy eBy, bool bToPlayerHeight);
};

const reflect::TypeInfo& ReflectType(const ZombieManager*);

}  // namespace gw
