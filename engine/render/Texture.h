#pragma once
// Textures (RGBA8 pixels made in code) and sprites (a rectangle of a texture
// with a pivot, a size in world units, and an optional nine-slice border), as
// sprite renderers and UI images show them.
// Shared by std::shared_ptr; like meshes, textures carry a unique id and a
// version so that a drawing module can cache them on the GPU.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Texture {
 public:
  Texture(int width, int height, std::string textureName = "Texture");
  Texture(const Texture& other);
  Texture& operator=(const Texture&) = delete;

  // A 1x1 texture of one colour.
  static std::shared_ptr<Texture> Solid(Color color);
  // A white disc with a soft edge on transparent (particles, rounded dots).
  static std::shared_ptr<Texture> Disc(int size);
  // A white four-pointed star with a soft glow on transparent (sparkles).
  static std::shared_ptr<Texture> Star(int size);
  // A white rounded rectangle on transparent, for nine-slice buttons; the
  // corner radius in pixels is also the border to slice it by.
  static std::shared_ptr<Texture> RoundedRect(int size, int radius);

  std::string name;
  bool filterLinear = true;

  int Width() const { return width_; }
  int Height() const { return height_; }
  std::vector<std::uint8_t>& Pixels() { return pixels_; }  // rows from the top, RGBA
  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
  void SetPixel(int x, int y, Color c);
  Color GetPixel(int x, int y) const;
  void MarkChanged() { ++version_; }
  std::uint64_t Id() const { return id_; }
  std::uint32_t Version() const { return version_; }

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t id_;
  std::uint32_t version_ = 1;
};

class Sprite {
 public:
  // The whole texture, pivot in the middle.
  explicit Sprite(std::shared_ptr<Texture> tex, float pixelsPerUnit = 100.0f, std::string spriteName = "Sprite");

  std::string name;
  std::shared_ptr<Texture> texture;
  Rect rect;                     // in texture pixels, origin at the lower left
  Vec2 pivot{0.5f, 0.5f};        // normalized within rect
  float pixelsPerUnit = 100.0f;  // world size = rect size / pixelsPerUnit
  Vec4 border{0.0f};             // nine-slice border in pixels: left, bottom, right, top

  Vec2 WorldSize() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
  // The rectangle's texture coordinates (0..1, origin at the lower left).
  Vec4 UvRect() const;
};

}  // namespace engine
