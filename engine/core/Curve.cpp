/*
 * Evaluates values over time: Curve joins number keys with cubic segments, Gradient blends colour
 * and alpha keys separately. Constructors sort the keys by time, and both evaluations rely on that
 * order. Outside the keys the nearest end value holds. The factory functions only choose keys and
 * tangents, so every shape goes through the same evaluation.
 */
#include "engine/core/Curve.h"

#include <algorithm>

namespace engine {

// The stable sort keeps keys of equal time in the order given, which decides the values on either
// side of a jump.
Curve::Curve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

float Curve::Evaluate(float t) const {
  if (keys_.empty()) return 0.0f;
  if (t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  // The segment holding t: keys_[i] <= t < keys_[i + 1].
  auto it = std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
  const Keyframe& a = *(it - 1);
  const Keyframe& b = *it;
  const float dt = b.time - a.time;
  if (dt <= 0.0f) return b.value;
  const float s = (t - a.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  // Cubic Hermite weights. Tangents are slopes per unit of time, hence the factor dt below.
  // EaseInOut(0, 0, 1, 10) at 0.25 has h01 = 0.15625 and gives 1.5625.
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

Curve Curve::Constant(float value) { return Curve({{0.0f, value, 0.0f, 0.0f}, {1.0f, value, 0.0f, 0.0f}}); }

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) { return Curve({{t0, v0, 0, 0}, {t1, v1, 0, 0}}); }

Curve Curve::Polyline(const std::vector<Vec2>& points) {
  std::vector<Keyframe> keys;
  for (std::size_t i = 0; i < points.size(); ++i) {
    Keyframe k{points[i].x, points[i].y, 0, 0};
    // Each side of a key takes the slope of its own segment, which keeps the segments straight.
    // For (0,0), (1,2), (3,2) the middle key gets 2 coming in and 0 going out.
    if (i > 0) {
      const Vec2 d = points[i] - points[i - 1];
      k.inTangent = d.x != 0 ? d.y / d.x : 0;
    }
    if (i + 1 < points.size()) {
      const Vec2 d = points[i + 1] - points[i];
      k.outTangent = d.x != 0 ? d.y / d.x : 0;
    }
    keys.push_back(k);
  }
  return Curve(std::move(keys));
}

Gradient::Gradient(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas, Mode m)
    : mode(m), colors_(std::move(colors)), alphas_(std::move(alphas)) {
  std::stable_sort(colors_.begin(), colors_.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  std::stable_sort(alphas_.begin(), alphas_.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
}

namespace {
// Interpolates keys of any kind by time; `get` reads a key's value, `mix` blends two.
template <class Key, class Get, class Mix>
auto Sample(const std::vector<Key>& keys, float t, Gradient::Mode mode, Get get, Mix mix) -> decltype(get(keys[0])) {
  // Needs at least one key; Evaluate checks for empty lists before calling.
  if (t <= keys.front().time) return get(keys.front());
  if (t >= keys.back().time) return get(keys.back());
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (t < keys[i].time) {
      // Fixed takes the key ahead: with keys at 0, 0.5 and 1, t = 0.2 gives the value at 0.5.
      if (mode == Gradient::Mode::Fixed) return get(keys[i]);
      const float span = keys[i].time - keys[i - 1].time;
      const float s = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
      return mix(get(keys[i - 1]), get(keys[i]), s);
    }
  }
  // A NaN t fails every comparison above and ends here.
  return get(keys.back());
}
}  // namespace

Color Gradient::Evaluate(float t) const {
  Color c = Color::White();
  if (!colors_.empty()) {
    c = Sample(
        colors_, t, mode, [](const ColorKey& k) { return k.color; },
        [](Color a, Color b, float s) { return Color::Lerp(a, b, s); });
  }
  // Alpha comes from the alpha keys alone; any alpha in the colour keys is overwritten. That is
  // why Solid and Between pass it on as keys.
  c.a = alphas_.empty() ? 1.0f
                        : Sample(
                              alphas_, t, mode, [](const AlphaKey& k) { return k.alpha; },
                              [](float a, float b, float s) { return Lerp(a, b, s); });
  return c;
}

Gradient Gradient::Solid(Color c) { return Gradient({{c, 0.0f}}, {{c.a, 0.0f}}); }

Gradient Gradient::Between(Color from, Color to) {
  return Gradient({{from, 0.0f}, {to, 1.0f}}, {{from.a, 0.0f}, {to.a, 1.0f}});
}

}  // namespace engine
