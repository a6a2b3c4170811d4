// Weapon display and the animation operations the game controller calls.

#include "actors/player_control.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"

namespace gw {

namespace {
// WalkAniPlay and PlayAction share this name so that a plain walk and the legs under an action use
// the same state.
constexpr const char* kWalk = "Walk 0";
}

// Types without a shoot state give an empty string rather than null. WeaponAniPlay turns the
// result into a std::string, which must not be built from null, and PlayAction takes the empty
// string as no action.
const char* PlayerControl::ShootState(WEAPON_TYPE eType) {
  switch (eType) {
    case WEAPON_TYPE::e_PISTOL: return "Handgun_Shoot";
    case WEAPON_TYPE::e_SHOTGUN: return "Shotgun_Shoot";
    case WEAPON_TYPE::e_AK47: return "AK47_Auto_FullAuto_Shoot";
    case WEAPON_TYPE::e_M4: return "M4_Auto_FullAuto_Shoot";
    case WEAPON_TYPE::e_UZI: return "UZI_FullAuto_Shoot";
    case WEAPON_TYPE::e_RIPLE: return "Rifle_Shoot_Reload";
    case WEAPON_TYPE::e_SNIPER: return "SniperRifle_Shoot_Reload";
    default: return "";
  }
}

// e_RIPLE and e_SNIPER share one reload state although their shoot states differ.
const char* PlayerControl::ReloadState(WEAPON_TYPE eType) {
  switch (eType) {
    case WEAPON_TYPE::e_PISTOL: return "Handgun_Reload";
    case WEAPON_TYPE::e_SHOTGUN: return "Shotgun_Reload";
    case WEAPON_TYPE::e_AK47: return "AK47_Auto_Reload";
    case WEAPON_TYPE::e_M4: return "M4_Auto_Reload";
    case WEAPON_TYPE::e_UZI: return "UZI_Reload";
    case WEAPON_TYPE::e_RIPLE:
    case WEAPON_TYPE::e_SNIPER: return "Rifle_Reload";
    default: return "";
  }
}

// Gives nullptr for a type outside the seven cases, so the result has to be tested before use, as
// SetWeapon does.
GameObjectRef PlayerControl::WeaponModel(WEAPON_TYPE eType) const {
  switch (eType) {
    case WEAPON_TYPE::e_PISTOL: return m_objWeaponPistol;
    case WEAPON_TYPE::e_SHOTGUN: return m_objWeaponShougun;
    case WEAPON_TYPE::e_AK47: return m_objWeaponAK47;
    case WEAPON_TYPE::e_M4: return m_objWeaponM4;
    case WEAPON_TYPE::e_UZI: return m_objWeaponUZI;
    case WEAPON_TYPE::e_RIPLE: return m_objWeaponRifle;
    case WEAPON_TYPE::e_SNIPER: return m_objWeaponSniper;
    default: return nullptr;
  }
}

// Hides the seven models before showing the new one, so the old weapon never stays visible beside
// it. For a type with no pose the call ends early: the models are hidden and m_bEnableWeapon is
// updated, but m_eSelectWeapon keeps its former value. With bEnable false the weapon is still
// posed and selected, just not shown.
void PlayerControl::SetWeapon(WEAPON_TYPE eWeapon, bool bEnable) {
  m_bEnableWeapon = bEnable;
  for (const GameObjectRef* w : {&m_objWeaponPistol, &m_objWeaponShougun, &m_objWeaponM4, &m_objWeaponAK47,
                                 &m_objWeaponUZI, &m_objWeaponRifle, &m_objWeaponSniper}) {
    if (*w != nullptr) (*w)->SetActive(false);
  }
  Vector3 pos(0.0f);
  Vector3 rot(0.0f);
  if (!m_wtTransform.Get(eWeapon, &pos, &rot)) return;
  if (m_objWeaponRootJnt != nullptr) {
    m_objWeaponRootJnt->transform().SetLocalPosition(pos);
    m_objWeaponRootJnt->transform().SetLocalEulerAngles(rot);
  }
  GameObjectRef model = WeaponModel(eWeapon);
  if (bEnable && model != nullptr) model->SetActive(true);
  // WeaponAniPlay and WeaponAniReloadPlay pick their states from this value, so it must change
  // together with the model.
  m_eSelectWeapon = eWeapon;
}

void PlayerControl::AnimationPlay(const std::string& strName) {
  if (m_Animator != nullptr) m_Animator->Play(strName, Animator::kBaseLayer);
}

void PlayerControl::AnimationPlayFade(const std::string& strName) {
  if (m_Animator != nullptr) m_Animator->CrossFade(strName, 0.5f, Animator::kBaseLayer);
}

void PlayerControl::AnimationPlay2L(const std::string& strName) {
  if (m_Animator == nullptr) return;
  m_Animator->Play(strName, Animator::kBaseLayer);
  m_Animator->Play(strName, Animator::kUpperBodyLayer);
}

void PlayerControl::AnimationPlayFade2L(const std::string& strName) {
  if (m_Animator == nullptr) return;
  m_Animator->CrossFade(strName, 0.5f, Animator::kBaseLayer);
  m_Animator->CrossFade(strName, 0.5f, Animator::kUpperBodyLayer);
}

void PlayerControl::IdleAniPlay() { AnimationPlay2L("Idle"); }

void PlayerControl::WalkAniPlay() { AnimationPlay2L(kWalk); }

namespace {
// Base layer walks while moving, otherwise plays the action; the upper body always
// plays the action. An empty action starts nothing (the walk still starts).
void PlayAction(Animator* animator, bool bMove, const std::string& action) {
  if (animator == nullptr) return;
  // With a pistol selected, a moving shot plays Walk 0 on the base layer and Handgun_Shoot on the
  // upper body; standing still plays Handgun_Shoot on both. Standing still with an empty action
  // leaves both layers as they were.
  if (bMove) {
    animator->Play(kWalk, Animator::kBaseLayer);
  } else if (!action.empty()) {
    animator->Play(action, Animator::kBaseLayer);
  }
  if (!action.empty()) animator->Play(action, Animator::kUpperBodyLayer);
}
}  // namespace

void PlayerControl::WeaponAniPlay(bool bMove) { PlayAction(m_Animator, bMove, ShootState(m_eSelectWeapon)); }

void PlayerControl::WeaponAniReloadPlay(bool bMove) { PlayAction(m_Animator, bMove, ReloadState(m_eSelectWeapon)); }

void PlayerControl::PunchAniPlay(bool bMove) { PlayAction(m_Animator, bMove, "Punch"); }

void PlayerControl::GrenadeAniPlay(bool bMove) { PlayAction(m_Animator, bMove, "GrenadeThrow"); }

void PlayerControl::AnimationStop() {
  if (m_Animator == nullptr) return;
  // The upper body layer is not stopped by this call, so an action started there by PlayAction is
  // left alone.
  m_Animator->Stop(Animator::kBaseLayer);
}

}  // namespace gw
