#pragma once
// The UI's fonts: DejaVu Sans and DejaVu Sans Bold, their Latin glyphs (and a few marks) baked
// once with stb_truetype into one alpha atlas at a fixed pixel size and scaled
// to each label's size (internal). A missing font file gives one log line and
// a face without glyphs: labels in it draw nothing, and nothing crashes.
#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine::gl {

struct Glyph {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // quad from the pen, baked pixels, y down
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas coordinates
  float advance = 0;                     // baked pixels
  bool present = false;
};

class FontAtlas {
 public:
  // Pixels per em of the atlas: large enough that a title is drawn smaller
  // than baked (sharp edges), with mipmaps for small text.
  static constexpr float kBakeSize = 96.0f;
  static constexpr int kFirst = 32;
  static constexpr int kCount = 224;  // U+0020..U+00FF
  // Beyond Latin-1, the few marks the game's texts use: dashes, a bullet, an ellipsis and the arrows.
  static constexpr std::array<int, 8> kExtras{0x2013, 0x2014, 0x2022, 0x2026, 0x2190, 0x2191, 0x2192, 0x2193};

  // Loads the fonts from `folder` (the DejaVu folder unless given) and bakes them.
  explicit FontAtlas(const std::filesystem::path& folder = "/usr/share/fonts/truetype/dejavu");

  bool HasFace(bool bold) const { return loaded_[bold ? 1 : 0]; }
  // The glyph of `codepoint` ('?' for one the atlas lacks), or null without the face.
  const Glyph* Find(bool bold, std::uint32_t codepoint) const;
  float Ascent() const { return ascent_; }  // baked pixels above the baseline
  float LineHeight() const { return lineHeight_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }  // rows from the top
  // A fully covered texel, for underlines and plain quads drawn with the atlas bound.
  float SolidU() const { return solidU_; }
  float SolidV() const { return solidV_; }

 private:
  bool Bake(const std::filesystem::path& file, int face, int top);
  std::array<std::array<Glyph, kCount + kExtras.size()>, 2> glyphs_{};
  std::array<bool, 2> loaded_{};
  float ascent_ = kBakeSize * 0.76f;
  float lineHeight_ = kBakeSize * 1.17f;
  int width_ = 2048;
  int height_ = 2048;
  std::vector<std::uint8_t> pixels_;
  float solidU_ = 0, solidV_ = 0;
};

}  // namespace engine::gl
