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
// From these days on the zombies take more than a clip each (by day, by night).
constexpr int kDayToughFrom = 12;
constexpr int kNightToughFrom = 5;
constexpr int kAvoidFrom = 6;  // from this day on the way to the exit keeps off zombies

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
  StopAiming();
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
  StopAiming();
  if (m_bWalking) m_Io.StickOff("Joystick0");
  m_bWalking = false;
}

float Pilot::MuzzleSide() const {
  // How far right of the character's middle each kind of gun leaves its bullets: the
  // character faces its target, so the line of fire passes that far beside it.
  static const float kSide[] = {0.0f, 0.0f, 0.3f, 0.5f, 0.45f, 0.55f, 0.55f, 0.6f};
  const int type = m_Loadout.nWeaponType;
  return type >= 0 && type < 8 ? kSide[type] : 0.0f;
}

void Pilot::Aim(const Vector3& target) {
  // Normal controls: the movement stick held still keeps the character in place (it
  // would slide along the stick while the fire button is down) and the aim stick turns
  // it, a little to the left of the target so the line of fire crosses its middle.
  const float dx = target.x - m_vecPlayer.x, dz = target.z - m_vecPlayer.z;
  const float d = std::sqrt(dx * dx + dz * dz);
  if (d < 0.5f) return;
  const float yaw = std::atan2(dx, dz) - std::asin(std::min(0.9f, MuzzleSide() / d));
  float sx, sy;
  StickFor(std::sin(yaw), std::cos(yaw), sx, sy);
  m_Io.Stick("Joystick0", 0.0f, 0.0f);
  m_bWalking = true;
  m_Io.Stick("Joystick1", sx, sy);
  m_bAiming = true;
  m_bHaveTarget = true;
  m_vecTarget = target;
}

void Pilot::StopAiming() {
  m_bHaveTarget = false;
  if (!m_bAiming) return;
  m_Io.StickOff("Joystick1");
  m_bAiming = false;
}

void Pilot::Walk(const Vector3& target) {
  float sx, sy;
  StickFor(target.x - m_vecPlayer.x, target.z - m_vecPlayer.z, sx, sy);
  if (sx == 0.0f && sy == 0.0f) {
    StandStill();
    return;
  }
  StopAiming();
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
  float bestScore = -1e9f;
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
  // A gun run dry (the pistol's bullets never end, so it alone does not count): the
  // nearest ammunition box first.
  bool dry = false;
  for (int i = 0; i < 3; ++i) dry = dry || (m_Loadout.nWeaponIds[i] > 0 && m_Loadout.nAmmo[i] == 0);
  if (dry && !m_AmmoBoxes.empty()) {
    const Vector3* near = nullptr;
    float best = 1e9f;
    for (const Vector3& b : m_AmmoBoxes) {
      const float d = Flat(b, m_vecPlayer);
      if (d < best) best = d, near = &b;
    }
    if (near != nullptr && (!day || best < 40.0f)) {
      m_bRoaming = false;
      return *near;
    }
  }
  if (day && m_bHaveExit) {
    m_bRoaming = false;
    return m_vecExit;
  }
  // A roaming goal holds until it is reached.
  if (m_bHaveGoal && m_bRoaming) return m_vecGoal;
  m_bRoaming = true;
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
  // On the way out the path keeps away from the zombies (awake or asleep), so it is
  // planned again more often while some are about.
  const bool travel = m_Request.eMode == PlayMode::Story && !m_Request.bNight;
  const float replan = travel && m_fNearest < 25.0f ? 1.0f : 3.0f;
  if (newGoal || m_Path.empty() || m_fClock - m_fPathTime > replan) {
    // Early days the zombies are worth meeting (kills count for the stars); later the
    // way out goes round them.
    const bool avoid = travel && (Hopeless() || m_Request.nDay >= kAvoidFrom);
    if (avoid) {
      std::vector<Vector3> danger;
      for (const SeenZombie& z : m_Zombies) {
        if ((z.bAlive || z.fDist > 20.0f) && z.fDist < 40.0f) danger.push_back(z.vecPos);
      }
      m_Grid.SetDanger(danger, 6.0f, 5.0f);
    }
    if (!avoid) m_Grid.SetDanger({}, 0.0f, 0.0f);
    m_Path = m_Grid.Path(m_vecPlayer, m_vecGoal);
    m_fPathTime = m_fClock;
    if (m_Path.empty()) m_Path.push_back(m_vecGoal);
  }
  while (m_Path.size() > 1 && Flat(m_Path.front(), m_vecPlayer) < kWaypointReach) m_Path.erase(m_Path.begin());
  if ((m_bRoaming && Flat(m_vecGoal, m_vecPlayer) < 1.2f) || (!m_Path.empty() && Flat(m_Path.front(), m_vecPlayer) < 0.3f)) {
    // Arrived: a roaming goal is used up.
    m_bHaveGoal = false;
    m_Path.clear();
    StandStill();
    return;
  }
  if (!m_Path.empty()) Walk(m_Path.front());
}

bool Pilot::StepToBest(const std::function<float(const Vector3&)>& score) {
  // Sixteen reachable points a few steps off, all around; the best-scoring one wins.
  float bestScore = -1e9f;
  Vector3 best = m_vecPlayer;
  for (int i = 0; i < 16; ++i) {
    const float a = static_cast<float>(i) * 0.39269908f;
    const Vector3 p(m_vecPlayer.x + std::cos(a) * 4.0f, 0.0f, m_vecPlayer.z + std::sin(a) * 4.0f);
    if (!m_Grid.WalkClear(m_vecPlayer, p)) continue;
    const float value = score(p);
    if (value > bestScore) bestScore = value, best = p;
  }
  if (bestScore <= -1e8f) return false;
  Walk(best);
  return true;
}

bool Pilot::AwayFrom(const Vector3& point) {
  // The point furthest from `point`, toward the exit on the way out.
  const bool towardExit = m_Request.eMode == PlayMode::Story && !m_Request.bNight && m_bHaveExit;
  return StepToBest([&](const Vector3& p) {
    float score = Flat(p, point) + std::min(m_Grid.Clearance(p), 3.0f) * 0.5f;
    if (towardExit) score -= Flat(p, m_vecExit) * 0.3f;
    return score;
  });
}

bool Pilot::Flee() {
  // Away from the crowd's centre, to the most open point.
  Vector3 centre(0.0f);
  int n = 0;
  for (const SeenZombie& z : m_Zombies) {
    if (z.bAlive && z.fDist < 6.0f) centre += z.vecPos, ++n;
  }
  if (n == 0) return false;
  centre /= static_cast<float>(n);
  const bool towardExit = m_Request.eMode == PlayMode::Story && !m_Request.bNight && m_bHaveExit;
  return StepToBest([&](const Vector3& p) {
    float score = Flat(p, centre) * 2.0f + std::min(m_Grid.Clearance(p), 3.0f);
    for (const SeenZombie& z : m_Zombies) {
      if (z.bAlive && Flat(z.vecPos, p) < 2.0f) score -= 6.0f;
    }
    if (towardExit) score -= Flat(p, m_vecExit) * 0.15f;
    return score;
  });
}

bool Pilot::Hopeless() const {
  // Shots that kill little: the zombies of this day are too tough for this weapon, so
  // fighting only costs time and health.
  if (m_nShots >= 12 && (m_nKills == 0 || m_nShots / m_nKills > 15)) return true;
  // The day number tells before the bullets do: late days' zombies take far more than
  // a clip each, and at night they keep coming; but giving up the fight at night only
  // pays with grenades to keep them off.
  if (m_Request.eMode != PlayMode::Story) return false;
  if (m_Request.bNight) return m_Request.nDay >= kNightToughFrom && HaveGrenade();
  return m_Request.nDay >= kDayToughFrom;
}

bool Pilot::HaveGrenade() const {
  bool have = m_Request.bGrenadeButton;
  for (int i = 0; i < 3; ++i) have = have || (m_Loadout.bItemUsable[i] && IsGrenade(m_Loadout.nItems[i]));
  return have;
}

void Pilot::Decide() {
  if (m_bDead) return;
  const Loadout& l = m_Loadout;
  const bool travel = m_Request.eMode == PlayMode::Story && !m_Request.bNight;
  // Low on health the way out matters more than the kills.
  const bool hopeless = Hopeless() || m_fHP < 0.35f;

  // Where the walk goes next, for telling the zombies in the way from the others.
  Vector3 heading(0.0f);
  if (!m_Path.empty()) {
    heading = m_Path.front() - m_vecPlayer;
    heading.y = 0.0f;
    const float len = std::sqrt(heading.x * heading.x + heading.z * heading.z);
    heading = len > 1e-4f ? heading / len : Vector3(0.0f);
  }

  // Zombies by distance; the game's auto-aim picks the nearest living one.
  const SeenZombie* nearest = nullptr;
  int crowd = 0, pack = 0;
  bool blocked = false;
  for (const SeenZombie& z : m_Zombies) {
    if (!z.bAlive) continue;
    if (nearest == nullptr || z.fDist < nearest->fDist) nearest = &z;
    if (z.fDist < kCrowdRange) ++crowd;
    if (z.fDist < kGrenadeRange) ++pack;
    const float ax = z.vecPos.x - m_vecPlayer.x, az = z.vecPos.z - m_vecPlayer.z;
    const float along = ax * heading.x + az * heading.z;
    const float side = std::fabs(ax * heading.z - az * heading.x);
    if (along > 0.0f && along < 7.0f && side < 1.6f) blocked = true;
  }
  const bool ahead = nearest != nullptr && heading != Vector3(0.0f) &&
                     (nearest->vecPos.x - m_vecPlayer.x) * heading.x + (nearest->vecPos.z - m_vecPlayer.z) * heading.z > 0.0f;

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

  // A pack close by: a grenade (slot first, then the throw button). While its fuse
  // burns the zombies run to it instead of after the character, which is the way to
  // live when bullets do little: one grenade after the other, thrown toward the nearest
  // zombie, and walk away from it.
  const bool danger = hopeless && nearest != nullptr && nearest->fDist < (travel ? 8.0f : 12.0f);
  if (HaveGrenade() && (pack >= kGrenadeCount || danger) && m_fClock - m_fLastGrenade > 4.1f && !l.bReloading) {
    if (m_bPunching) Punch();
    StandStill();
    // A touch of the fire button turns the character toward the nearest zombie.
    if (m_bFiring) {
      HoldFire(false);
    } else if (nearest != nullptr) {
      m_Io.Press("ib_Fire");
      m_Io.Release("ib_Fire");
    }
    if (UseItem(7) || (m_Request.bGrenadeButton && m_Io.Press("ib_Grenade"))) {
      m_fLastGrenade = m_fClock;
      m_fThrowUntil = m_fClock + 0.55f;
      if (nearest != nullptr) m_vecGrenade = nearest->vecPos;
      Trace("grenade");
      return;
    }
  }

  // A grenade burning: keep away from where the zombies gather.
  if (hopeless && m_fClock - m_fLastGrenade < 4.5f && Flat(m_vecGrenade, m_vecPlayer) < 10.0f) {
    HoldFire(false);
    if (AwayFrom(m_vecGrenade)) {
      Trace("away");
      return;
    }
  }

  // Too many within reach: step out of the crowd before fighting on. Running that does
  // not shake them off (they stay at arm's length) is worse than hitting back for a
  // while.
  const bool cornered = m_fClock < m_fFightUntil;
  if (!cornered && (crowd >= kCrowdCount || (m_fHP < 0.3f && crowd >= 1) || (hopeless && !travel && crowd >= 1))) {
    if (m_bFiring) HoldFire(false);
    if (nearest == nullptr || nearest->fDist > 1.5f) m_fCaughtSince = m_fClock;
    if (m_fClock - m_fCaughtSince > 1.0f) {
      m_fFightUntil = m_fClock + 1.5f;
    } else if (Flee()) {
      Trace("flee");
      return;
    }
  }

  // Close enough to touch: punch, unless it is behind on the way out and the legs are
  // still fresh.
  const bool outrun = travel && hopeless && !ahead && m_fEndurance > 0.05f;
  if (nearest != nullptr && nearest->fDist < kPunchRange && !outrun) {
    if (m_bFiring) HoldFire(false);
    StandStill();
    Punch();
    Trace("punch");
    return;
  }
  if (m_bPunching) Punch();

  // In sight and in range: stand and shoot; the auto-aim turns toward the nearest. On
  // the way to the exit only the ones in the way are worth it when bullets kill little.
  const bool canShoot = l.nClip > 0 || l.bReloading || l.nSpare > 0;
  const float range = travel ? (hopeless ? 7.0f : 14.0f) : (hopeless ? 5.0f : kFireRange);
  const bool worth = !hopeless || (travel ? blocked : m_fClock - m_fLastGrenade > 4.1f);
  if (nearest != nullptr && nearest->bInSight && nearest->fDist < range && worth && canShoot) {
    if (l.nClip == 0 && !l.bReloading && l.nSpare > 0) m_Io.Press("ib_Reload");
    if (m_bEasy) {
      StandStill();
    } else {
      Aim(nearest->vecPos);
    }
    HoldFire(true);
    Trace("fire");
    return;
  }
  HoldFire(false);
  StopAiming();

  // Quiet moment: top the clip up.
  const bool quiet = nearest == nullptr || nearest->fDist > 12.0f;
  if (!l.bReloading && l.nSpare > 0 && l.nClip < l.nClipSize / 2 && quiet) m_Io.Press("ib_Reload");

  // Out of breath with nobody near: get it back standing (half speed otherwise).
  if (m_bResting && (m_fEndurance >= 0.9f || !quiet)) m_bResting = false;
  if (!m_bResting && m_fEndurance <= 0.02f && (nearest == nullptr || nearest->fDist > 15.0f)) m_bResting = true;
  if (m_bResting) {
    StandStill();
    Trace("rest");
    return;
  }
  FollowGoal();
  Trace("walk");
}

}  // namespace gw::bot
