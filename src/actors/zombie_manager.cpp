/*
 * Prepares a zombie for play and holds the number rules behind it. Start picks the sound type,
 * creates the bar and damage display, finds the components and the player, then draws a move type
 * and speed; story mode and the event flags adjust hit points and speed after that. Class and
 * event flags must be set before Start, which reads them. Day, night and game mode come from the
 * shared DataManager.
 */
#include "actors/zombie_manager.h"

#include <algorithm>

#include "actors/actor_links.h"
#include "actors/game_reports.h"
#include "actors/monster_damage_view.h"
#include "data/constants.h"
#include "data/data_manager.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/random/random.h"
#include "platform/ui/widgets.h"

namespace gw {

ZombieManager::ZombieManager() = default;
ZombieManager::~ZombieManager() = default;

// ------------------------------------------------------------------ rules

float ZombieManager::SpeedDivisor(int nDay) { return static_cast<float>((95 - nDay) / 7); }

// Each band includes its upper day: day 5 gives 1, day 6 gives 1.2, and day 21 onwards gives 2.
float ZombieManager::DayFactor(int nDay) {
  if (nDay <= 5) return 1.0f;
  if (nDay <= 10) return 1.2f;
  if (nDay <= 15) return 1.5f;
  if (nDay <= 20) return 1.7f;
  return 2.0f;
}

// Tank and boomer ignore the move type. An unlisted class or move type ends at the zero range.
ZombieManager::SpeedRange ZombieManager::SpeedBounds(MONSTER_CLASS eClass, MONSTER_MOVE_TYPE eMove) {
  switch (eClass) {
    case MONSTER_CLASS::e_TANK:
      return {20.0f, 25.0f};
    case MONSTER_CLASS::e_BOOMER:
      return {10.0f, 15.0f};
    case MONSTER_CLASS::e_NORMAL:
      switch (eMove) {
        case MONSTER_MOVE_TYPE::e_ZOMBIE_RUN:
          return {25.0f, 35.0f};
        case MONSTER_MOVE_TYPE::e_RUN:
          return {15.0f, 25.0f};
        case MONSTER_MOVE_TYPE::e_WALK:
          return {0.0f, 15.0f};
      }
      break;
    default:
      break;
  }
  return {0.0f, 0.0f};
}

float ZombieManager::SightDistance(bool bAlarm, bool bDayOver, bool bNight) {
  if (bNight) return 31.0f;
  if (bDayOver) return 32.0f;
  if (bAlarm) return 30.0f;
  return 25.0f;
}

const char* ZombieManager::MoveAnimation(MONSTER_CLASS eClass, MONSTER_MOVE_TYPE eMove) {
  switch (eClass) {
    case MONSTER_CLASS::e_TANK:
      return "Run";
    case MONSTER_CLASS::e_BOOMER:
      return "Walk2";
    case MONSTER_CLASS::e_NORMAL:
      switch (eMove) {
        case MONSTER_MOVE_TYPE::e_WALK:
          return "Zombie_Walk";
        case MONSTER_MOVE_TYPE::e_RUN:
          return "Walk";
        case MONSTER_MOVE_TYPE::e_ZOMBIE_RUN:
          return "Zombie_Run";
      }
      break;
    default:
      break;
  }
  return "";
}

float ZombieManager::InfinityHP(float fPlayTime, float fBaseHP, MONSTER_CLASS eClass) {
  // The scale grows by 0.0033 per unit of play time and stops at 3: a time of 300 gives 1.99, and
  // from about 606 on the cap holds.
  const float fScale = std::min(1.0f + fPlayTime * 0.0033f, 3.0f);
  // The class enum's number is itself a factor, here and in StoryHP, so renumbering MONSTER_CLASS
  // would change hit points.
  return fScale * (fBaseHP * static_cast<float>(ToInt(eClass)));
}

float ZombieManager::StoryHP(float fDayHP, int nDay, MONSTER_CLASS eClass) {
  return fDayHP * static_cast<float>(ToInt(eClass)) * DayFactor(nDay);
}

// ------------------------------------------------------------------ set-up

void ZombieManager::SetInfinityZombieStat(float fPlayTime) {
  // The base is day 1's value whatever the current day; the growth comes from play time alone. The
  // class must be set first because it scales the result.
  const float fBase = DataOf(world()).GetMonsterData().GetHP(1);
  m_fMaxHP = m_fHP = InfinityHP(fPlayTime, fBase, m_eClass);
  LogInfo("m_fHP : {}", m_fHP);
}

void ZombieManager::LoadSound() {
  if (m_eClass == MONSTER_CLASS::e_TANK) {
    m_eMonsterSoundType = MONSTER_SOUND::e_TANK;
  } else if (m_eClass == MONSTER_CLASS::e_BOOMER) {
    m_eMonsterSoundType = MONSTER_SOUND::e_BOOMER;
  } else {
    m_eMonsterSoundType = gameObject().layer() == 26 ? MONSTER_SOUND::e_FEMALE : MONSTER_SOUND::e_MALE;
  }
  m_acMonsterEat = actor_links::LoadClip(world(), "Sound/zombie/zombie_eating");
}

void ZombieManager::CreateHPBar() {
  m_objHPBar = world().Instantiate("UI/InGame/Paneo_Slider_HP_Bar");
  if (m_objHPBar != nullptr) {
    Slider* slider = m_objHPBar->GetComponentInChildren<Slider>();
    if (slider != nullptr) {
      m_sldHPBar = slider->gameObject().ref(slider);
      // The bar starts hidden with alpha 0; UpdateHP counts m_fHPViewCount down and fades the bar
      // while it is enabled.
      slider->Enable(false);
      slider->SetAlpha(m_fHPViewCount);
    }
  }
  m_objDamage = world().Instantiate("UI/InGame/Paneo_Monster_Damage");
  if (m_objDamage != nullptr) {
    if (MonsterDamageView* view = m_objDamage->GetComponent<MonsterDamageView>()) {
      m_mstDamage = m_objDamage->ref(view);
    }
  }
}

void ZombieManager::InitMoveSpeed() {
  // Whole-number division makes this step down as days pass: day 4 gives 91 / 7 = 13 and day 11
  // gives 84 / 7 = 12, so later zombies are faster. On day 4 a normal e_RUN draw of 15 to 25
  // becomes about 1.15 to 1.92.
  const float fK = SpeedDivisor(DataOf(world()).m_nDay);
  const SpeedRange r = SpeedBounds(m_eClass, m_eMoveType);
  const bool bKnown = m_eClass == MONSTER_CLASS::e_TANK || m_eClass == MONSTER_CLASS::e_BOOMER ||
                      m_eClass == MONSTER_CLASS::e_NORMAL;
  m_fAddMoveSpeed = bKnown ? Random::Real(r.fMin, r.fMax) / fK : 0.0f;
}

void ZombieManager::InitStoryStat() {
  DataManager& dm = DataOf(world());
  // Scales the bonus that InitMoveSpeed has drawn, so this step has to run after it.
  if (dm.m_bNight) m_fAddMoveSpeed *= 1.2f;
  m_fMaxHP = m_fHP = StoryHP(dm.GetMonsterData().GetHP(dm.m_nDay), dm.m_nDay, m_eClass);
}

// Hit points are scaled from the present maximum, so that must already be set. The speed is drawn
// afresh, which drops any night factor from InitStoryStat; hence the night test is repeated here.
// SetDayOverZombie and SetNightZombie work the same way.
void ZombieManager::SetAlarmZombie() {
  const DataManager& dm = DataOf(world());
  m_eMoveType = MONSTER_MOVE_TYPE::e_ZOMBIE_RUN;
  m_fMaxHP = m_fMaxHP / 3.0f;
  m_fHP = m_fMaxHP;
  m_fAddMoveSpeed = Random::Real(30.0f, 35.0f) / SpeedDivisor(dm.m_nDay);
  if (dm.m_bNight) m_fAddMoveSpeed *= 1.2f;
}

void ZombieManager::SetDayOverZombie() {
  const DataManager& dm = DataOf(world());
  m_eMoveType = MONSTER_MOVE_TYPE::e_ZOMBIE_RUN;
  m_fMaxHP = m_fMaxHP * 1.2f;
  m_fHP = m_fMaxHP;
  m_fAddMoveSpeed = Random::Real(30.0f, 35.0f) / SpeedDivisor(dm.m_nDay);
  if (dm.m_bNight) m_fAddMoveSpeed *= 1.2f;
}

void ZombieManager::SetNightZombie() {
  const DataManager& dm = DataOf(world());
  m_eMoveType = MONSTER_MOVE_TYPE::e_ZOMBIE_RUN;
  m_fMaxHP = m_fMaxHP / 1.5f;
  m_fHP = m_fMaxHP;
  m_fAddMoveSpeed = Random::Real(30.0f, 35.0f) / SpeedDivisor(dm.m_nDay);
  if (dm.m_bNight) m_fAddMoveSpeed *= 1.1f;
}

void ZombieManager::Start() {
  RegisterActorReflectionRoots();
  DataManager& dm = DataOf(world());
  LoadSound();
  if (GameReports* game = GameReportsOf(world())) game->OnZombieSpawned();
  CreateHPBar();

  m_Collider = gameObject().GetComponent<CapsuleCollider>();
  m_Rigibody = gameObject().GetComponent<Rigidbody>();
  m_Animator = gameObject().GetComponentInChildren<Animator>();
  FindPlayer();

  m_fHowlSoundRandTime = static_cast<float>(Random::Int(0, 14) / 10);
  AnimationFade("Zombie_Idle");

  const int r = Random::Int(0, 9);
  // Of the ten possible draws, 0 to 4 walk, 5 to 7 run, and 8 and 9 take e_ZOMBIE_RUN.
  m_eMoveType = r <= 4 ? MONSTER_MOVE_TYPE::e_WALK : (r <= 7 ? MONSTER_MOVE_TYPE::e_RUN : MONSTER_MOVE_TYPE::e_ZOMBIE_RUN);
  InitMoveSpeed();
  m_fColRotateSpeed = Random::Real(0.4f, 0.5f);

  if (dm.m_nGameMode == GameMode::STORY) InitStoryStat();

  // The three tests are independent: with several flags up, the hit point changes compound while
  // the last one sets the speed. Alarm plus night event turns 450 into 150, then 100.
  if (m_bAlarmEvent) SetAlarmZombie();
  if (m_bDayOverEvent) SetDayOverZombie();
  if (m_bNightEvent) SetNightZombie();
}

void ZombieManager::OnDestroy() {
  // The bar and damage display are separate objects made by CreateHPBar, so they would outlive the
  // zombie without this.
  if (m_objHPBar != nullptr) world().Destroy(m_objHPBar);
  if (m_objDamage != nullptr) world().Destroy(m_objDamage);
}

// ------------------------------------------------------------------ helpers

void ZombieManager::AnimationFade(const std::string& strName) {
  // Stored even when nothing is started, so this is the last state asked for, not necessarily one
  // that is playing.
  m_strAniName = strName;
  if (m_Animator != nullptr && !strName.empty()) m_Animator->CrossFade(strName, 0.5f);
}

void ZombieManager::AnimationPlay(const std::string& strName) {
  m_strAniName = strName;
  if (m_Animator != nullptr && !strName.empty()) m_Animator->Play(strName);
}

void ZombieManager::FindPlayer() { m_objPlayer = world().FindWithTag("Player"); }

bool ZombieManager::AnimatorOn() const { return m_Animator != nullptr && m_Animator->enabled(); }

bool ZombieManager::InGame() const { return DataOf(world()).m_nGameState == GameState::PLAY; }

}  // namespace gw
