/*
 * Converts between Euler angles, quaternions and look directions, and holds the rounding and
 * colour blending helpers. EulerDegrees and ToEulerDegrees depend on the same y * x * z product,
 * so its order must change in both or in neither.
 */
#include "engine/core/Math.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Quat EulerDegrees(Vec3 degrees) {
  const Vec3 r = degrees * kDegToRad;
  const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
  const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
  const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
  return glm::normalize(qy * qx * qz);
}

static float Wrap360(float deg) {
  float w = std::fmod(deg, 360.0f);
  if (w < 0.0f) w += 360.0f;
  // A tiny negative angle such as -1e-9 plus 360 rounds to exactly 360, which has to read as 0.
  if (w >= 360.0f) w -= 360.0f;
  return w;
}

Vec3 ToEulerDegrees(Quat q) {
  // Inverse of R = Ry * Rx * Rz.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // m[col][row]; element (row 1, col 2) = -sin(x).
  const float sx = -m[2][1];
  float x, y, z;
  if (std::fabs(sx) < 0.9999999f) {
    x = std::asin(sx);
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {  // gimbal lock: fold z into y
    // With x at a right angle, y and z turn about the same axis and only their combination can be
    // recovered.
    x = sx > 0 ? kPi / 2 : -kPi / 2;
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {Wrap360(x * kRadToDeg), Wrap360(y * kRadToDeg), Wrap360(z * kRadToDeg)};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  if (glm::dot(forward, forward) < 1e-12f) return IdentityQuat();
  const Vec3 z = glm::normalize(forward);
  Vec3 x = glm::cross(up, z);
  if (glm::dot(x, x) < 1e-12f) x = glm::cross(Vec3(0, 0, 1), z);  // forward parallel to up
  // Still zero when both forward and up lie along z.
  if (glm::dot(x, x) < 1e-12f) x = Vec3(1, 0, 0);
  x = glm::normalize(x);
  const Vec3 y = glm::cross(z, x);
  return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

float AngleDegrees(Quat a, Quat b) {
  // q and -q are the same rotation, hence the absolute value; rounding can push the product past
  // 1, where acos gives NaN.
  const float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
  return 2.0f * std::acos(d > 1.0f ? 1.0f : d) * kRadToDeg;
}

int RoundToEven(float v) {
  const float floor = std::floor(v);
  const float diff = v - floor;
  int result = static_cast<int>(floor);
  if (diff > 0.5f || (diff == 0.5f && (result & 1) != 0)) ++result;
  return result;
}

Color Color::Lerp(Color a, Color b, float t) {
  t = Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace engine
