// The shipped maps: they load, stay inside the minimap window, hold what a game needs,
// grow by day, and every story day has an open way from its Start to its Exit.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/prefabs.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/scene/controller_registry.h"
#include "platform/scene/scene_loader.h"

namespace gw {
namespace {

// Stands in for the game controller: the maps are checked here, not the game.
class MapTestController : public Behaviour {};

// Pads one-digit days to match the scene names: 7 gives Day07 and 12 gives Day12.
std::string SceneName(int day) { return (day < 10 ? "Day0" : "Day") + std::to_string(day); }

std::vector<std::string> AllMaps() {
  std::vector<std::string> names;
  for (int day = 1; day <= 25; ++day) names.push_back(SceneName(day));
  names.push_back("Infinity");
  return names;
}

// A rectangle on the ground plane, with x0 <= x1 and z0 <= z1 once filled; height is left out.
struct Box {
  float x0, z0, x1, z1;
};

// What Read gathers from one loaded map. The tests and the path search work on this alone, so a
// map can also be made up by hand.
struct MapFacts {
  std::vector<Box> blockers;  // solid colliders standing above the ground
  std::vector<Vector3> starts, exits;
  int ordinary = 0, boomers = 0, tanks = 0, alarmCars = 0, ammoBoxes = 0;
  std::set<std::string> zombieKeys;
  // Starts inside out, so the first collider replaces all four limits through min and max.
  Box bounds{1e9f, 1e9f, -1e9f, -1e9f};
  bool insideWindow = true;
  // Names the last object found outside the window, for the failure message.
  std::string outside;
};

// Registers what the scenes need, then turns a loaded world into MapFacts with Read and searches
// those facts with PathLength. Both helpers are static and keep no state between maps.
class Maps : public ::testing::Test {
 protected:
  void SetUp() override {
    content::RegisterContentPrefabs();
    // The registry is shared by the whole test process while SetUp runs before each test, so the
    // controller is registered only if the name is still free.
    if (!ControllerRegistry::Instance().Contains("GameControl")) {
      ControllerRegistry::Instance().Register<MapTestController>("GameControl");
    }
  }

  static MapFacts Read(World& world) {
    MapFacts f;
    for (const GameObjectRef& o : world.AllObjects()) {
      const Vector3 p = o->transform().position();
      if (o->CompareTag("Start")) f.starts.push_back(p);
      if (o->CompareTag("Exit")) f.exits.push_back(p);
      if (o->CompareTag("AlarmVehicles")) ++f.alarmCars;
      if (o->name() == "Items_AmmoBox") ++f.ammoBoxes;
      // Only root objects count as zombies; a tagged child part would otherwise add to the number.
      if (o->CompareTag("Enemy") && o->transform().parent() == nullptr) {
        if (o->name() == "SimpleZombies_Boomer") {
          ++f.boomers;
        } else if (o->name() == "SimpleZombies_Tank") {
          ++f.tanks;
        } else {
          ++f.ordinary;
          f.zombieKeys.insert(o->name());
        }
      }
      auto* box = o->GetComponent<BoxCollider>();
      // Triggers can be walked through, so they count neither as obstacles nor towards the bounds.
      if (box == nullptr || box->isTrigger()) continue;
      // World-space bounds from the eight corners of the box.
      Box b{1e9f, 1e9f, -1e9f, -1e9f};
      float top = -1e9f;
      // The three low bits of i pick the sign on each axis: i = 5 is binary 101 and gives +x, -y,
      // +z. All eight corners are needed because a rotated box can have its extreme at any of
      // them.
      for (int i = 0; i < 8; ++i) {
        const Vector3 corner = box->center() + 0.5f * box->size() *
                                                   Vector3((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f,
                                                           (i & 4) ? 1.0f : -1.0f);
        const Vector3 w = o->transform().TransformPoint(corner);
        b.x0 = std::min(b.x0, w.x);
        b.x1 = std::max(b.x1, w.x);
        b.z0 = std::min(b.z0, w.z);
        b.z1 = std::max(b.z1, w.z);
        top = std::max(top, w.y);
      }
      f.bounds = Box{std::min(f.bounds.x0, b.x0), std::min(f.bounds.z0, b.z0), std::max(f.bounds.x1, b.x1),
                     std::max(f.bounds.z1, b.z1)};
      // The window runs from -137 to -13 in x and from 81 to 213 in z, with 0.01 allowed for
      // rounding.
      if (b.x0 < -137.01f || b.x1 > -12.99f || b.z0 < 80.99f || b.z1 > 213.01f) {
        f.insideWindow = false;
        f.outside = o->name();
      }
      // Flat colliders such as ground still widen the bounds above but do not block the way.
      if (top > 0.1f) f.blockers.push_back(b);
    }
    return f;
  }

  // Breadth-first search on a half-unit grid; cells a body of radius 0.45 cannot stand
  // in are closed. Returns the path length in units, or a negative number.
  static float PathLength(const MapFacts& f, const Vector3& from, const Vector3& to) {
    const float cell = 0.5f;
    const float r = 0.45f;
    // Grid points include both edges: a width of 20 gives 20 / 0.5 + 1 = 41 columns.
    const int nx = static_cast<int>((f.bounds.x1 - f.bounds.x0) / cell) + 1;
    const int nz = static_cast<int>((f.bounds.z1 - f.bounds.z0) / cell) + 1;
    std::vector<char> closed(static_cast<size_t>(nx) * nz, 0);
    auto index = [&](int i, int j) { return static_cast<size_t>(j) * nx + i; };
    for (const Box& b : f.blockers) {
      // Widening each obstacle by the body's radius lets the search treat the body as a point.
      // Rounding goes outwards, so a gap may look narrower than it is: a wall from z 3 to 3.5 with
      // bounds at 0 closes rows floor(5.1) = 5 to ceil(7.9) = 8. The clamps keep the indices
      // inside the grid.
      const int i0 = std::max(0, static_cast<int>(std::floor((b.x0 - r - f.bounds.x0) / cell)));
      const int i1 = std::min(nx - 1, static_cast<int>(std::ceil((b.x1 + r - f.bounds.x0) / cell)));
      const int j0 = std::max(0, static_cast<int>(std::floor((b.z0 - r - f.bounds.z0) / cell)));
      const int j1 = std::min(nz - 1, static_cast<int>(std::ceil((b.z1 + r - f.bounds.z0) / cell)));
      for (int j = j0; j <= j1; ++j) {
        for (int i = i0; i <= i1; ++i) closed[index(i, j)] = 1;
      }
    }
    // Rounds to the nearest grid point without clamping. Both ends must lie within the bounds,
    // because the result is used as an index straight away.
    auto toCell = [&](const Vector3& p, int& i, int& j) {
      i = static_cast<int>(std::lround((p.x - f.bounds.x0) / cell));
      j = static_cast<int>(std::lround((p.z - f.bounds.z0) / cell));
    };
    int si, sj, ti, tj;
    toCell(from, si, sj);
    toCell(to, ti, tj);
    // A Start or Exit inside an obstacle counts as no way through; the search does not look for a
    // free cell nearby.
    if (closed[index(si, sj)] || closed[index(ti, tj)]) return -1.0f;
    // The value -1 also marks a cell as not yet reached.
    std::vector<int> dist(closed.size(), -1);
    std::deque<std::pair<int, int>> open{{si, sj}};
    dist[index(si, sj)] = 0;
    while (!open.empty()) {
      auto [i, j] = open.front();
      open.pop_front();
      // Cells leave the queue in order of distance, so the first arrival is the shortest way.
      // Steps run along the axes only: 14 steps give 7 units, and a diagonal walk would be
      // shorter.
      if (i == ti && j == tj) return static_cast<float>(dist[index(i, j)]) * cell;
      const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
      for (const auto& s : steps) {
        const int a = i + s[0];
        const int b = j + s[1];
        // The limits are tested before index is used on the neighbour. A distance is set when a
        // cell is queued, so no cell enters the queue twice.
        if (a < 0 || b < 0 || a >= nx || b >= nz || closed[index(a, b)] || dist[index(a, b)] >= 0) continue;
        dist[index(a, b)] = dist[index(i, j)] + 1;
        open.emplace_back(a, b);
      }
    }
    return -1.0f;
  }
};

TEST_F(Maps, EveryMapLoadsInsideTheWindowWithWhatAGameNeeds) {
  for (const std::string& name : AllMaps()) {
    SCOPED_TRACE(name);
    // A new world for each map keeps the objects of the previous one out of the counts.
    World world;
    std::string error;
    ASSERT_TRUE(world.LoadSceneNow(name, &error)) << error;
    const MapFacts f = Read(world);
    EXPECT_TRUE(f.insideWindow) << f.outside;
    EXPECT_EQ(f.starts.size(), 1u);
    EXPECT_EQ(f.exits.size(), name == "Infinity" ? 0u : 1u);
    EXPECT_GE(f.alarmCars, 1);
    EXPECT_GE(f.ammoBoxes, 1);
    EXPECT_GE(f.ordinary, 10);
    EXPECT_GT(f.blockers.size(), 8u);
  }
}

TEST_F(Maps, StoryDaysGrowHarderAndLarger) {
  std::set<std::string> models;
  // Zero means not seen yet, so a kind that never appears also fails the order checks at the end.
  int firstBoomer = 0;
  int firstTank = 0;
  int lastZombies = 0;
  float lastArea = 0.0f;
  for (int day = 1; day <= 25; ++day) {
    SCOPED_TRACE(SceneName(day));
    World world;
    ASSERT_TRUE(world.LoadSceneNow(SceneName(day)));
    const MapFacts f = Read(world);
    const int zombies = f.ordinary + f.boomers + f.tanks;
    // The total must rise from each day to the next, even where a new stage begins.
    EXPECT_GT(zombies, lastZombies);
    lastZombies = zombies;
    const float area = (f.bounds.x1 - f.bounds.x0) * (f.bounds.z1 - f.bounds.z0);
    // Days 1, 6, 11, 16 and 21 open a stage and may be smaller than the day before, so their area
    // is not compared.
    if ((day - 1) % 5 != 0) {
      EXPECT_GT(area, lastArea);  // larger within a stage
    }
    lastArea = area;
    models.insert(f.zombieKeys.begin(), f.zombieKeys.end());
    if (f.boomers > 0 && firstBoomer == 0) firstBoomer = day;
    if (f.tanks > 0 && firstTank == 0) firstTank = day;
  }
  // The set joins the names of all days, so each day may use just some of the models as long as
  // together they reach the full number.
  EXPECT_EQ(models.size(), content::OrdinaryZombieKeys().size());
  EXPECT_GT(firstBoomer, 5);
  EXPECT_GT(firstTank, firstBoomer);
}

TEST_F(Maps, EveryStoryDayHasAClearWayFromStartToExit) {
  for (int day = 1; day <= 25; ++day) {
    SCOPED_TRACE(SceneName(day));
    World world;
    ASSERT_TRUE(world.LoadSceneNow(SceneName(day)));
    const MapFacts f = Read(world);
    // These asserts protect the first elements read below from an empty list.
    ASSERT_EQ(f.starts.size(), 1u);
    ASSERT_EQ(f.exits.size(), 1u);
    const float length = PathLength(f, f.starts[0], f.exits[0]);
    EXPECT_GT(length, 0.0f) << "no way through";
    // At 3.2 units a second the walk takes well under three minutes.
    EXPECT_LT(length / 3.2f, 180.0f);
  }
}

TEST_F(Maps, PathCheckSeesAWallAcrossTheStreet) {
  // The fixture scene's street is closed by one wall; the check must notice.
  MapFacts f;
  f.bounds = Box{0, 0, 20, 10};
  f.blockers = {Box{0, 3, 20, 3.5f}};
  EXPECT_LT(PathLength(f, Vector3(5, 0, 1), Vector3(5, 0, 8)), 0.0f);
  // The wall now ends at x 18 and closes columns up to ceil(36.9) = 37, leaving 38 to 40 open. The
  // straight way is 14 steps or 7 units; the detour adds 28 steps out and 28 back, so 70 steps or
  // 35 units.
  f.blockers = {Box{0, 3, 18, 3.5f}};
  EXPECT_GT(PathLength(f, Vector3(5, 0, 1), Vector3(5, 0, 8)), 7.0f);
}

TEST_F(Maps, GeneratedFilesAreUpToDate) {
  // Without python3 the generator cannot run, so the test is skipped instead of reported as a
  // failure.
  if (std::system("python3 --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "python3 missing";
  const std::string cmd = std::string("python3 ") + GW_ASSETS_DIR + "/scenes/tools/make_maps.py --check";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << "run assets/scenes/tools/make_maps.py";
}

}  // namespace
}  // namespace gw
