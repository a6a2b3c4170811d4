#include "platform/math/euler.h"

#include <cmath>

namespace gw {

namespace {
constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;
}  // namespace

float WrapDegrees(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  if (a < 0.0f) a += 360.0f;
  // -1e-7 + 360 rounds to 360 in float; that is the angle 0.
  if (a >= 360.0f) a -= 360.0f;
  return a;
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
  return glm::angleAxis(degrees * kDegToRad, glm::normalize(axis));
}

Quaternion EulerToQuaternion(const Vector3& e) {
  const Quaternion qx = glm::angleAxis(e.x * kDegToRad, Vector3(1, 0, 0));
  const Quaternion qy = glm::angleAxis(e.y * kDegToRad, Vector3(0, 1, 0));
  const Quaternion qz = glm::angleAxis(e.z * kDegToRad, Vector3(0, 0, 1));
  // Applied right to left: roll, then pitch, then yaw.
  return glm::normalize(qy * qx * qz);
}

Vector3 QuaternionToEuler(const Quaternion& q) {
  // With M = Ry * Rx * Rz: M[1][2] = -sin(pitch), M[0][2] = sin(yaw)cos(pitch),
  // M[2][2] = cos(yaw)cos(pitch), M[1][0] = cos(pitch)sin(roll), M[1][1] = cos(pitch)cos(roll)
  // (row, column). glm stores matrices column-major: m[col][row].
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  const float m12 = m[2][1];
  float pitch, yaw, roll;
  if (std::fabs(m12) < 0.99999f) {
    pitch = std::asin(-m12);
    yaw = std::atan2(m[2][0], m[2][2]);
    roll = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: M = Ry * Rx(+-90); M[0][0] = cos(yaw), M[2][0] = -sin(yaw).
    pitch = m12 < 0.0f ? 1.5707963267948966f : -1.5707963267948966f;
    yaw = std::atan2(-m[0][2], m[0][0]);
    roll = 0.0f;
  }
  return Vector3(WrapDegrees(pitch * kRadToDeg), WrapDegrees(yaw * kRadToDeg),
                 WrapDegrees(roll * kRadToDeg));
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  // Every actor turns with this each frame: one square root and one division per
  // vector, and the matrix-to-quaternion step written out for the basis at hand.
  const float len2 = glm::dot(forward, forward);
  if (len2 < 1e-12f) return IdentityRotation();
  const Vector3 f = forward * (1.0f / std::sqrt(len2));
  Vector3 r = glm::cross(up, f);
  float r2 = glm::dot(r, r);
  if (r2 < 1e-12f) {
    // Looking straight along `up`: pick any right vector perpendicular to it.
    r = glm::cross(Vector3(0, 0, 1), f);
    r2 = glm::dot(r, r);
    if (r2 < 1e-12f) {
      r = glm::cross(Vector3(1, 0, 0), f);
      r2 = glm::dot(r, r);
    }
  }
  r *= 1.0f / std::sqrt(r2);
  const Vector3 u = glm::cross(f, r);
  // The rotation whose columns are right, up and forward (as glm::quat_cast would build
  // it: from the largest of the four squared components, for accuracy).
  const float m00 = r.x, m11 = u.y, m22 = f.z;
  const float four[4] = {m00 + m11 + m22, m00 - m11 - m22, m11 - m00 - m22, m22 - m00 - m11};  // 4c^2 - 1
  int biggest = 0;
  for (int i = 1; i < 4; ++i) {
    if (four[i] > four[biggest]) biggest = i;
  }
  const float big = std::sqrt(four[biggest] + 1.0f) * 0.5f;
  const float k = 0.25f / big;
  Quaternion q;
  switch (biggest) {
    case 0: q = Quaternion(big, (u.z - f.y) * k, (f.x - r.z) * k, (r.y - u.x) * k); break;
    case 1: q = Quaternion((u.z - f.y) * k, big, (r.y + u.x) * k, (f.x + r.z) * k); break;
    case 2: q = Quaternion((f.x - r.z) * k, (r.y + u.x) * k, big, (u.z + f.y) * k); break;
    default: q = Quaternion((r.y - u.x) * k, (f.x + r.z) * k, (u.z + f.y) * k, big); break;
  }
  return q;
}

}  // namespace gw
