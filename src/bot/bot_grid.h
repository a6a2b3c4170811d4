#pragma once

// The bot's picture of a map: the static obstacles (walls, buildings, fences, parked
// cars) on a grid of square cells over the ground plane, with paths planned around
// them (A*) and sight lines tested across them.

#include <cstdint>
#include <vector>

#include "platform/math/vector.h"

namespace gw {

class World;

namespace bot {

// An obstacle's footprint on the ground plane.
struct Footprint {
  float fMinX = 0, fMinZ = 0, fMaxX = 0, fMaxZ = 0;
};

class NavGrid {
 public:
  // Cell size in metres and the clearance kept from obstacles (the character's radius
  // with a margin).
  NavGrid(float fCell = 0.5f, float fClearance = 0.7f);

  // The footprints of the scene's static solid boxes: colliders without a rigid body,
  // not triggers, standing above the ground. Read once when a game starts.
  static std::vector<Footprint> StaticFootprints(World& world);

  // Builds the grid over the footprints' extent (plus a border).
  void Build(const std::vector<Footprint>& obstacles);
  bool Empty() const { return m_nWidth == 0; }

  // A walkable path from a to b as way points (the end point last, the start left
  // out), straightened where the way is clear. Empty when there is none. When b itself
  // is inside an obstacle's clearance the nearest walkable cell is used instead.
  std::vector<Vector3> Path(const Vector3& a, const Vector3& b) const;

  // Nothing solid on the straight line (bullets' view); the character's clearance is
  // not needed.
  bool SightClear(const Vector3& a, const Vector3& b) const;

  // Extra cost for walking near these points (zombies): paths bend away from them.
  // Replaces the previous set; an empty list clears it.
  void SetDanger(const std::vector<Vector3>& points, float fRadius, float fWeight);
  // The character can walk straight from a to b.
  bool WalkClear(const Vector3& a, const Vector3& b) const;
  bool Walkable(const Vector3& p) const;
  // Distance from p to the nearest obstacle, in metres (capped at a few metres).
  float Clearance(const Vector3& p) const;

 private:
  int Index(int cx, int cz) const { return cz * m_nWidth + cx; }
  bool ToCell(const Vector3& p, int& cx, int& cz) const;
  Vector3 CellCentre(int cx, int cz) const;
  bool LineClear(const Vector3& a, const Vector3& b, const std::vector<std::uint8_t>& blocked) const;
  int NearestOpen(int cx, int cz) const;
  bool Calm(const Vector3& a, const Vector3& b) const;

  float m_fCell;
  float m_fClearance;
  float m_fOriginX = 0, m_fOriginZ = 0;
  int m_nWidth = 0, m_nHeight = 0;
  std::vector<std::uint8_t> m_Solid;    // an obstacle covers the cell
  std::vector<std::uint8_t> m_Blocked;  // too close to an obstacle to stand on
  std::vector<std::uint8_t> m_Distance;  // cells to the nearest solid cell, capped
  std::vector<float> m_Danger;           // extra step cost per cell, empty when none
  // Path search tables, kept between searches.
  mutable std::vector<float> m_SearchCost;
  mutable std::vector<int> m_SearchFrom;
  mutable std::vector<int> m_SearchTouched;
};

}  // namespace bot
}  // namespace gw
