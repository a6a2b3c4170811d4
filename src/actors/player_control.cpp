/*
 * Sets up the player's figure, then turns it toward zombies and takes their damage. Start loads
 * voices, finds the child objects, computes stats and last sets the weapon, which comes from the
 * controller if there is one. Each Update aims through GetZombie and then resets the model's local
 * position. Contacts arrive separately: an enemy leads to SetDamage, an exit sets m_bOnClearTag.
 * The automatic aim and the fire button share the list m_lstTargetZombies.
 */
#include "actors/player_control.h"

#include <algorithm>
#include <string>

#include "account/account.h"
#include "actors/actor_links.h"
#include "actors/zombie_manager.h"
#include "data/constants.h"
#include "data/data_manager.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/math/euler.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/random/random.h"

namespace gw {

PlayerControl::PlayerControl() = default;
PlayerControl::~PlayerControl() = default;

// ------------------------------------------------------------------ rules

PlayerControl::Stats PlayerControl::StatsForLevel(float fBaseHP, float fBaseEndurance, float fBaseSpeed, int nLevel) {
  const float L = static_cast<float>(nLevel);
  Stats s;
  s.fHP = fBaseHP + ((L * 0.01f + 0.15f) * fBaseHP) * (L - 1.0f);
  s.fEndurance = fBaseEndurance + fBaseEndurance * 0.1f * (L - 1.0f);
  s.fSpeed = (fBaseSpeed + fBaseSpeed * 0.015f * (L - 1.0f)) * 0.01f;
  return s;
}

// The class factor applies before the phase factor: with a day attack of 20, a tank has 60 and
// deals 15, 60 or 30 in phases 0, 1 and 2. Another phase deals nothing.
float PlayerControl::LungeDamage(float fDayAttack, MONSTER_CLASS eClass, int nAttackFlag) {
  float a = fDayAttack;
  if (eClass == MONSTER_CLASS::e_BOOMER) a *= 2.0f;
  if (eClass == MONSTER_CLASS::e_TANK) a *= 3.0f;
  switch (nAttackFlag) {
    case 0: return a * 0.25f;
    case 1: return a;
    case 2: return a * 0.5f;
    default: return 0.0f;
  }
}

const char* PlayerControl::VoiceFolder(int nLayer) {
  switch (nLayer) {
    case 21: return "man";
    case 22: return "girl";
    case 23: return "boy1";
    case 24: return "boy2";
    default: return "";
  }
}

// ------------------------------------------------------------------ set-up

void PlayerControl::LoadSound() {
  const std::string folder = VoiceFolder(gameObject().layer());
  if (folder.empty()) return;  // a figure on another layer stays silent
  // The folder name is also the file prefix, as in "Sound/player/man/man_hit_00".
  const std::string base = "Sound/player/" + folder + "/" + folder;
  for (int i = 0; i < 4; ++i) {
    m_acPlayerHit[static_cast<std::size_t>(i)] = actor_links::LoadClip(world(), base + "_hit_0" + std::to_string(i));
    m_acPlayerDeath[static_cast<std::size_t>(i)] = actor_links::LoadClip(world(), base + "_death_0" + std::to_string(i));
  }
}

// GetChildObject sees only active objects, so these lookups must run while the weapon models are
// still active; one that is inactive now leaves its ref empty.
void PlayerControl::InitChildObjects() {
  m_objCharacter = GetChildObject("SimpleMilitary_Characters");
  m_objWeaponRootJnt = GetChildObject("Weapons_Root_jnt");
  m_objWeaponPistol = GetChildObject("Weapon_Pistol");
  m_objWeaponShougun = GetChildObject("Weapon_Shotgun");
  m_objWeaponM4 = GetChildObject("Weapon_AssultRifle02");
  m_objWeaponAK47 = GetChildObject("Weapon_AssultRifle01");
  m_objWeaponUZI = GetChildObject("Weapon_SubMachineGun");
  m_objWeaponRifle = GetChildObject("Weapon_Rifle");
  m_objWeaponSniper = GetChildObject("Weapon_SniperRifle");
  m_Collider = gameObject().GetComponent<CapsuleCollider>();
  m_Rigibody = gameObject().GetComponent<Rigidbody>();
  m_Animator = m_objCharacter != nullptr ? m_objCharacter->GetComponentInChildren<Animator>() : nullptr;
  // Falls back to an animator anywhere below this object when the named model is absent or has
  // none.
  if (m_Animator == nullptr) m_Animator = gameObject().GetComponentInChildren<Animator>();
  if (m_Animator != nullptr) m_Animator->Play("Idle");
}

void PlayerControl::InitStats() {
  DataManager& dm = DataOf(world());
  Account& account = dm.GetAccount();
  m_nSelectSlot = account.SelectedSlot();
  m_nID = account.SelectedCharacterId();
  m_nLevel = account.GetPlayer().GetLevel();
  const PlayerData& table = dm.GetPlayerData();
  const Stats s = StatsForLevel(static_cast<float>(table.GetHP(m_nID)), table.GetEndurance(m_nID), table.GetSpeed(m_nID),
                                m_nLevel);
  // Current values start at their maximum, so calling this again also refills HP and endurance.
  m_fMaxHP = m_fHP = s.fHP;
  m_fMaxEndurance = m_fEndurance = s.fEndurance;
  m_fSpeed = s.fSpeed;
}

void PlayerControl::Start() {
  RegisterActorReflectionRoots();
  LoadSound();
  InitChildObjects();
  InitStats();
  WEAPON_TYPE eType = WEAPON_TYPE::e_NONE;
  // Without a game controller (title and lobby backdrops) the figure carries no gun;
  // a model with all seven weapons showing at once would be a mess.
  if (actor_links::ControllerWeaponType(world(), &eType)) {
    SetWeapon(eType, false);
  } else {
    SetWeapon(WEAPON_TYPE::e_NONE, false);
  }
}

void PlayerControl::Update() {
  UpdateAutoLockEnemy();
  UpdateFixedLocalPosition();
}

void PlayerControl::UpdateFixedLocalPosition() {
  // Keeps the model on the object that holds the collider and the body, even if something has
  // shifted it locally.
  if (m_objCharacter != nullptr) m_objCharacter->transform().SetLocalPosition(Vector3(0.0f));
}

// ------------------------------------------------------------------ stats

float PlayerControl::GetHP() const { return m_fMaxHP > 0.0f ? m_fHP / m_fMaxHP : 0.0f; }

// Only the upper end is capped; a negative amount lowers HP without a floor and does not trigger
// death, which SetDamage decides.
void PlayerControl::AddHP(float f) { m_fHP = std::min(m_fHP + f, m_fMaxHP); }

float PlayerControl::GetEndurance() const { return m_fMaxEndurance > 0.0f ? m_fEndurance / m_fMaxEndurance : 0.0f; }

void PlayerControl::AddEndurance(float f) { m_fEndurance = std::min(m_fEndurance + f, m_fMaxEndurance); }

void PlayerControl::RemoveEndurance(float f) {
  m_fEndurance -= f;
  if (m_fEndurance <= 0.0f) m_fEndurance = 0.0f;
}

// ------------------------------------------------------------------ damage and contacts

void PlayerControl::PlayVoice(const std::shared_ptr<const AudioClip>& clip) { actor_links::PlayClip(world(), clip, false); }

// Contact costs HP only while the zombie is attacking. The death check stands outside that branch,
// so a player whose HP is already zero or less dies on the next call, even with a null zombie.
// m_bDead then blocks further calls, so the death motion and voice start once.
void PlayerControl::SetDamage(ZombieManager* pZombie) {
  DataManager& dm = DataOf(world());
  if (m_bDead || dm.m_nGameState == GameState::TITLE || dm.m_nGameState == GameState::LOBBY) return;
  if (pZombie != nullptr && pZombie->IsAttack()) {
    world().Instantiate("Effect/CFXM3_Hit_Misc_Blood_Gravity", transform().position() + Vector3(0.0f, 1.8f, 0.0f),
                        Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    const float fDayAttack = dm.GetMonsterData().GetAttack(dm.m_nDay);
    m_fHP -= LungeDamage(fDayAttack, pZombie->GetClass(), pZombie->GetAttackFlag());
    if (m_fHP > 0.0f) {
      const int f = Random::Int(0, 11);
      // Only rolls 0 to 3 match a clip; a higher roll leaves the hit silent.
      if (f <= 3) PlayVoice(m_acPlayerHit[static_cast<std::size_t>(f)]);
    }
  }
  if (m_fHP <= 0.0f) {
    m_bDead = true;
    // A kinematic body is no longer moved by forces or collisions, so the corpse is not pushed
    // about.
    if (m_Rigibody != nullptr) m_Rigibody->SetIsKinematic(true);
    const int nMotion = Random::Int(0, 1);
    if (m_Animator != nullptr) m_Animator->CrossFade(nMotion == 0 ? "Death_01" : "Death_02", 0.5f);
    PlayVoice(m_acPlayerDeath[static_cast<std::size_t>(Random::Int(0, 3))]);
  }
}

void PlayerControl::OnCollisionEnter(GameObject& other) {
  if (other.CompareTag("Enemy")) {
    // The result may be null when the tagged object has no ZombieManager itself; SetDamage accepts
    // that.
    SetDamage(other.GetComponent<ZombieManager>());
  } else if (other.CompareTag("Exit")) {
    m_bOnClearTag = true;
  }
}

void PlayerControl::OnTriggerEnter(GameObject& other) {
  // Exits are trigger volumes in the maps; a solid exit counts the same.
  if (other.CompareTag("Exit")) m_bOnClearTag = true;
}

// ------------------------------------------------------------------ auto-aim

bool PlayerControl::StickTouched() const {
  const TouchPhase phase = Input::GetStickPhase("Joystick0");
  // Stationary counts as touched, so a stick held still keeps auto-aim off.
  return phase == TouchPhase::Began || phase == TouchPhase::Moved || phase == TouchPhase::Stationary;
}

// Distances are measured once per zombie and kept as sort keys, and refs that have become null are
// dropped on the way. The list ends up nearest first, which FirstLiving and GetZombieFireButton
// rely on.
void PlayerControl::SortZombieByDistance() {
  const Vector3 mine = transform().position();
  std::vector<std::pair<float, GameObjectRef>> keyed;
  keyed.reserve(m_lstTargetZombies.size());
  for (const GameObjectRef& z : m_lstTargetZombies) {
    if (z != nullptr) keyed.emplace_back(Distance(mine, z->transform().position()), z);
  }
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  m_lstTargetZombies.clear();
  for (auto& k : keyed) m_lstTargetZombies.push_back(std::move(k.second));
}

namespace {
std::vector<GameObjectRef> LivingZombies(World& world) {
  std::vector<GameObjectRef> out;
  for (GameObjectRef& z : world.FindGameObjectsWithTag("Enemy")) {
    const ZombieManager* zm = z->GetComponent<ZombieManager>();
    if (zm != nullptr && !zm->IsDead()) out.push_back(z);
  }
  return out;
}

GameObjectRef FirstLiving(const std::vector<GameObjectRef>& list) {
  for (const GameObjectRef& z : list) {
    if (z == nullptr) continue;
    const ZombieManager* zm = z->GetComponent<ZombieManager>();
    if (zm != nullptr && !zm->IsDead()) return z;
  }
  return nullptr;
}
}  // namespace

// The list is rebuilt only after more than 0.5 seconds of accumulated calls, so the order can be
// slightly stale between rebuilds. The timer stands still while no weapon is in use or while
// UpdateAutoLockEnemy skips the call because of the stick.
GameObjectRef PlayerControl::GetZombie() {
  if (!m_bUsedWeapon) return nullptr;
  m_fZombieFindTime += world().time().deltaTime();
  if (m_fZombieFindTime > 0.5f) {
    m_lstTargetZombies = LivingZombies(world());
    SortZombieByDistance();
    m_fZombieFindTime = 0.0f;
  }
  // Between rebuilds an entry may have died or gone; those are passed over.
  return FirstLiving(m_lstTargetZombies);
}

// Rebuilds at once instead of waiting for the timer, so a shot aims at the zombie that is nearest
// now. The front entry needs no further check because LivingZombies has just filtered out the
// dead.
GameObjectRef PlayerControl::GetZombieFireButton() {
  m_lstTargetZombies = LivingZombies(world());
  SortZombieByDistance();
  return m_lstTargetZombies.empty() ? GameObjectRef() : m_lstTargetZombies.front();
}

void PlayerControl::FaceTarget(const GameObjectRef& target) {
  if (target == nullptr) return;
  const Vector3 pos = transform().position();
  const Vector3 t = target->transform().position();
  // Taking the player's own height keeps the figure upright: from (0, 1, 0) a target at (3, 0, 4)
  // is faced as (3, 1, 4). A target straight above or below leaves no direction to look in, hence
  // the distance test.
  const Vector3 flat(t.x, pos.y, t.z);
  if (Distance(flat, pos) > 1e-4f) transform().LookAt(flat);
}

void PlayerControl::UpdateAutoLockEnemy() {
  // The stick has priority: while it is touched the figure is not turned toward a zombie.
  if (!m_bUsedWeapon || StickTouched()) return;
  FaceTarget(GetZombie());
}

void PlayerControl::AutoLockFireButton() {
  // The list is refreshed even while the stick is touched; only the turn is skipped.
  GameObjectRef target = GetZombieFireButton();
  if (!StickTouched()) FaceTarget(target);
}

// ------------------------------------------------------------------ children

namespace {
// Searches depth first, testing a node before its children, so the first match in child order
// wins. An inactive node ends its whole branch.
GameObject* FindActive(GameObject& node, std::string_view name) {
  if (!node.activeInHierarchy()) return nullptr;
  if (node.name() == name) return &node;
  for (Transform* c : node.transform().children()) {
    if (GameObject* hit = FindActive(c->gameObject(), name)) return hit;
  }
  return nullptr;
}
}  // namespace

GameObjectRef PlayerControl::GetChildObject(std::string_view strName) const {
  GameObject* hit = FindActive(gameObject(), strName);
  return hit != nullptr ? hit->ref() : GameObjectRef();
}

}  // namespace gw
