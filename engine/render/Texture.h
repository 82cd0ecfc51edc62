#pragma once
// Textures: RGBA8 pixels made in code, for materials and particles. Shared by
// std::shared_ptr; like meshes, textures carry a unique id and a version so
// that a drawing module can cache them on the GPU.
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

}  // namespace engine
