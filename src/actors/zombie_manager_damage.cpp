// Bullet, grenade and punch hits: damage, knock-back, and the hit and the kill reported to the game.

#include "account/account.h"
#include "account/player.h"
#include "actors/game_reports.h"
#include "actors/monster_damage_view.h"
#include "actors/zombie_manager.h"
#include "audio/sound_manager.h"
#include "data/data_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/random/random.h"
#include "platform/ui/widgets.h"

namespace gw {

namespace {
// The selected character of the account, or none outside a game with an account.
const Player* SelectedPlayer(const DataManager& dm) {
  std::shared_ptr<Account> account = dm.GetAccountPtr();
  return account != nullptr ? &account->GetPlayer() : nullptr;
}
}  // namespace

// ------------------------------------------------------------------ rules

int ZombieManager::BulletDamage(int nRoll, int nAttack, int nHitPieced) {
  const long long pa = static_cast<long long>(nRoll) * nAttack;
  if (pa < 100) return 0;
  int d = static_cast<int>(pa / 100);
  // Each further zombie a bullet passes through shares the damage out: the second takes
  // 90 %, the third 60 %, ...
  if (nHitPieced >= 2) d = static_cast<int>(static_cast<float>(d / nHitPieced) * 1.8f);
  return d;
}

// ------------------------------------------------------------------ hits

void ZombieManager::ApplyHit(int nDamage, bool bHitVoice) {
  m_fHPViewCount = 2.5f;
  if (m_sldHPBar != nullptr) {
    m_sldHPBar->Enable(true);
    m_sldHPBar->SetAlpha(2.5f);
  }
  if (Random::Int(0, 9) == 0) transform().Translate(Vector3(0.0f, 0.0f, -1.0f));
  if (bHitVoice) {
    const int n = Random::Int(0, 9);
    if (n <= 7) {
      SoundManager::Of(world())->PlayZombieHitSound(m_eMonsterSoundType, n);
    }
  }
  if (m_mstDamage != nullptr) m_mstDamage->SetDamage(nDamage);
  m_fHP -= static_cast<float>(nDamage);
}

void ZombieManager::ReportHit(ZombieHitBy eBy) {
  if (GameReports* game = GameReportsOf(world())) game->OnZombieHit(eBy);
}

bool ZombieManager::CheckKill(ZombieHitBy eBy, bool bToPlayerHeight) {
  if (m_fHP > 0.0f) return false;
  if (bToPlayerHeight) {
    // A blast can leave the body hanging in the air or sunk into a slope.
    if (m_objPlayer == nullptr) FindPlayer();
    if (m_objPlayer != nullptr) {
      const Vector3 p = transform().position();
      transform().SetPosition(Vector3(p.x, m_objPlayer->transform().position().y, p.z));
    }
  }
  SetDead(Random::Int(0, 1));

  const int n = Random::Int(0, m_eClass == MONSTER_CLASS::e_NORMAL ? 11 : 7);
  if (n <= 8) {
    SoundManager::Of(world())->PlayZombieDeathSound(m_eMonsterSoundType, n);
  }

  // Outside a game (a title backdrop, a test world) nobody is credited.
  if (GameReports* game = GameReportsOf(world())) game->OnZombieKilled(ZombieKill{eBy, m_eClass});
  return true;
}

void ZombieManager::SetDamage(int nHitPieced) {
  if (m_bDead || m_bNoPieceDamage) return;
  m_bNoPieceDamage = true;
  m_fNoPieceDamageCount = 0.0f;
  const int p = Random::Int(m_nDamageRate, 100);
  const Player* player = SelectedPlayer(DataOf(world()));
  const int a = player != nullptr ? player->GetAttack() : 0;
  if (static_cast<long long>(p) * a < 100) return;
  ApplyHit(BulletDamage(p, a, nHitPieced), true);
  ReportHit(ZombieHitBy::Bullet);
  CheckKill(ZombieHitBy::Bullet, false);
}

void ZombieManager::SetBombDamage() {
  if (m_bDead) return;
  ApplyHit(Random::Int(90, 179), false);
  ReportHit(ZombieHitBy::Blast);
  CheckKill(ZombieHitBy::Blast, true);
}

void ZombieManager::SetPunchDamage(int nDamage) {
  if (m_bDead) return;
  ApplyHit(nDamage, false);
  ReportHit(ZombieHitBy::Punch);
  CheckKill(ZombieHitBy::Punch, false);
}

}  // namespace gw
