#pragma once

// The bot inside a game: looks at the character, the zombies and the pickups every few
// frames, then walks (movement stick), shoots (fire button held, the game's auto-aim
// turns the character), punches, reloads, changes weapons, heals and throws grenades.

#include <functional>
#include <random>
#include <vector>

#include "bot/autoplay.h"
#include "bot/bot_grid.h"
#include "bot/bot_io.h"

namespace gw::bot {

// One zombie as the bot tracks it between looks.
struct SeenZombie {
  Vector3 vecPos{0.0f};
  Vector3 vecVel{0.0f};  // metres per second on the ground, from the last two looks
  float fDist = 0.0f;
  int nStill = 0;      // looks in a row without moving
  bool bAlive = true;  // moving, or too close to tell
  bool bInSight = false;
};

// What the bot has seen of its own weapons and items.
struct Loadout {
  int nSlot = 0;
  int nClip = 0;
  int nClipSize = 0;
  int nSpare = 0;
  int nWeaponType = 1;  // WEAPON_TYPE of the selected gun
  bool bReloading = false;
  int nWeaponIds[3] = {0, 0, 0};
  int nAmmo[3] = {0, 0, 0};  // clip plus spare per slot, as last seen
  int nItems[3] = {0, 0, 0};
  bool bItemUsable[3] = {false, false, false};
};

class Pilot {
 public:
  // Decides once every nDecideFrames frames.
  Pilot(BotIo& io, const GameRequest& request, int nDecideFrames = 4);

  enum class End { Result, Timeout, Lost };
  // Plays until the game reaches its result (or the time limit); fGameTime receives
  // the simulated seconds played.
  End Play(float fMaxSeconds, float& fGameTime);

  // The same in pieces, for callers that count frames themselves: Begin once when the
  // game scene is up, then Tick (look, decide, step the frames) while it returns true.
  void Begin();
  bool Tick(float fMaxSeconds, End& end);
  // Lets go of every button and stick.
  void HandsOff();
  float Clock() const { return m_fClock; }

 private:
  void LookAtMap();
  void Sense();
  void SenseZombies();
  void SenseLoadout(bool bFull);
  void SensePickups();
  void Decide();
  bool Hopeless() const;
  bool HaveGrenade() const;
  void Trace(const char* what);

  // Actions.
  void Walk(const Vector3& target);
  void Aim(const Vector3& target);
  void StopAiming();
  float MuzzleSide() const;
  void StandStill();
  void HoldFire(bool bHold);
  void Punch();
  bool UseItem(int nKind);  // 4 heal, 7 grenade: true when a slot was pressed
  void FollowGoal();
  Vector3 ChooseGoal();
  Vector3 RoamPoint();
  bool Flee();
  bool AwayFrom(const Vector3& point);
  // Walks toward the best-scoring reachable point a few steps off; false when none is.
  bool StepToBest(const std::function<float(const Vector3&)>& score);

  BotIo& m_Io;
  GameRequest m_Request;
  int m_nDecideFrames;
  NavGrid m_Grid;
  std::mt19937 m_Rng;

  // What was seen.
  Vector3 m_vecPlayer{0.0f};
  float m_fHP = 1.0f;
  float m_fEndurance = 1.0f;
  int m_nShots = 0;
  int m_nKills = 0;
  bool m_bResting = false;
  bool m_bResult = false;
  bool m_bDead = false;
  bool m_bEasy = true;
  bool m_bHaveExit = false;
  Vector3 m_vecExit{0.0f};
  std::vector<SeenZombie> m_Zombies;
  std::vector<SeenObject> m_Pickups;
  std::vector<Vector3> m_AmmoBoxes;
  Loadout m_Loadout;
  bool m_bTrace = false;  // GW_BOT_TRACE set: a line per decision on standard error
  const char* m_szLastAction = "";

  // What the bot is doing.
  float m_fClock = 0.0f;  // simulated seconds since the game began
  double m_fStart = 0.0;  // world time when it began
  bool m_bFiring = false;
  bool m_bPunching = false;
  float m_fPunchSince = 0.0f;
  float m_fThrowUntil = -1.0f;  // no firing while a grenade leaves the hand
  float m_fLastGrenade = -100.0f;
  Vector3 m_vecGrenade{0.0f};  // where the last grenade was aimed
  float m_fLastHeal = -100.0f;
  float m_fLastPickupLook = -100.0f;
  float m_fLastHPLook = -100.0f;
  float m_fLastEnduranceLook = -100.0f;
  float m_fLastZombieLook = 0.0f;
  float m_fNearest = 1e9f;  // the nearest living zombie at the last look
  int m_nTick = 0;
  float m_fLastLoadoutLook = -100.0f;
  bool m_bWalking = false;
  bool m_bAiming = false;
  bool m_bHaveTarget = false;
  Vector3 m_vecTarget{0.0f};  // the zombie aimed at
  Vector3 m_vecGoal{0.0f};
  bool m_bHaveGoal = false;
  bool m_bRoaming = false;  // the goal is a point to wander to, not the exit or a box
  std::vector<Vector3> m_Path;
  float m_fPathTime = -100.0f;
  Vector3 m_vecProgressPos{0.0f};
  float m_fProgressTime = 0.0f;
  float m_fDetourUntil = -1.0f;
  float m_fCaughtSince = 0.0f;  // fleeing with a zombie at arm's length since
  float m_fFightUntil = -1.0f;  // caught: fight back until then
  Vector3 m_vecDetour{0.0f};
};

}  // namespace gw::bot
