#pragma once
// Draws a sprite as a quad in its object's x-y plane (facing along -z),
// tinted by a colour; the sprite's pivot sits at the object's position.
#include <memory>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

class SpriteRenderer : public Renderer {
 public:
  SpriteRenderer() : Renderer(RendererKind::Sprite) { castShadows = false; }
  explicit SpriteRenderer(std::shared_ptr<const Sprite> s) : SpriteRenderer() { sprite = std::move(s); }

  std::shared_ptr<const Sprite> sprite;
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;
  bool billboard = false;  // turn to face each camera
  // Motion of the looks alone, worked out as it is drawn (the transform stays
  // as it stands): a turn about the world's up, and a bob up and down, each
  // sprite a little out of step with the next by where it stands.
  float spinDegreesPerSecond = 0.0f;
  float bobHeight = 0.0f;
  float bobSeconds = 1.0f;

  // The quad's corners in object space: lower left and upper right.
  void LocalQuad(Vec2& min, Vec2& max) const;
  bool WorldBounds(Bounds& out) const override;
};

}  // namespace engine
