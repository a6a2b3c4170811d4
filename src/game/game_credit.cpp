// What the zombies of a game earn it: each one that comes counts towards the kill rate,
// each damaging hit steps the combo (bullet hits also the hit rate), and each kill pays
// score, experience and gold by day, night, class and the character's level.

#include <memory>

#include "account/account.h"
#include "account/player.h"
#include "data/data_manager.h"
#include "game/game_results.h"
#include "platform/random/random.h"

namespace gw {

GameResults::KillCredit GameResults::KillCreditFor(int nDay, MONSTER_CLASS eClass, int nLevel, bool bNight) {
  const int c = ToInt(eClass);
  const int l = nLevel / 3;
  const int base = c * (nDay + 2 * ((nDay / 3) * 15 + 15));
  const int exp = 2 * (nDay + 2) * (c + 1) - l;
  KillCredit k;
  if (bNight) {
    k.nScore = 2 * base;
    k.nExp = 2 * exp;
    k.nGoldMin = 10;
    k.nGoldMax = nDay / 2 + 39;
  } else {
    k.nScore = base;
    k.nExp = exp;
    k.nGoldMin = 5;
    k.nGoldMax = nDay / 2 + 19;
  }
  return k;
}

void GameResults::CountZombieSpawned() { DataOf(world()).m_nZombieCount += 1; }

void GameResults::CountShotFired() { DataOf(world()).m_nFireCount += 1; }

void GameResults::CreditMoney(int nGold, int nFreeCash) {
  DataManager& dm = DataOf(world());
  dm.m_nGold += nGold;
  dm.m_nFreeCash += nFreeCash;
}

void GameResults::CreditHit(ZombieHitBy eBy) {
  DataManager& dm = DataOf(world());
  if (eBy == ZombieHitBy::Bullet) dm.m_nHitZombie += 1;
  // The first hit only opens the combo window; each further hit inside it adds one.
  if (dm.m_bComboFlag) {
    dm.m_nCombo += 1;
    if (dm.m_nCombo >= dm.m_nMaxCombo) dm.m_nMaxCombo = dm.m_nCombo;
  }
  dm.m_fComboFalgCount = 0.0f;
  dm.m_bComboFlag = true;
}

void GameResults::CreditKill(const ZombieKill& kill) {
  DataManager& dm = DataOf(world());
  const std::shared_ptr<Account> account = dm.GetAccountPtr();
  const int nLevel = account != nullptr ? account->GetPlayer().GetLevel() : 0;
  const KillCredit k = KillCreditFor(dm.m_nDay, kill.eClass, nLevel, dm.m_bNight);
  dm.m_nScore += k.nScore;
  dm.m_nExp += k.nExp;
  dm.m_nGold += Random::Int(k.nGoldMin, k.nGoldMax);
  dm.m_nKillZombie += 1;
}

}  // namespace gw
