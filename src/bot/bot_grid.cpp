/*
 * Turns a scene's solid boxes into a cell grid and answers path and line questions on it.
 * StaticFootprints reads the boxes as ground rectangles, and Build marks the solid cells, spreads
 * distances out from them and derives the blocked cells. SetDanger may then lay extra costs on
 * top, and has to be called again after each Build, which drops them. Path searches the unblocked
 * cells with these distances and costs, then straightens the result with WalkClear and Calm. Sight
 * lines test the solid cells only, walking lines the wider blocked ones.
 */
#include "bot/bot_grid.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <queue>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace gw::bot {

namespace {

// Metres of free ground added on each side, so that paths can go round obstacles at the map's rim.
// Points beyond it are off the grid: Path finds nothing there and line tests fail.
constexpr float kBorder = 2.0f;
constexpr std::uint8_t kFar = 12;  // distances are counted up to this many cells

// Tags of things that move or are walked through: never part of the static picture.
bool MovingTag(const std::string& tag) {
  return tag == "Player" || tag == "Enemy" || tag == "Item" || tag == "Bullet" || tag == "Grenade" ||
         tag == "Exit" || tag == "Start";
}

}  // namespace

NavGrid::NavGrid(float fCell, float fClearance) : m_fCell(fCell), m_fClearance(fClearance) {}

// Only the world extent of a box is kept, so a turned box claims the whole upright rectangle
// around it: a wall of 10 by 1 m at 45 degrees takes about 7.8 by 7.8 m.
std::vector<Footprint> NavGrid::StaticFootprints(World& world) {
  std::vector<Footprint> out;
  for (const GameObjectRef& ref : world.AllObjects()) {
    if (!ref || ref->isDestroying() || !ref->activeInHierarchy() || MovingTag(ref->tag())) continue;
    // What hangs on a rigid body can be moved by physics, and a footprint read once would go
    // stale.
    if (ref->GetComponentInParent<Rigidbody>() != nullptr) continue;
    for (BoxCollider* box : ref->GetComponents<BoxCollider>()) {
      if (!box->enabled() || box->isTrigger()) continue;
      const Vector3 h = box->size() * 0.5f;
      const Vector3 c = box->center();
      float minX = std::numeric_limits<float>::max(), minZ = minX, minY = minX;
      float maxX = -minX, maxZ = -minX, maxY = -minX;
      // The three low bits of i choose the corner's side on x, y and z: i = 5 is +x, -y, +z.
      for (int i = 0; i < 8; ++i) {
        const Vector3 local(c.x + ((i & 1) ? h.x : -h.x), c.y + ((i & 2) ? h.y : -h.y), c.z + ((i & 4) ? h.z : -h.z));
        const Vector3 w = ref->transform().TransformPoint(local);
        minX = std::min(minX, w.x), maxX = std::max(maxX, w.x);
        minY = std::min(minY, w.y), maxY = std::max(maxY, w.y);
        minZ = std::min(minZ, w.z), maxZ = std::max(maxZ, w.z);
      }
      // The ground and road slabs lie below the feet; a roof above the head blocks nothing.
      if (maxY <= 0.3f || minY >= 2.0f) continue;
      out.push_back({minX, minZ, maxX, maxZ});
    }
  }
  return out;
}

// Everything tied to the old cells is dropped first, danger and search tables included, since
// their indices mean nothing on the new grid. With no obstacles the grid stays empty, which Path
// and the line tests take as open ground.
void NavGrid::Build(const std::vector<Footprint>& obstacles) {
  m_nWidth = m_nHeight = 0;
  m_Solid.clear(), m_Blocked.clear(), m_Distance.clear(), m_Danger.clear();
  m_SearchCost.clear(), m_SearchFrom.clear(), m_SearchTouched.clear();
  if (obstacles.empty()) return;
  float minX = obstacles[0].fMinX, minZ = obstacles[0].fMinZ, maxX = obstacles[0].fMaxX, maxZ = obstacles[0].fMaxZ;
  for (const Footprint& f : obstacles) {
    minX = std::min(minX, f.fMinX), minZ = std::min(minZ, f.fMinZ);
    maxX = std::max(maxX, f.fMaxX), maxZ = std::max(maxZ, f.fMaxZ);
  }
  m_fOriginX = minX - kBorder;
  m_fOriginZ = minZ - kBorder;
  m_nWidth = static_cast<int>(std::ceil((maxX - minX + 2 * kBorder) / m_fCell));
  m_nHeight = static_cast<int>(std::ceil((maxZ - minZ + 2 * kBorder) / m_fCell));
  const std::size_t n = static_cast<std::size_t>(m_nWidth) * static_cast<std::size_t>(m_nHeight);
  m_Solid.assign(n, 0);
  for (const Footprint& f : obstacles) {
    // Each cell the rectangle touches becomes solid. With the origin at -2 and cells of 0.5 m, a
    // wall from x 1.0 to 1.2 gives 6 and 6.4, so even this thin wall fills column 6.
    const int x0 = std::max(0, static_cast<int>(std::floor((f.fMinX - m_fOriginX) / m_fCell)));
    const int x1 = std::min(m_nWidth - 1, static_cast<int>(std::floor((f.fMaxX - m_fOriginX) / m_fCell)));
    const int z0 = std::max(0, static_cast<int>(std::floor((f.fMinZ - m_fOriginZ) / m_fCell)));
    const int z1 = std::min(m_nHeight - 1, static_cast<int>(std::floor((f.fMaxZ - m_fOriginZ) / m_fCell)));
    for (int z = z0; z <= z1; ++z) {
      for (int x = x0; x <= x1; ++x) m_Solid[Index(x, z)] = 1;
    }
  }
  // Distance to the nearest solid cell (breadth first, eight neighbours).
  m_Distance.assign(n, kFar);
  // All solid cells start in the queue at 0, so the search reaches each cell first from its
  // nearest one and the first distance written is final.
  std::deque<int> open;
  for (int i = 0; i < static_cast<int>(n); ++i) {
    if (m_Solid[i]) {
      m_Distance[i] = 0;
      open.push_back(i);
    }
  }
  while (!open.empty()) {
    const int i = open.front();
    open.pop_front();
    const int cx = i % m_nWidth, cz = i / m_nWidth;
    const std::uint8_t d = m_Distance[i];
    // The last distance written is 11; a cell left at kFar is 12 or more cells away.
    if (d + 1 >= kFar) continue;
    for (int dz = -1; dz <= 1; ++dz) {
      for (int dx = -1; dx <= 1; ++dx) {
        const int x = cx + dx, z = cz + dz;
        if (x < 0 || z < 0 || x >= m_nWidth || z >= m_nHeight) continue;
        const int j = Index(x, z);
        if (m_Distance[j] > d + 1) {
          m_Distance[j] = static_cast<std::uint8_t>(d + 1);
          open.push_back(j);
        }
      }
    }
  }
  m_Blocked.assign(n, 0);
  const float need = m_fClearance / m_fCell;
  // A cell at distance d has its centre at least d - 0.5 cells from the solid cell's edge, hence
  // the added half. With 0.7 m and 0.5 m cells the limit is 1.9: distances 0 and 1 are blocked,
  // and 2 is open with 0.75 m to spare.
  for (std::size_t i = 0; i < n; ++i) m_Blocked[i] = static_cast<float>(m_Distance[i]) < need + 0.5f ? 1 : 0;
}

bool NavGrid::ToCell(const Vector3& p, int& cx, int& cz) const {
  // floor, not a plain cast, sends a point just left of the origin to -1 instead of into column 0.
  // Callers must check the result before using cx and cz as an index.
  cx = static_cast<int>(std::floor((p.x - m_fOriginX) / m_fCell));
  cz = static_cast<int>(std::floor((p.z - m_fOriginZ) / m_fCell));
  return cx >= 0 && cz >= 0 && cx < m_nWidth && cz < m_nHeight;
}

Vector3 NavGrid::CellCentre(int cx, int cz) const {
  return Vector3(m_fOriginX + (static_cast<float>(cx) + 0.5f) * m_fCell, 0.0f,
                 m_fOriginZ + (static_cast<float>(cz) + 0.5f) * m_fCell);
}

bool NavGrid::Walkable(const Vector3& p) const {
  int cx, cz;
  return !Empty() && ToCell(p, cx, cz) && !m_Blocked[Index(cx, cz)];
}

float NavGrid::Clearance(const Vector3& p) const {
  int cx, cz;
  if (Empty() || !ToCell(p, cx, cz)) return 0.0f;
  return static_cast<float>(m_Distance[Index(cx, cz)]) * m_fCell;
}

bool NavGrid::LineClear(const Vector3& a, const Vector3& b, const std::vector<std::uint8_t>& blocked) const {
  if (Empty()) return true;
  const float dx = b.x - a.x, dz = b.z - a.z;
  const float len = std::sqrt(dx * dx + dz * dz);
  // Samples lie at most half a cell apart: 3 m over 0.5 m cells gives 12 steps. The minimum of 1
  // avoids dividing by zero when a and b coincide.
  const int steps = std::max(1, static_cast<int>(std::ceil(len / (m_fCell * 0.5f))));
  for (int i = 0; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    int cx, cz;
    if (!ToCell(Vector3(a.x + dx * t, 0.0f, a.z + dz * t), cx, cz)) return false;
    if (blocked[Index(cx, cz)]) return false;
  }
  return true;
}

void NavGrid::SetDanger(const std::vector<Vector3>& points, float fRadius, float fWeight) {
  m_Danger.clear();
  if (Empty() || points.empty()) return;
  m_Danger.assign(m_Blocked.size(), 0.0f);
  const int r = static_cast<int>(std::ceil(fRadius / m_fCell));
  for (const Vector3& p : points) {
    int cx, cz;
    if (!ToCell(p, cx, cz)) continue;
    for (int z = std::max(0, cz - r); z <= std::min(m_nHeight - 1, cz + r); ++z) {
      for (int x = std::max(0, cx - r); x <= std::min(m_nWidth - 1, cx + r); ++x) {
        const float dx = static_cast<float>(x - cx), dz = static_cast<float>(z - cz);
        const float d = std::sqrt(dx * dx + dz * dz) * m_fCell;
        // The cost falls off linearly and adds up where points overlap. With radius 3 and weight
        // 2, a cell 1.5 m away gets 1.
        if (d < fRadius) m_Danger[Index(x, z)] += fWeight * (1.0f - d / fRadius);
      }
    }
  }
}

bool NavGrid::SightClear(const Vector3& a, const Vector3& b) const { return LineClear(a, b, m_Solid); }

bool NavGrid::WalkClear(const Vector3& a, const Vector3& b) const { return LineClear(a, b, m_Blocked); }

bool NavGrid::Calm(const Vector3& a, const Vector3& b) const {
  // A shortcut may not run through a danger the planned cells went around.
  if (m_Danger.empty()) return true;
  const float dx = b.x - a.x, dz = b.z - a.z;
  const int steps = std::max(1, static_cast<int>(std::ceil(std::sqrt(dx * dx + dz * dz) / m_fCell)));
  for (int i = 0; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    int cx, cz;
    // Danger up to 0.5 is tolerated, so the faint outer edge of a zone does not forbid a shortcut.
    if (ToCell(Vector3(a.x + dx * t, 0.0f, a.z + dz * t), cx, cz) && m_Danger[Index(cx, cz)] > 0.5f) return false;
  }
  return true;
}

// Searches square rings outwards from the cell, ring 0 being the cell itself, and returns the
// closest open cell of the first ring that has one. From a cell inside the grid the rings reach
// every other cell, so -1 means that all are blocked.
int NavGrid::NearestOpen(int cx, int cz) const {
  for (int r = 0; r < std::max(m_nWidth, m_nHeight); ++r) {
    int best = -1;
    float bestD = std::numeric_limits<float>::max();
    for (int z = cz - r; z <= cz + r; ++z) {
      for (int x = cx - r; x <= cx + r; ++x) {
        if (std::max(std::abs(x - cx), std::abs(z - cz)) != r) continue;
        if (x < 0 || z < 0 || x >= m_nWidth || z >= m_nHeight || m_Blocked[Index(x, z)]) continue;
        const float d = static_cast<float>((x - cx) * (x - cx) + (z - cz) * (z - cz));
        if (d < bestD) bestD = d, best = Index(x, z);
      }
    }
    if (best >= 0) return best;
  }
  return -1;
}

std::vector<Vector3> NavGrid::Path(const Vector3& a, const Vector3& b) const {
  std::vector<Vector3> out;
  if (Empty()) {
    out.push_back(b);
    return out;
  }
  int ax, az, bx, bz;
  const bool aIn = ToCell(a, ax, az), bIn = ToCell(b, bx, bz);
  if (!aIn || !bIn) return out;
  // The start is moved to an open cell too, so a character pressed against a wall can still plan a
  // way out.
  const int start = NearestOpen(ax, az), goal = NearestOpen(bx, bz);
  if (start < 0 || goal < 0) return out;

  // A* over eight neighbours; diagonal steps may not cut a blocked corner. Cells close
  // to an obstacle cost a little more, so paths keep to the middle of the streets.
  if (start == goal) {
    out.push_back(Walkable(b) ? Vector3(b.x, 0.0f, b.z) : CellCentre(goal % m_nWidth, goal / m_nWidth));
    return out;
  }
  // The search's tables are kept between calls; only the cells touched last time are
  // reset, so a short path costs little on a large map.
  const std::size_t n = m_Blocked.size();
  // These tables are written although Path is const, so two searches on one grid must not run at
  // the same time.
  std::vector<float>& cost = m_SearchCost;
  std::vector<int>& from = m_SearchFrom;
  if (cost.size() != n) {
    cost.assign(n, std::numeric_limits<float>::max());
    from.assign(n, -1);
  } else {
    for (int i : m_SearchTouched) cost[i] = std::numeric_limits<float>::max(), from[i] = -1;
  }
  m_SearchTouched.clear();
  using Entry = std::pair<float, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  const int gx = goal % m_nWidth, gz = goal / m_nWidth;
  // Cost of the way with no obstacles: 5 cells by 2 gives 5 + 0.83, two diagonal and three
  // straight steps. Nearness and danger must only add to a step, or this estimate could exceed the
  // true cost and the path would no longer be the cheapest.
  auto heuristic = [&](int i) {
    const float dx = static_cast<float>(std::abs(i % m_nWidth - gx)), dz = static_cast<float>(std::abs(i / m_nWidth - gz));
    return std::max(dx, dz) + 0.41421356f * std::min(dx, dz);
  };
  cost[start] = 0.0f;
  m_SearchTouched.push_back(start);
  open.push({heuristic(start), start});
  while (!open.empty()) {
    const auto [f, i] = open.top();
    open.pop();
    if (i == goal) break;
    // A cell is queued again whenever its cost drops; the older, dearer entries are skipped here.
    if (f - heuristic(i) > cost[i] + 1e-4f) continue;
    const int cx = i % m_nWidth, cz = i / m_nWidth;
    for (int dz = -1; dz <= 1; ++dz) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (dx == 0 && dz == 0) continue;
        const int x = cx + dx, z = cz + dz;
        if (x < 0 || z < 0 || x >= m_nWidth || z >= m_nHeight) continue;
        const int j = Index(x, z);
        if (m_Blocked[j]) continue;
        if (dx != 0 && dz != 0 && (m_Blocked[Index(cx + dx, cz)] || m_Blocked[Index(cx, cz + dz)])) continue;
        // At distance 2 this adds 1.2, so a straight step costs 2.2 instead of 1; from distance 6
        // on it adds nothing.
        const float near = m_Distance[j] < 6 ? static_cast<float>(6 - m_Distance[j]) * 0.3f : 0.0f;
        const float danger = m_Danger.empty() ? 0.0f : m_Danger[j];
        const float step = (dx != 0 && dz != 0 ? 1.41421356f : 1.0f) + near + danger;
        if (cost[i] + step < cost[j]) {
          // A cell is listed at its first cost only, so the next search resets it once.
          if (cost[j] == std::numeric_limits<float>::max()) m_SearchTouched.push_back(j);
          cost[j] = cost[i] + step;
          from[j] = i;
          open.push({cost[j] + heuristic(j), j});
        }
      }
    }
  }
  // No predecessor means that the search ran dry before it reached the goal.
  if (goal != start && from[goal] < 0) return out;

  std::vector<Vector3> cells;
  for (int i = goal; i != start && i >= 0; i = from[i]) cells.push_back(CellCentre(i % m_nWidth, i / m_nWidth));
  std::reverse(cells.begin(), cells.end());
  if (cells.empty()) cells.push_back(CellCentre(goal % m_nWidth, goal / m_nWidth));
  // The true end point when it is walkable, else the nearest open cell's centre.
  if (Walkable(b)) cells.back() = Vector3(b.x, 0.0f, b.z);

  // Straighten: from each kept point go on along the cells for as long as they stay in
  // clear walking sight.
  Vector3 from_point(a.x, 0.0f, a.z);
  std::size_t k = 0;
  while (k < cells.size()) {
    // The next cell is kept even when it is not in clear sight, so the loop moves on each time.
    // This also covers a start inside an obstacle's clearance, where WalkClear fails at once. If
    // cells 0 to 4 are clear, only 4 is kept and the walk goes on from 5.
    std::size_t far = k;
    for (std::size_t j = k + 1; j < cells.size() && WalkClear(from_point, cells[j]) && Calm(from_point, cells[j]); ++j) {
      far = j;
    }
    out.push_back(cells[far]);
    from_point = cells[far];
    k = far + 1;
  }
  return out;
}

}  // namespace gw::bot
