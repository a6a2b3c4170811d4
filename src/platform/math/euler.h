#pragma once

#include "platform/math/vector.h"

namespace gw {

// Euler angles are degrees (x pitch, y yaw, z roll), applied as roll about z first,
// then pitch about x, then yaw about y, all in the world frame. Positive pitch tips
// the nose (forward, +z) down; positive yaw turns forward toward +x.
Quaternion EulerToQuaternion(const Vector3& eulerDegrees);

// Reads the angles back from a rotation. Every component lies in [0, 360), so a pitch
// of -0.8 reads as 359.2. At a pitch of +-90 degrees yaw and roll are not separable;
// the roll is then reported as 0 and the whole turn as yaw.
Vector3 QuaternionToEuler(const Quaternion& rotation);

// Wraps an angle in degrees into [0, 360).
float WrapDegrees(float degrees);

// Rotation that turns forward (+z) to `forward` with its up as close to `up` as
// possible. A zero or vertical-without-alternative direction gives the identity.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0, 1, 0));

// Rotation of `degrees` about `axis` (any length but zero).
Quaternion AngleAxis(float degrees, const Vector3& axis);

}  // namespace gw
