// LookRotation builds its quaternion by hand; it must turn as the plain construction
// (the basis right, up, forward through glm::quat_cast) does, for every direction.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/math/euler.h"

namespace gw {
namespace {

Quaternion Reference(const Vector3& forward, const Vector3& up) {
  const Vector3 f = glm::normalize(forward);
  Vector3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) r = glm::cross(Vector3(0, 0, 1), f);
  if (glm::length(r) < 1e-6f) r = glm::cross(Vector3(1, 0, 0), f);
  r = glm::normalize(r);
  return glm::normalize(glm::quat_cast(glm::mat3(r, glm::cross(f, r), f)));
}

void ExpectSameTurn(const Vector3& forward, const Vector3& up) {
  const Quaternion q = LookRotation(forward, up);
  EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f) << forward.x << "," << forward.y << "," << forward.z;
  EXPECT_NEAR(std::fabs(glm::dot(q, Reference(forward, up))), 1.0f, 1e-5f)
      << forward.x << "," << forward.y << "," << forward.z;
  const Vector3 seen = q * Vector3(0, 0, 1);
  const Vector3 f = glm::normalize(forward);
  EXPECT_NEAR(seen.x, f.x, 1e-5f);
  EXPECT_NEAR(seen.y, f.y, 1e-5f);
  EXPECT_NEAR(seen.z, f.z, 1e-5f);
}

TEST(LookRotationTest, TurnsAsThePlainConstruction) {
  // Each branch of the matrix-to-quaternion step: facing ahead, behind, left, right,
  // straight up and down (no right vector from the up axis), and tilted.
  const Vector3 directions[] = {{0, 0, 1},  {0, 0, -1}, {1, 0, 0},    {-1, 0, 0},       {0, 1, 0},
                                {0, -1, 0}, {0.3f, -0.8f, -0.5f}, {-2, 0.1f, -7}, {5, 5, 0.001f}};
  for (const Vector3& d : directions) ExpectSameTurn(d, Vector3(0, 1, 0));
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> any(-1.0f, 1.0f);
  for (int i = 0; i < 2000; ++i) {
    const Vector3 d(any(rng), any(rng), any(rng));
    if (glm::length(d) < 1e-3f) continue;
    ExpectSameTurn(d, Vector3(0, 1, 0));
    ExpectSameTurn(d, glm::normalize(Vector3(any(rng), any(rng), any(rng)) + Vector3(0, 2, 0)));
  }
}

TEST(LookRotationTest, NoDirectionIsNoTurn) {
  EXPECT_EQ(LookRotation(Vector3(0.0f), Vector3(0, 1, 0)), IdentityRotation());
}

}  // namespace
}  // namespace gw
