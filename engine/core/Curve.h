#pragma once
// Authored functions of a normalized time: float curves made of keyframes with
// Hermite tangents, and colour gradients made of colour and alpha keys.
// Outside the first and last key a curve holds the end value.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;   // slope arriving at the key
  float outTangent = 0.0f;  // slope leaving the key
};

class Curve {
 public:
  Curve() = default;
  explicit Curve(std::vector<Keyframe> keys);

  float Evaluate(float t) const;
  const std::vector<Keyframe>& Keys() const { return keys_; }
  bool Empty() const { return keys_.empty(); }
  float Duration() const { return keys_.empty() ? 0.0f : keys_.back().time - keys_.front().time; }

  // Common shapes.
  static Curve Constant(float value);
  static Curve Linear(float t0, float v0, float t1, float v1);
  static Curve EaseInOut(float t0, float v0, float t1, float v1);  // flat tangents at both ends
  // Straight lines between the given (time, value) points.
  static Curve Polyline(const std::vector<Vec2>& points);

 private:
  std::vector<Keyframe> keys_;  // sorted by time
};

struct ColorKey {
  Color color;
  float time = 0.0f;
};

struct AlphaKey {
  float alpha = 1.0f;
  float time = 0.0f;
};

class Gradient {
 public:
  enum class Mode { Blend, Fixed };

  Gradient() = default;
  Gradient(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas, Mode mode = Mode::Blend);

  Color Evaluate(float t) const;
  static Gradient Solid(Color c);
  // From one colour to another, alpha included.
  static Gradient Between(Color from, Color to);

  Mode mode = Mode::Blend;

 private:
  std::vector<ColorKey> colors_;
  std::vector<AlphaKey> alphas_;
};

}  // namespace engine
