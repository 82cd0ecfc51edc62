#pragma once
// A picture for UI images. The game's art is generated at start-up, so a
// sprite is either a plain shape (drawn by the renderer from its shape and
// corner radius) or a small RGBA bitmap made in code.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class SpriteShape { Rectangle, RoundedRectangle, Circle, Bitmap };

struct Sprite {
  std::string name;
  SpriteShape shape = SpriteShape::Rectangle;
  float cornerRadius = 0.0f;  // canvas units, for RoundedRectangle
  int width = 0;              // bitmap size in pixels, for Bitmap
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, rows from the top
};

}  // namespace engine
