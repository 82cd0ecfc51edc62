#pragma once
// Draws a sprite (the UI's picture type: a plain shape or a bitmap) as a quad
// in its object's x-y plane, facing along -z, tinted by a colour and by its
// material's colour. The quad is `size` world units with its pivot at the
// object's position.
#include "engine/render/Renderer.h"
#include "engine/ui/Sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
 public:
  SpriteRenderer() : Renderer(RendererKind::Sprite) { castShadows = false; }
  explicit SpriteRenderer(const Sprite* s) : SpriteRenderer() { sprite = s; }

  const Sprite* sprite = nullptr;  // owned by the content; nullptr draws nothing
  Color color = Color::White();
  Vec2 size{1.0f, 1.0f};
  Vec2 pivot{0.5f, 0.5f};
  bool flipX = false;
  bool flipY = false;
  bool billboard = false;  // turn to face each camera

  // The quad's corners in object space: lower left and upper right.
  void LocalQuad(Vec2& min, Vec2& max) const;
  bool WorldBounds(Bounds& out) const override;
};

}  // namespace engine
