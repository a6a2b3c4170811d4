// The pilot's looks: the character, the crowd, its own weapons and items, the pickups;
// each read through the driver, as often as it is worth.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "bot/bot_pilot.h"

namespace gw::bot {

namespace {

using Json = nlohmann::json;

constexpr float kSightRange = 16.0f;  // the nearest zombie's sight line is tested this far

float Flat(const Vector3& a, const Vector3& b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

void Pilot::Trace(const char* what) {
  m_szLastAction = what;
  if (!m_bTrace) return;
  int alive = 0;
  float nearest = 99.0f;
  for (const SeenZombie& z : m_Zombies) {
    if (!z.bAlive) continue;
    ++alive;
    nearest = std::min(nearest, z.fDist);
  }
  std::fprintf(stderr, "bot %7.2f pos %7.2f %7.2f hp %.2f clip %d/%d spare %d rl %d zombies %d alive %d near %.1f %s\n",
               static_cast<double>(m_fClock), static_cast<double>(m_vecPlayer.x), static_cast<double>(m_vecPlayer.z),
               static_cast<double>(m_fHP), m_Loadout.nClip, m_Loadout.nClipSize, m_Loadout.nSpare,
               m_Loadout.bReloading ? 1 : 0, static_cast<int>(m_Zombies.size()), alive, static_cast<double>(nearest),
               what);
}

void Pilot::Sense() {
  ++m_nTick;
  m_bResult = m_Io.GetBool("GameControl.m_bResult");
  m_bDead = m_Io.GetBool("GameControl.m_bPlayerDead");
  m_Io.GetVector("GameControl.PlayerPosition", m_vecPlayer);
  // Looks cost frames of their own: the crowd and the health bar are read often only
  // while something is close.
  // A kill since the last look: the zombie being aimed at is the one that fell.
  const int kills = m_Io.GetInt("DataManager.m_nKillZombie", m_nKills);
  if (kills > m_nKills && m_bHaveTarget) {
    SeenZombie* hit = nullptr;
    for (SeenZombie& z : m_Zombies) {
      if (z.bAlive && (hit == nullptr || Flat(z.vecPos, m_vecTarget) < Flat(hit->vecPos, m_vecTarget))) hit = &z;
    }
    if (hit != nullptr && Flat(hit->vecPos, m_vecTarget) < 1.5f) hit->nStill = 100, hit->bAlive = false;
  }
  m_nKills = kills;
  const bool close = m_fNearest < 8.0f;
  // A look at the crowd is the dearest thing the bot does (every zombie's position comes
  // back as text), so it looks every third decision while they are close, less often
  // when they are not, and carries them on by their speed in between.
  if (m_nTick % (close ? 3 : 6) == 1) {
    SenseZombies();
  } else {
    // Between looks each zombie goes on as it went.
    const float dt = static_cast<float>(m_nDecideFrames) * m_Io.Dt();
    for (SeenZombie& z : m_Zombies) {
      z.vecPos += z.vecVel * dt;
      z.fDist = Flat(z.vecPos, m_vecPlayer);
    }
  }
  m_fNearest = 1e9f;
  SeenZombie* nearest = nullptr;
  for (SeenZombie& z : m_Zombies) {
    z.bInSight = false;
    if (z.bAlive && z.fDist < m_fNearest) m_fNearest = z.fDist, nearest = &z;
  }
  // Only the nearest matters for shooting: the auto-aim turns toward it.
  if (nearest != nullptr && nearest->fDist < kSightRange) nearest->bInSight = m_Grid.SightClear(m_vecPlayer, nearest->vecPos);
  // The bars are read off the screen, which walks every widget: not every decision.
  if (m_fClock - m_fLastHPLook > (m_fNearest < 4.0f ? 0.5f : 1.5f)) {
    m_fHP = m_Io.GetFloat("ui.sld_HPBar.value", m_fHP);
    m_fLastHPLook = m_fClock;
  }
  if (m_fClock - m_fLastEnduranceLook > 1.5f) {
    m_fEndurance = m_Io.GetFloat("ui.sld_EnduranceBar.value", m_fEndurance);
    m_fLastEnduranceLook = m_fClock;
  }
  const bool full = m_fClock - m_fLastLoadoutLook > 1.0f;
  SenseLoadout(full);
  if (full) m_fLastLoadoutLook = m_fClock;
  if (m_fClock - m_fLastPickupLook > 1.0f) {
    SensePickups();
    m_fLastPickupLook = m_fClock;
  }
}

void Pilot::SenseZombies() {
  std::vector<SeenObject> now = m_Io.Find("Enemy");
  const float since = m_fClock - m_fLastZombieLook;
  m_fLastZombieLook = m_fClock;
  // The same zombie a look ago is the nearest old one (old ones sorted along x, so
  // only a narrow band is searched); one that has not moved at all for a few looks
  // while it could see the player lies dead.
  std::sort(m_Zombies.begin(), m_Zombies.end(),
            [](const SeenZombie& a, const SeenZombie& b) { return a.vecPos.x < b.vecPos.x; });
  constexpr float kSame = 0.75f;
  std::vector<SeenZombie> next;
  next.reserve(now.size());
  for (const SeenObject& o : now) {
    SeenZombie z;
    z.vecPos = o.vecPosition;
    z.fDist = Flat(z.vecPos, m_vecPlayer);
    auto it = std::lower_bound(m_Zombies.begin(), m_Zombies.end(), z.vecPos.x - kSame,
                               [](const SeenZombie& a, float x) { return a.vecPos.x < x; });
    float best = kSame;
    const SeenZombie* before = nullptr;
    for (; it != m_Zombies.end() && it->vecPos.x <= z.vecPos.x + kSame; ++it) {
      const float d = Flat(it->vecPos, z.vecPos);
      if (d < best) best = d, before = &*it;
    }
    if (before != nullptr && (best < 0.002f || before->nStill >= 100)) z.nStill = before->nStill + 1;
    // How it moved since the last look (the guesses in between included), capped at a
    // zombie's running speed.
    if (before != nullptr && since > 0.0f) {
      z.vecVel = z.vecPos - before->vecPos + before->vecVel * since;
      z.vecVel.y = 0.0f;
      z.vecVel /= std::max(since, 1e-3f);
      const float speed = std::sqrt(z.vecVel.x * z.vecVel.x + z.vecVel.z * z.vecVel.z);
      if (speed > 8.0f) z.vecVel *= 8.0f / speed;
      if (z.nStill > 0) z.vecVel = Vector3(0.0f);
    }
    z.bAlive = z.nStill < 3 || (z.fDist < 2.5f && z.nStill < 100);
    next.push_back(z);
  }
  m_Zombies.swap(next);
}

void Pilot::SenseLoadout(bool bFull) {
  Loadout& l = m_Loadout;
  l.nSlot = m_Io.GetInt("GameControl.m_nWeaponSelectSlot", l.nSlot);
  const std::string w = "GameControl.m_stWeapon[" + std::to_string(l.nSlot) + "]";
  l.nClip = m_Io.GetInt(w + ".nCurrBullet", l.nClip);
  l.nSpare = m_Io.GetInt("GameControl.m_nLeftBullet[" + std::to_string(l.nSlot) + "]", l.nSpare);
  l.bReloading = m_Io.GetBool("GameControl.m_bReload", l.bReloading);
  if (!bFull) {
    if (l.nSlot >= 0 && l.nSlot < 3) l.nAmmo[l.nSlot] = l.nClip + l.nSpare;
    return;
  }
  l.nClipSize = m_Io.GetInt(w + ".nBullet", l.nClipSize);
  l.nWeaponType = m_Io.GetInt("GameControl.m_eWeaponType", l.nWeaponType);
  m_nShots = m_Io.GetInt("DataManager.m_nFireCount", m_nShots);
  const Json weapons = m_Io.Get("GameControl.m_stWeapon");
  const Json spare = m_Io.Get("GameControl.m_nLeftBullet");
  for (int i = 0; i < 3; ++i) {
    if (weapons.is_array() && static_cast<int>(weapons.size()) > i) {
      l.nWeaponIds[i] = weapons[i].value("nID", 0);
      l.nAmmo[i] = weapons[i].value("nCurrBullet", 0);
    }
    if (spare.is_array() && static_cast<int>(spare.size()) > i && spare[i].is_number()) l.nAmmo[i] += spare[i].get<int>();
  }
  const Json items = m_Io.Get("GameControl.m_nItemSlot");
  const Json usable = m_Io.Get("GameControl.m_bItemTypeConsume");
  for (int i = 0; i < 3; ++i) {
    l.nItems[i] = items.is_array() && static_cast<int>(items.size()) > i ? items[i].get<int>() : 0;
    l.bItemUsable[i] = usable.is_array() && static_cast<int>(usable.size()) > i && usable[i].get<bool>();
  }
}

void Pilot::SensePickups() {
  m_Pickups.clear();
  m_AmmoBoxes.clear();
  for (SeenObject& o : m_Io.Find("Item")) {
    if (o.strName == "Items_AmmoBox") {
      m_AmmoBoxes.push_back(o.vecPosition);
    } else {
      m_Pickups.push_back(std::move(o));
    }
  }
}

}  // namespace gw::bot
