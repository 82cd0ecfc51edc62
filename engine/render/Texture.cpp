// Textures made in code, and sprites cut from them.
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {
namespace {
std::uint64_t NewTextureId() {
  // Ids start at 1 and the counter is atomic, so textures made on different threads never share
  // one.
  static std::atomic<std::uint64_t> next{1};
  return next++;
}
// Rounding, not truncating, lets a byte survive GetPixel and SetPixel: 0.5 gives 127.5, stored as
// 128.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f)); }
}  // namespace

// A size below 1 becomes 1, and the pixels start opaque white. The buffer is sized from width_ and
// height_, so those must stay declared before pixels_.
Texture::Texture(int width, int height, std::string textureName)
    : name(std::move(textureName)),
      width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 255),
      id_(NewTextureId()) {}

// A copy has its own pixels and a new id, so a cache keyed by id cannot take it for the original;
// its version starts again at 1.
Texture::Texture(const Texture& other)
    : name(other.name),
      filterLinear(other.filterLinear),
      width_(other.width_),
      height_(other.height_),
      pixels_(other.pixels_),
      id_(NewTextureId()) {}

// Writes outside the texture are dropped. The version does not move here: call MarkChanged once
// after a batch of edits to a texture already in use.
void Texture::SetPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  std::uint8_t* p =
      &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
}

// Unlike SetPixel, this clamps: x = -3 reads column 0.
Color Texture::GetPixel(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const std::uint8_t* p =
      &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

std::shared_ptr<Texture> Texture::Solid(Color color) {
  auto t = std::make_shared<Texture>(1, 1, "Solid");
  t->SetPixel(0, 0, color);
  return t;
}

std::shared_ptr<Texture> Texture::Disc(int size) {
  size = std::max(size, 2);
  auto t = std::make_shared<Texture>(size, size, "Disc");
  const float r = size * 0.5f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Distance from the pixel's centre to the disc's. With size 4, r is 2: pixel (1, 0) lies
      // 1.58 away and gets alpha 0.42, the corner pixel 2.12 away and gets 0.
      const float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
      t->SetPixel(x, y, {1, 1, 1, Clamp01(r - d)});  // one pixel of soft edge
    }
  }
  return t;
}

std::shared_ptr<Texture> Texture::Star(int size) {
  size = std::max(size, 2);
  auto t = std::make_shared<Texture>(size, size, "Star");
  const float r = size * 0.5f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Distances from the centre as a share of the half size. At dx 0.5, dy 0 the ray is 0.5, so
      // alpha is 0.8; at dy 0.05 it has fallen to 0.2, alpha 0.32.
      const float dx = std::fabs(x + 0.5f - r) / r, dy = std::fabs(y + 0.5f - r) / r;
      // Two thin rays along the axes, narrowing to their tips, over a small round glow.
      const float ray = std::max(Clamp01(1.0f - dx - 6.0f * dy), Clamp01(1.0f - dy - 6.0f * dx));
      const float glow = Clamp01(1.0f - std::hypot(dx, dy) * 2.5f);
      t->SetPixel(x, y, {1, 1, 1, Clamp01(std::max(ray * 1.6f, glow))});
    }
  }
  return t;
}

std::shared_ptr<Texture> Texture::RoundedRect(int size, int radius) {
  size = std::max(size, 2);
  // A radius over half the size would cross the clamp bounds below, which std::clamp does not
  // allow.
  radius = std::clamp(radius, 0, size / 2);
  auto t = std::make_shared<Texture>(size, size, "RoundedRect");
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Distance outside the inner rectangle whose corners are the circles' centres.
      const float cx = std::clamp(x + 0.5f, static_cast<float>(radius), static_cast<float>(size - radius));
      const float cy = std::clamp(y + 0.5f, static_cast<float>(radius), static_cast<float>(size - radius));
      const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      // With size 8 and radius 2, the corner pixel is 2.12 from its circle's centre and gets alpha
      // 0.38; a pixel on a straight edge is 1.5 away and stays at 1.
      t->SetPixel(x, y, {1, 1, 1, Clamp01(radius - d + 0.5f)});
    }
  }
  return t;
}

Sprite::Sprite(std::shared_ptr<Texture> tex, float ppu, std::string spriteName)
    : name(std::move(spriteName)), texture(std::move(tex)), pixelsPerUnit(ppu > 0 ? ppu : 100.0f) {
  // Reads the member, since tex has been moved from.
  if (texture) rect = {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
}

Vec4 Sprite::UvRect() const {
  if (!texture) return {0, 0, 1, 1};
  // A texture is at least 1x1, so these never divide by zero.
  const float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
  return {rect.x / w, rect.y / h, rect.XMax() / w, rect.YMax() / h};
}

}  // namespace engine
