// Textures for sprites.
#include "engine/render/gl/SpriteTextures.h"

#include <cstring>

namespace engine::gl {

// Picks the texture for a sprite: a shared one for no sprite or a plain shape, a cached copy of
// the pixels for a bitmap. That copy is remade when the pixel buffer's address or byte count
// changes.
const Texture& SpriteTextures::Of(const Sprite* sprite) {
  if (!sprite) return *white_;
  switch (sprite->shape) {
    case SpriteShape::Rectangle:
      return *white_;
    case SpriteShape::Circle:
      return *disc_;
    case SpriteShape::RoundedRectangle:
      return *rounded_;
    case SpriteShape::Bitmap:
      break;
  }
  // Negative sizes count as zero; cast directly to size_t they would become huge.
  const std::size_t bytes = static_cast<std::size_t>(sprite->width > 0 ? sprite->width : 0) *
                            static_cast<std::size_t>(sprite->height > 0 ? sprite->height : 0) * 4;
  if (bytes == 0 || sprite->rgba.size() < bytes) return *white_;  // a malformed bitmap: a plain quad
  Entry& e = bitmaps_[sprite];
  if (!e.texture || e.data != sprite->rgba.data() || e.bytes != bytes) {
    e.texture = std::make_shared<Texture>(sprite->width, sprite->height, sprite->name);
    std::memcpy(e.texture->Pixels().data(), sprite->rgba.data(), bytes);
    e.data = sprite->rgba.data();
    e.bytes = bytes;
  }
  return *e.texture;
}

}  // namespace engine::gl
