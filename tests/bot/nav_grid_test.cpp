#include "bot/bot_grid.h"

#include <gtest/gtest.h>

namespace gw::bot {
namespace {

// A yard 40 x 40 with walls around it.
std::vector<Footprint> Yard() {
  return {{-20.5f, -20.5f, 20.5f, -20.0f}, {-20.5f, 20.0f, 20.5f, 20.5f},
          {-20.5f, -20.5f, -20.0f, 20.5f}, {20.0f, -20.5f, 20.5f, 20.5f}};
}

std::vector<Footprint> With(std::vector<Footprint> base, std::initializer_list<Footprint> more) {
  base.insert(base.end(), more);
  return base;
}

// Every leg of the path can be walked straight and the path ends at the goal.
void ExpectWalkable(const NavGrid& grid, const Vector3& a, const std::vector<Vector3>& path, const Vector3& goal,
                    float tolerance) {
  ASSERT_FALSE(path.empty());
  Vector3 from = a;
  for (const Vector3& p : path) {
    EXPECT_TRUE(grid.WalkClear(from, p)) << "leg to " << p.x << "," << p.z;
    from = p;
  }
  EXPECT_NEAR(path.back().x, goal.x, tolerance);
  EXPECT_NEAR(path.back().z, goal.z, tolerance);
}

TEST(NavGrid, PathsGoAroundObstaclesAndEndAtTheGoal) {
  struct Case {
    const char* name;
    std::vector<Footprint> map;
    Vector3 a, b;
    std::size_t maxLegs;
  };
  const Case cases[] = {
      {"open yard: one straight leg", Yard(), {-15, 0, -15}, {15, 0, 15}, 1},
      // A wall across the middle with a gap at its north end.
      {"wall with a gap", With(Yard(), {{-1.0f, -20.0f, 1.0f, 14.0f}}), {-10, 0, -10}, {10, 0, -10}, 4},
      // A parked car (a small box) right on the straight line.
      {"car in the way", With(Yard(), {{-1.0f, -2.5f, 1.0f, 2.5f}}), {-8, 0, 0}, {8, 0, 0}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavGrid grid;
    grid.Build(c.map);
    const std::vector<Vector3> path = grid.Path(c.a, c.b);
    ExpectWalkable(grid, c.a, path, c.b, 0.01f);
    EXPECT_LE(path.size(), c.maxLegs);
  }
}

TEST(NavGrid, UnreachableGoalGivesNoPath) {
  // The goal is walled in on all four sides.
  NavGrid grid;
  grid.Build(With(Yard(), {{5.0f, 5.0f, 15.0f, 5.5f}, {5.0f, 14.5f, 15.0f, 15.0f}, {5.0f, 5.0f, 5.5f, 15.0f},
                           {14.5f, 5.0f, 15.0f, 15.0f}}));
  EXPECT_TRUE(grid.Path({-10, 0, -10}, {10, 0, 10}).empty());
  EXPECT_FALSE(grid.Path({-10, 0, -10}, {-12, 0, 10}).empty());
}

TEST(NavGrid, GoalInsideAnObstacleLeadsToItsNearestOpenSide) {
  // An exit drawn half inside the east wall: the path ends beside the wall, not in it.
  NavGrid grid;
  grid.Build(Yard());
  const std::vector<Vector3> path = grid.Path({0, 0, 0}, {20.2f, 0, 0});
  ASSERT_FALSE(path.empty());
  EXPECT_TRUE(grid.Walkable(path.back()));
  EXPECT_GT(path.back().x, 18.0f);
  EXPECT_LT(path.back().x, 20.0f);
}

TEST(NavGrid, SightIsBlockedBySolidsOnlyWalkingAlsoByClearance) {
  NavGrid grid(0.5f, 0.7f);
  grid.Build(With(Yard(), {{-0.15f, -5.0f, 0.15f, 5.0f}}));  // a thin fence
  EXPECT_FALSE(grid.SightClear({-5, 0, 0}, {5, 0, 0}));
  EXPECT_TRUE(grid.SightClear({-5, 0, 0}, {-1, 0, 0}));
  // Passing 0.6 m beside the fence's end: a bullet flies by, the character would rub it.
  EXPECT_TRUE(grid.SightClear({-5, 0, 5.6f}, {5, 0, 5.6f}));
  EXPECT_FALSE(grid.WalkClear({-5, 0, 5.6f}, {5, 0, 5.6f}));
  EXPECT_TRUE(grid.WalkClear({-5, 0, 7.0f}, {5, 0, 7.0f}));
  EXPECT_FALSE(grid.Walkable({0, 0, 0}));
  EXPECT_LT(grid.Clearance({0.6f, 0, 0}), 1.0f);
  EXPECT_GT(grid.Clearance({10, 0, 10}), 3.0f);
}

TEST(NavGrid, AnEmptyMapWalksStraightToTheGoal) {
  NavGrid grid;
  grid.Build({});
  EXPECT_TRUE(grid.Empty());
  const std::vector<Vector3> path = grid.Path({0, 0, 0}, {3, 0, 4});
  ASSERT_EQ(path.size(), 1u);
  EXPECT_FLOAT_EQ(path[0].z, 4.0f);
}

}  // namespace
}  // namespace gw::bot
