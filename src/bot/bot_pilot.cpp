#include "bot/bot_pilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/driver/driver_session.h"

namespace gw::bot {

namespace {

using Json = nlohmann::json;

constexpr float kFireRange = 16.0f;   // zombies further off are left alone
constexpr float kPunchRange = 1.9f;   // closer than the muzzle: shots would start past them
constexpr float kCrowdRange = 3.5f;   // this many close by: get out
constexpr int kCrowdCount = 3;
constexpr float kGrenadeRange = 8.0f;
constexpr int kGrenadeCount = 4;
constexpr float kHealBelow = 0.45f;
constexpr float kWaypointReach = 0.9f;
constexpr float kPickupRange = 9.0f;

float Flat(const Vector3& a, const Vector3& b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

// The movement stick for a direction on the ground: stick up walks toward −x, right
// toward +z (the camera looks down the x axis from +x).
void StickFor(float dx, float dz, float& sx, float& sy) {
  const float len = std::sqrt(dx * dx + dz * dz);
  if (len < 1e-5f) {
    sx = sy = 0.0f;
    return;
  }
  sx = dz / len;
  sy = -dx / len;
}

bool IsHealing(int id) { return id >= 1301 && id <= 1304; }
bool IsGrenade(int id) { return id == 1501; }

}  // namespace

Pilot::Pilot(BotIo& io, const GameRequest& request, int nDecideFrames)
    : m_Io(io), m_Request(request), m_nDecideFrames(std::max(1, nDecideFrames)),
      m_Rng(static_cast<std::mt19937::result_type>(request.nDay * 7919 + (request.bNight ? 1 : 0))),
      m_bTrace(std::getenv("GW_BOT_TRACE") != nullptr) {}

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

void Pilot::LookAtMap() {
  // The static layout is the map as drawn: read once, it never changes in a game.
  m_Grid.Build(NavGrid::StaticFootprints(m_Io.session().world()));
  SeenObject exit;
  m_bHaveExit = m_Io.FindFirst("Exit", exit);
  if (m_bHaveExit) m_vecExit = exit.vecPosition;
  m_bEasy = m_Io.GetInt("Account.m_nController", 0) <= 0;
}

void Pilot::Begin() {
  LookAtMap();
  SenseLoadout(true);
  m_vecProgressPos = m_vecPlayer;
  m_fStart = m_Io.Time();
  m_fClock = 0.0f;
}

bool Pilot::Tick(float fMaxSeconds, End& end) {
  Sense();
  if (!m_Io.Has("GameControl.m_bResult")) {
    end = End::Lost;
    return false;
  }
  if (m_bResult) {
    end = End::Result;
    return false;
  }
  if (m_fClock >= fMaxSeconds) {
    end = End::Timeout;
    return false;
  }
  Decide();
  m_Io.Step(m_nDecideFrames);
  m_fClock = static_cast<float>(m_Io.Time() - m_fStart);
  return true;
}

void Pilot::HandsOff() {
  if (m_bFiring) HoldFire(false);
  if (m_bPunching) m_Io.Release("ib_Punch"), m_bPunching = false;
  m_Io.StickOff("Joystick0");
  m_bWalking = false;
}

Pilot::End Pilot::Play(float fMaxSeconds, float& fGameTime) {
  Begin();
  End end = End::Timeout;
  while (Tick(fMaxSeconds, end)) {
  }
  fGameTime = m_fClock;
  HandsOff();
  return end;
}

void Pilot::Sense() {
  ++m_nTick;
  m_bResult = m_Io.GetBool("GameControl.m_bResult");
  m_bDead = m_Io.GetBool("GameControl.m_bPlayerDead");
  m_Io.GetVector("GameControl.PlayerPosition", m_vecPlayer);
  // Looks cost frames of their own: the crowd and the health bar are read often only
  // while something is close.
  const bool close = m_fNearest < 8.0f;
  if (m_nTick % (close ? 2 : 4) == 1) {
    SenseZombies();
  } else {
    for (SeenZombie& z : m_Zombies) z.fDist = Flat(z.vecPos, m_vecPlayer);
  }
  m_fNearest = 1e9f;
  SeenZombie* nearest = nullptr;
  for (SeenZombie& z : m_Zombies) {
    z.bInSight = false;
    if (z.bAlive && z.fDist < m_fNearest) m_fNearest = z.fDist, nearest = &z;
  }
  // Only the nearest matters for shooting: the auto-aim turns toward it.
  if (nearest != nullptr && nearest->fDist < kFireRange) nearest->bInSight = m_Grid.SightClear(m_vecPlayer, nearest->vecPos);
  if (m_fClock - m_fLastHPLook > (m_fNearest < 3.0f ? 0.25f : 1.0f)) {
    m_fHP = m_Io.GetFloat("ui.sld_HPBar.value", m_fHP);
    m_fLastHPLook = m_fClock;
  }
  const bool full = m_fClock - m_fLastLoadoutLook > 1.0f;
  SenseLoadout(full);
  if (full) m_fLastLoadoutLook = m_fClock;
  if (m_fClock - m_fLastPickupLook > 0.75f) {
    SensePickups();
    m_fLastPickupLook = m_fClock;
  }
}

void Pilot::SenseZombies() {
  std::vector<SeenObject> now = m_Io.Find("Enemy");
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
    if (before != nullptr && best < 0.002f) z.nStill = before->nStill + 1;
    z.bAlive = z.nStill < 3 || z.fDist < 2.5f;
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

void Pilot::HoldFire(bool bHold) {
  if (bHold == m_bFiring) return;
  if (bHold) {
    m_bFiring = m_Io.Press("ib_Fire");
  } else {
    m_Io.Release("ib_Fire");
    m_bFiring = false;
  }
}

void Pilot::Punch() {
  if (m_bPunching) {
    // One press gives one punch; letting go ends it, so hold it a little first.
    if (m_fClock - m_fPunchSince < 0.12f) return;
    m_Io.Release("ib_Punch");
    m_bPunching = false;
    return;
  }
  m_bPunching = m_Io.Press("ib_Punch");
  m_fPunchSince = m_fClock;
}

void Pilot::StandStill() {
  if (m_bWalking) m_Io.StickOff("Joystick0");
  m_bWalking = false;
}

void Pilot::Walk(const Vector3& target) {
  float sx, sy;
  StickFor(target.x - m_vecPlayer.x, target.z - m_vecPlayer.z, sx, sy);
  if (sx == 0.0f && sy == 0.0f) {
    StandStill();
    return;
  }
  m_Io.Stick("Joystick0", sx, sy);
  m_bWalking = true;
}

bool Pilot::UseItem(int nKind) {
  for (int i = 0; i < 3; ++i) {
    const int id = m_Loadout.nItems[i];
    if (!m_Loadout.bItemUsable[i]) continue;
    if ((nKind == 4 && IsHealing(id)) || (nKind == 7 && IsGrenade(id))) {
      const std::string button = "ib_ItemSlot0" + std::to_string(i + 1) + "Button";
      if (m_Io.Press(button)) {
        m_Loadout.bItemUsable[i] = false;
        return true;
      }
    }
  }
  return false;
}

Vector3 Pilot::RoamPoint() {
  // Somewhere open within a short walk: moving keeps zombies from rising beside a
  // player who stands still, open ground keeps the sight lines long.
  std::uniform_real_distribution<float> angle(0.0f, 6.2831853f), radius(8.0f, 20.0f);
  Vector3 best = m_vecPlayer;
  float bestScore = -1.0f;
  for (int i = 0; i < 24; ++i) {
    const float a = angle(m_Rng), r = radius(m_Rng);
    const Vector3 p(m_vecPlayer.x + std::cos(a) * r, 0.0f, m_vecPlayer.z + std::sin(a) * r);
    if (!m_Grid.Walkable(p)) continue;
    float score = m_Grid.Clearance(p);
    for (const SeenZombie& z : m_Zombies) {
      if (z.bAlive && Flat(z.vecPos, p) < 8.0f) score -= 2.0f;
    }
    if (score > bestScore) bestScore = score, best = p;
  }
  return best;
}

Vector3 Pilot::ChooseGoal() {
  const bool day = m_Request.eMode == PlayMode::Story && !m_Request.bNight;
  // Low on bullets: the nearest ammunition box first.
  int total = 0;
  for (int i = 0; i < 3; ++i) total += m_Loadout.nWeaponIds[i] > 0 ? m_Loadout.nAmmo[i] : 0;
  if (total <= std::max(6, m_Loadout.nClipSize) && !m_AmmoBoxes.empty()) {
    const Vector3* near = nullptr;
    float best = 1e9f;
    for (const Vector3& b : m_AmmoBoxes) {
      const float d = Flat(b, m_vecPlayer);
      if (d < best) best = d, near = &b;
    }
    if (near != nullptr && (!day || best < 40.0f)) return *near;
  }
  if (day && m_bHaveExit) return m_vecExit;
  if (m_bHaveGoal && Flat(m_vecGoal, m_vecPlayer) > 1.5f) return m_vecGoal;
  return RoamPoint();
}

void Pilot::FollowGoal() {
  // A pickup lying close by and in clear reach is worth a short detour.
  if (m_fClock >= m_fDetourUntil) {
    for (const SeenObject& p : m_Pickups) {
      const float d = Flat(p.vecPosition, m_vecPlayer);
      if (d < kPickupRange && m_Grid.WalkClear(m_vecPlayer, p.vecPosition)) {
        m_vecDetour = p.vecPosition;
        m_fDetourUntil = m_fClock + d / 2.0f + 0.5f;
        break;
      }
    }
  }
  if (m_fClock < m_fDetourUntil) {
    if (Flat(m_vecDetour, m_vecPlayer) > 0.3f) {
      Walk(m_vecDetour);
      return;
    }
    m_fDetourUntil = -1.0f;
  }

  const Vector3 goal = ChooseGoal();
  const bool newGoal = !m_bHaveGoal || Flat(goal, m_vecGoal) > 1.0f;
  m_vecGoal = goal;
  m_bHaveGoal = true;

  // Stuck (a car, a zombie, a corner the grid did not know): plan again and side-step.
  if (Flat(m_vecPlayer, m_vecProgressPos) > 1.0f) {
    m_vecProgressPos = m_vecPlayer;
    m_fProgressTime = m_fClock;
  }
  const bool stuck = m_bWalking && m_fClock - m_fProgressTime > 1.5f;
  if (stuck) {
    m_vecProgressPos = m_vecPlayer;
    m_fProgressTime = m_fClock;
    std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
    const float a = angle(m_Rng);
    m_vecDetour = Vector3(m_vecPlayer.x + std::cos(a) * 2.5f, 0.0f, m_vecPlayer.z + std::sin(a) * 2.5f);
    m_fDetourUntil = m_fClock + 0.6f;
    m_Path.clear();
  }
  if (newGoal || m_Path.empty() || m_fClock - m_fPathTime > 3.0f) {
    m_Path = m_Grid.Path(m_vecPlayer, m_vecGoal);
    m_fPathTime = m_fClock;
    if (m_Path.empty()) m_Path.push_back(m_vecGoal);
  }
  while (m_Path.size() > 1 && Flat(m_Path.front(), m_vecPlayer) < kWaypointReach) m_Path.erase(m_Path.begin());
  if (!m_Path.empty() && Flat(m_Path.front(), m_vecPlayer) < 0.3f) {
    // Arrived: a roaming goal is used up.
    m_bHaveGoal = false;
    m_Path.clear();
    StandStill();
    return;
  }
  if (!m_Path.empty()) Walk(m_Path.front());
}

bool Pilot::Flee() {
  // Away from the crowd's centre, to the most open reachable point a few steps off.
  Vector3 centre(0.0f);
  int n = 0;
  for (const SeenZombie& z : m_Zombies) {
    if (z.bAlive && z.fDist < 6.0f) centre += z.vecPos, ++n;
  }
  if (n == 0) return false;
  centre /= static_cast<float>(n);
  float bestScore = -1e9f;
  Vector3 best = m_vecPlayer;
  for (int i = 0; i < 16; ++i) {
    const float a = static_cast<float>(i) * 0.39269908f;
    const Vector3 p(m_vecPlayer.x + std::cos(a) * 4.0f, 0.0f, m_vecPlayer.z + std::sin(a) * 4.0f);
    if (!m_Grid.WalkClear(m_vecPlayer, p)) continue;
    float score = Flat(p, centre) * 2.0f + std::min(m_Grid.Clearance(p), 3.0f);
    for (const SeenZombie& z : m_Zombies) {
      if (z.bAlive && Flat(z.vecPos, p) < 2.0f) score -= 6.0f;
    }
    if (m_Request.eMode == PlayMode::Story && !m_Request.bNight && m_bHaveExit) score -= Flat(p, m_vecExit) * 0.15f;
    if (score > bestScore) bestScore = score, best = p;
  }
  if (bestScore <= -1e8f) return false;
  Walk(best);
  return true;
}

void Pilot::Decide() {
  if (m_bDead) return;
  const Loadout& l = m_Loadout;

  // Zombies by distance; the game's auto-aim picks the nearest living one.
  const SeenZombie* nearest = nullptr;
  int crowd = 0, pack = 0;
  for (const SeenZombie& z : m_Zombies) {
    if (!z.bAlive) continue;
    if (nearest == nullptr || z.fDist < nearest->fDist) nearest = &z;
    if (z.fDist < kCrowdRange) ++crowd;
    if (z.fDist < kGrenadeRange) ++pack;
  }

  // Health first.
  if (m_fHP < kHealBelow && m_fClock - m_fLastHeal > 1.0f && UseItem(4)) m_fLastHeal = m_fClock;

  // Out of bullets in this weapon: the next armed slot that still has some.
  if (l.nClip == 0 && l.nSpare == 0 && !l.bReloading) {
    for (int i = 1; i <= 2; ++i) {
      const int s = (l.nSlot + i) % 3;
      if (l.nWeaponIds[s] > 0 && l.nAmmo[s] > 0) {
        if (m_bFiring) HoldFire(false);
        m_Io.Press("ib_ChangeWeapon");
        SenseLoadout(true);
        break;
      }
    }
  }

  const bool throwing = m_fClock < m_fThrowUntil;
  if (throwing) {
    StandStill();
    Trace("throwing");
    return;
  }

  // A pack close by: a grenade (slot first, then the throw button).
  if (pack >= kGrenadeCount && m_fClock - m_fLastGrenade > 4.0f && !l.bReloading) {
    if (m_bFiring) HoldFire(false);
    if (m_bPunching) Punch();
    StandStill();
    if (UseItem(7) || m_Io.Press("ib_Grenade")) {
      m_fLastGrenade = m_fClock;
      m_fThrowUntil = m_fClock + 0.6f;
      Trace("grenade");
      return;
    }
  }

  // Too many within reach: step out of the crowd before fighting on.
  if (crowd >= kCrowdCount || (m_fHP < 0.3f && crowd >= 1)) {
    if (m_bFiring) HoldFire(false);
    if (Flee()) {
      Trace("flee");
      return;
    }
  }

  // Close enough to touch: punch.
  if (nearest != nullptr && nearest->fDist < kPunchRange) {
    if (m_bFiring) HoldFire(false);
    StandStill();
    Punch();
    Trace("punch");
    return;
  }
  if (m_bPunching) Punch();

  // In sight and in range: stand and shoot; the auto-aim turns toward the nearest.
  const bool canShoot = l.nClip > 0 || l.bReloading || l.nSpare > 0;
  if (nearest != nullptr && nearest->bInSight && canShoot) {
    if (l.nClip == 0 && !l.bReloading && l.nSpare > 0) m_Io.Press("ib_Reload");
    StandStill();
    HoldFire(true);
    Trace("fire");
    return;
  }
  HoldFire(false);

  // Quiet moment: top the clip up.
  if (!l.bReloading && l.nSpare > 0 && l.nClip < l.nClipSize / 2 && (nearest == nullptr || nearest->fDist > 12.0f)) {
    m_Io.Press("ib_Reload");
  }
  FollowGoal();
  Trace("walk");
}

}  // namespace gw::bot
