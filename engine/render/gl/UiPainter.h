#pragma once
// Draws the UI system's draw list over the cameras (internal): images (plain,
// sprites, nine-sliced by the sprite's border; filled horizontally,
// vertically or radially) and rich-text labels (bold, underline, colour runs,
// word-wrapped and aligned in their rectangle), each faded by its canvas
// groups' alpha. All quads of a frame go into one vertex buffer; a draw call
// is made per change of texture.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/FontAtlas.h"
#include "engine/render/gl/Gl.h"
#include "engine/render/gl/GlProgram.h"

namespace engine {
class World;
class Image;
class TextLabel;
struct UiDrawItem;
}  // namespace engine

namespace engine::gl {

class GlResources;

class UiPainter {
 public:
  UiPainter();
  ~UiPainter();
  UiPainter(const UiPainter&) = delete;
  UiPainter& operator=(const UiPainter&) = delete;

  void Draw(World& world, int width, int height, GlResources& resources, std::uint64_t frame, int& drawCalls);

 private:
  struct Run {
    GLuint texture;
    int mode;  // 0: RGBA, 1: glyph alpha
    std::size_t first;
    std::size_t count;
  };
  struct Line {
    std::size_t begin, end;  // bytes of the plain text
    float width;             // baked pixels
  };
  void Use(GLuint texture, int mode);
  void Quad(Rect r, Vec4 uv, Color c);
  void QuadClipped(Rect r, Vec4 uv, Rect clip, Color c);
  void Triangle(Vec2 a, Vec2 b, Vec2 c, Rect r, Vec4 uv, Color color);
  void DrawImage(const Image& image, const UiDrawItem& item, GlResources& resources, std::uint64_t frame);
  void DrawLabel(const TextLabel& label, const UiDrawItem& item);
  void BreakLines(const TextLabel& label, float maxWidth);
  // The broken lines' glyphs in `r`, moved by `shift` pixels, all in `only` when given.
  void LayLines(const TextLabel& label, Rect r, float scale, Vec2 shift, const Color* only, float alpha);

  GlProgram program_;
  GLint screenAt_ = -1, textureAt_ = -1, modeAt_ = -1;
  GLuint vao_ = 0, buffer_ = 0, atlasTexture_ = 0;
  std::size_t capacity_ = 0;
  std::unique_ptr<FontAtlas> atlas_;
  std::shared_ptr<Texture> white_ = Texture::Solid(Color::White());
  std::vector<float> vertices_;
  std::vector<Run> runs_;
  std::vector<Line> lines_;
};

}  // namespace engine::gl
