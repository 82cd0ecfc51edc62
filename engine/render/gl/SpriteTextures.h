#pragma once
// Textures for the UI's sprites (internal): a bitmap sprite's pixels, or a
// shape drawn once (a white rectangle, a disc, a rounded rectangle whose
// corner is a quarter of the texture, for nine-slicing). Cached per sprite;
// a bitmap whose size or storage changes is made again.
#include <memory>
#include <unordered_map>

#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"

namespace engine::gl {

class SpriteTextures {
 public:
  static constexpr int kShapeSize = 128;
  static constexpr int kCornerRadius = 32;  // texels of the rounded rectangle's corner

  const Texture& Of(const Sprite* sprite);

 private:
  struct Entry {
    std::shared_ptr<Texture> texture;
    const void* data = nullptr;
    std::size_t bytes = 0;
  };
  std::shared_ptr<Texture> white_ = Texture::Solid(Color::White());
  std::shared_ptr<Texture> disc_ = Texture::Disc(kShapeSize);
  std::shared_ptr<Texture> rounded_ = Texture::RoundedRect(kShapeSize, kCornerRadius);
  std::unordered_map<const Sprite*, Entry> bitmaps_;
};

}  // namespace engine::gl
