#pragma once

// Small stand-ins for the shipped content, so the game controller can be exercised in a
// scene of its own: characters, zombies (real actors on bare bodies), silent clips for
// every sound key, and three scenes.
//   "GameTest"        a main camera with GameControl and a "Start" mark at (-80, 0, 140)
//   "GameTestNoStart" the same without the mark
//   "Lobby"           an empty scene to leave to

#include <string>

#include "platform/math/vector.h"

namespace gw {

class World;

namespace game_test {

inline const Vector3 kStartMark{-80.0f, 0.0f, 140.0f};

// Idempotent; also loads the UI layouts and registers GameControl.
void RegisterContent();

// Whether test zombies get a body (a capsule that blocks placement rays). On by default.
void SetZombieBodies(bool bodies);
// Whether those bodies are dynamic rigid bodies, as in the shipped game (off by default:
// a body that falls needs ground under it).
void SetZombieRigidBodies(bool dynamic);

// A static box that blocks placement rays.
void AddWall(World& world, const Vector3& centre, const Vector3& size);

// The number of live zombies (objects tagged "Enemy").
int ZombieCount(World& world);

}  // namespace game_test
}  // namespace gw
