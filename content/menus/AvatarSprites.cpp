#include "content/menus/AvatarSprites.h"

#include <algorithm>
#include <cmath>

namespace content::menus {

namespace {

constexpr int kSize = 128;

// Coverage of a rounded box centred at (cx, cy) with half sizes (hx, hy). A
// pixel more than half a pixel beyond the corner's radius on either axis is
// outside whatever the other axis says: most of a sprite's pixels stop there.
float Box(float x, float y, float cx, float cy, float hx, float hy, float r) {
  const float qx = std::fabs(x - cx) - (hx - r);
  const float qy = std::fabs(y - cy) - (hy - r);
  if (qx >= r + 0.5f || qy >= r + 0.5f) return 0.0f;
  // hypotf's own result, without its call: the sum in double is exact and its root rounds once.
  const double ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  const float outside = static_cast<float>(std::sqrt(ox * ox + oy * oy));
  const float d = outside + std::min(std::max(qx, qy), 0.0f) - r;
  return std::clamp(0.5f - d, 0.0f, 1.0f);
}

engine::Color Over(engine::Color under, engine::Color c, float a) {
  const float ca = c.a * a;
  const float outA = ca + under.a * (1.0f - ca);
  if (outA <= 0.0f) return {0, 0, 0, 0};
  auto mix = [&](float top, float bottom) { return (top * ca + bottom * under.a * (1.0f - ca)) / outA; };
  return {mix(c.r, under.r), mix(c.g, under.g), mix(c.b, under.b), outA};
}

engine::Color Shade(engine::Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Lays `c` with coverage `a` over the pixel `under`. Nothing laid over a clear
// pixel (all 0) or an opaque one leaves it exactly as Over would, so most of
// the sprite's pixels skip the blend.
inline void Lay(engine::Color& under, engine::Color c, float a) {
  if (a == 0.0f && (under.a == 0.0f || under.a == 1.0f)) return;
  under = Over(under, c, a);
}

}  // namespace

std::shared_ptr<const engine::Sprite> AvatarSprite(engine::Color body, bool selected) {
  auto tex = std::make_shared<engine::Texture>(kSize, kSize, selected ? "AvatarSelected" : "Avatar");
  const engine::Color white{1, 1, 1, 1}, ink{0.1f, 0.1f, 0.14f, 1}, beak{0.98f, 0.62f, 0.18f, 1};
  const engine::Color frame{0.30f, 0.85f, 0.40f, 1};
  for (int py = 0; py < kSize; ++py) {
    for (int px = 0; px < kSize; ++px) {
      // y grows upward in the drawing below; texture rows run from the top.
      const float x = px + 0.5f, y = kSize - (py + 0.5f);
      engine::Color c{0, 0, 0, 0};
      if (selected) Lay(c, frame, Box(x, y, 64, 64, 62, 62, 22) - Box(x, y, 64, 64, 55, 55, 18));
      Lay(c, Shade(body, 0.7f), Box(x, y, 64, 46, 38, 30, 10));  // the body's darker side
      Lay(c, body, Box(x, y, 64, 58, 38, 36, 12));               // the block
      Lay(c, Shade(body, 1.25f), Box(x, y, 64, 86, 30, 8, 6));   // the lit top
      for (float ex : {50.0f, 78.0f}) {
        Lay(c, white, Box(x, y, ex, 66, 9, 10, 8));
        Lay(c, ink, Box(x, y, ex + 2, 64, 4, 5, 4));
      }
      Lay(c, beak, Box(x, y, 64, 48, 10, 6, 4));
      Lay(c, Shade(body, 0.6f), Box(x, y, 46, 18, 8, 8, 3));  // feet
      Lay(c, Shade(body, 0.6f), Box(x, y, 82, 18, 8, 8, 3));
      if (selected) {  // a tick in the upper right corner
        const float t1 = std::fabs((x - 96) + (y - 98)) / 1.414f, t2 = std::fabs((x - 104) - (y - 102)) / 1.414f;
        const bool onShort = x > 92 && x < 100 && y > 90 && y < 102;
        const bool onLong = x > 98 && x < 116 && y > 92 && y < 116;
        float a = 0.0f;
        if (onShort) a = std::max(a, std::clamp(3.5f - t1, 0.0f, 1.0f));
        if (onLong) a = std::max(a, std::clamp(3.5f - t2 + 0.0f, 0.0f, 1.0f));
        Lay(c, frame, Box(x, y, 104, 104, 18, 18, 18));
        Lay(c, white, a);
      }
      tex->SetPixel(px, py, c);
    }
  }
  return std::make_shared<engine::Sprite>(tex, 100.0f, selected ? "AvatarSelected" : "Avatar");
}

}  // namespace content::menus
