// Pickup icons as signed-distance shapes, sampled once per pixel with one
// pixel of soft edge, so they read well small and large.
#include "content/powerups/EffectIcons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "engine/core/Math.h"

namespace content {
namespace {

using engine::Color;
using engine::Vec2;

constexpr int kIconPixels = 64;
constexpr float kPixelsPerUnit = 100.0f;  // 0.64 units across over a one-unit cell
const Color kRim = Color::White();
const Color kGlyph = Color::White();

// Distance from p to the segment a-b.
float Segment(Vec2 p, Vec2 a, Vec2 b) {
  // Projects p onto the line and clamps to the ends, so beyond an end the distance is to that end
  // point and strokes get round caps. The points a and b must differ, or the division is zero by
  // zero.
  const Vec2 ab = b - a;
  const float t = engine::Clamp01(glm::dot(p - a, ab) / glm::dot(ab, ab));
  return glm::length(p - (a + ab * t));
}

// Positive inside the triangle, by the distance to its nearest edge (any winding).
float Triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  // The sign tells on which side of the line u-v the point q lies. Three equal signs mean inside,
  // and accepting either sign is what makes the winding irrelevant.
  auto side = [](Vec2 q, Vec2 u, Vec2 v) { return (v.x - u.x) * (q.y - u.y) - (v.y - u.y) * (q.x - u.x); };
  const float s1 = side(p, a, b), s2 = side(p, b, c), s3 = side(p, c, a);
  const bool inside = (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
  const float edge = std::min({Segment(p, a, b), Segment(p, b, c), Segment(p, c, a)});
  return inside ? edge : -edge;
}

// Coverage (0..1) of the glyph at p, in units where the icon spans -1..1 and y points up.
using Glyph = std::function<float(Vec2)>;

// Turns a signed distance into soft coverage: 0.5 right on the edge, 1 from half a pixel inside, 0
// from half a pixel outside.
float Cover(float insideBy, float pixel) { return engine::Clamp01(insideBy / pixel + 0.5f); }

float Strokes(Vec2 p, std::initializer_list<std::array<Vec2, 2>> lines, float halfWidth, float pixel) {
  // The nearest line wins before coverage is taken, so strokes that meet merge without a seam. The
  // large start value makes an empty list cover nothing.
  float d = 1e9f;
  for (const auto& l : lines) d = std::min(d, Segment(p, l[0], l[1]));
  return Cover(halfWidth - d, pixel);
}

float Snowflake(Vec2 p, float px) {
  float c = 0.0f;
  for (int i = 0; i < 3; ++i) {
    // Three axes 60 degrees apart, the first upright; s draws each one both ways, which gives six
    // arms.
    const float a = engine::kPi / 3.0f * static_cast<float>(i) + engine::kPi / 2.0f;
    const Vec2 d(std::cos(a), std::sin(a));
    const Vec2 n(-d.y, d.x);
    for (float s : {1.0f, -1.0f}) {
      const Vec2 tip = d * 0.55f * s, fork = d * 0.33f * s;
      // For the upright arm the stem ends at (0, 0.55) and the barbs run from (0, 0.33) to (-0.14,
      // 0.47) and (0.14, 0.47).
      c = std::max(
          c, Strokes(p, {{Vec2(0.0f), tip}, {fork, fork + (d * s + n) * 0.14f}, {fork, fork + (d * s - n) * 0.14f}},
                     0.06f, px));
    }
  }
  return c;
}

// The larger of two inside distances joins the shapes. The triangle's base corners, 0.29 out at y
// -0.05, lie within the circle, which is about 0.30 wide to each side there, so no corner shows.
float InkDrop(Vec2 p, float px) {
  const float round = 0.32f - glm::length(p - Vec2(0.0f, -0.15f));
  const float tip = Triangle(p, Vec2(0.0f, 0.6f), Vec2(-0.29f, -0.05f), Vec2(0.29f, -0.05f));
  return Cover(std::max(round, tip), px);
}

float Clock(Vec2 p, float px) {
  // The ring runs from radius 0.39 to 0.53. The upright hand, 0.33 long with a cap of 0.06, just
  // reaches its inner edge.
  const float ring = 0.07f - std::fabs(glm::length(p) - 0.46f);
  const float hands = Strokes(p, {{Vec2(0.0f), Vec2(0.0f, 0.33f)}, {Vec2(0.0f), Vec2(0.24f, -0.1f)}}, 0.06f, px);
  return std::max(Cover(ring, px), hands);
}

float Arrows(Vec2 p, float px) {
  // The shafts end at 0.3, past the heads' base at 0.25, so no gap opens between them. The left
  // arrow is the right one turned by half a circle.
  const float shafts =
      Strokes(p, {{Vec2(-0.45f, 0.2f), Vec2(0.3f, 0.2f)}, {Vec2(0.45f, -0.2f), Vec2(-0.3f, -0.2f)}}, 0.07f, px);
  const float right = Cover(Triangle(p, Vec2(0.55f, 0.2f), Vec2(0.25f, 0.42f), Vec2(0.25f, -0.02f)), px);
  const float left = Cover(Triangle(p, Vec2(-0.55f, -0.2f), Vec2(-0.25f, 0.02f), Vec2(-0.25f, -0.42f)), px);
  return std::max({shafts, right, left});
}

// Two strokes share each peak, so their round ends close the point; the upper chevron is the lower
// one moved up by 0.43.
float Chevrons(Vec2 p, float px) {
  return Strokes(p,
                 {{Vec2(-0.38f, -0.38f), Vec2(0.0f, -0.05f)},
                  {Vec2(0.38f, -0.38f), Vec2(0.0f, -0.05f)},
                  {Vec2(-0.38f, 0.05f), Vec2(0.0f, 0.38f)},
                  {Vec2(0.38f, 0.05f), Vec2(0.0f, 0.38f)}},
                 0.08f, px);
}

std::shared_ptr<const engine::Sprite> Draw(const char* name, Color badge, const Glyph& glyph) {
  auto texture = std::make_shared<engine::Texture>(kIconPixels, kIconPixels, name);
  // The icon lambdas work out the same value for their glyphs; the two must stay equal or the
  // edges differ in softness.
  const float px = 2.0f / kIconPixels;  // one pixel in icon units
  for (int y = 0; y < kIconPixels; ++y) {
    for (int x = 0; x < kIconPixels; ++x) {
      // Texture rows run from the top; icon space has y up.
      const Vec2 p((static_cast<float>(x) + 0.5f) * px - 1.0f, 1.0f - (static_cast<float>(y) + 0.5f) * px);
      const float r = glm::length(p);
      // The disc stops at 0.97 so that its soft edge, half a pixel or about 0.016 wide outside,
      // still fits in the texture.
      const float disc = Cover(0.97f - r, px);
      const float face = Cover(0.86f - r, px);
      // Multiplying by the face keeps the glyph off the rim, however far its shape reaches.
      const float mark = glyph(p) * face;
      Color c = Color::Lerp(kRim, badge, face);
      c = Color::Lerp(c, kGlyph, mark);
      // Set last, so the disc alone decides transparency. Pixels outside it keep the rim's white
      // under zero alpha.
      c.a = disc;
      texture->SetPixel(x, y, c);
    }
  }
  return std::make_shared<engine::Sprite>(texture, kPixelsPerUnit, name);
}

}  // namespace

// The first call draws all five icons and later calls share them. The enum value is the index, so
// the list must keep the order of EffectIcon and grow with it.
std::shared_ptr<const engine::Sprite> EffectIconSprite(EffectIcon icon) {
  static const std::array<std::shared_ptr<const engine::Sprite>, 5> icons = {
      Draw("FreezingIcon", {0.35f, 0.70f, 0.95f, 1.0f}, [](Vec2 p) { return Snowflake(p, 2.0f / kIconPixels); }),
      Draw("InkIcon", {0.45f, 0.25f, 0.60f, 1.0f}, [](Vec2 p) { return InkDrop(p, 2.0f / kIconPixels); }),
      Draw("SlowMotionIcon", {0.95f, 0.70f, 0.15f, 1.0f}, [](Vec2 p) { return Clock(p, 2.0f / kIconPixels); }),
      Draw("SwapIcon", {0.25f, 0.70f, 0.35f, 1.0f}, [](Vec2 p) { return Arrows(p, 2.0f / kIconPixels); }),
      Draw("TeleportIcon", {0.95f, 0.45f, 0.20f, 1.0f}, [](Vec2 p) { return Chevrons(p, 2.0f / kIconPixels); }),
  };
  return icons[static_cast<std::size_t>(icon)];
}

}  // namespace content
