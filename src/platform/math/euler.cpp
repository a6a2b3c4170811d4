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
  const float len = glm::length(forward);
  if (len < 1e-6f) return IdentityRotation();
  const Vector3 f = forward / len;
  Vector3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) {
    // Looking straight along `up`: pick any right vector perpendicular to it.
    r = glm::cross(Vector3(0, 0, 1), f);
    if (glm::length(r) < 1e-6f) r = glm::cross(Vector3(1, 0, 0), f);
  }
  r = glm::normalize(r);
  const Vector3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}

}  // namespace gw
