#pragma once
// Vectors, rotations and the small numeric helpers the whole game shares.
//
// Axes: x sideways (right), y up, z forward (the direction of progress). The
// numbers follow the usual left-handed game convention: a rotation of +90
// degrees about y turns forward (+z) into right (+x).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstdint>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

inline Quat IdentityQuat() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }

// A rotation from Euler angles in degrees, applied z first, then x, then y.
Quat EulerDegrees(Vec3 degrees);
inline Quat EulerDegrees(float x, float y, float z) { return EulerDegrees(Vec3(x, y, z)); }
// The Euler angles in degrees (each in [0, 360)) of a rotation; inverse of EulerDegrees.
Vec3 ToEulerDegrees(Quat q);
// A rotation whose forward (+z) looks along `forward`, with `up` as close to +y as possible.
Quat LookRotation(Vec3 forward, Vec3 up = Vec3(0.0f, 1.0f, 0.0f));
// The angle in degrees between two rotations.
float AngleDegrees(Quat a, Quat b);

// Rounds to the nearest integer, an exact half going to the even one (2.5 -> 2, -2.5 -> -2).
int RoundToEven(float v);
inline int RoundToEven(double v) { return RoundToEven(static_cast<float>(v)); }

inline float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float LerpClamped(float a, float b, float t) { return Lerp(a, b, Clamp01(t)); }
// Where v lies between a and b, clamped to 0..1 (0 when a == b).
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
inline bool Approximately(float a, float b, float eps = 1e-6f) { return std::fabs(a - b) <= eps; }

// A rectangle: position of its lower-left corner and its size.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  float XMax() const { return x + width; }
  float YMax() const { return y + height; }
  Vec2 Min() const { return {x, y}; }
  Vec2 Max() const { return {x + width, y + height}; }
  Vec2 Size() const { return {width, height}; }
  Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  bool operator==(const Rect&) const = default;
};

// An RGBA colour, each channel 0..1.
struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static Color Lerp(Color a, Color b, float t);
  bool operator==(const Color&) const = default;
};

}  // namespace engine
