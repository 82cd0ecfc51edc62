// Drawing the UI: image quads, fills, nine-slices, and text.
#include "engine/render/gl/UiPainter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/render/gl/GlResources.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiSystem.h"

namespace engine::gl {
namespace {

// The next code point of UTF-8 text at `i` (advancing it); U+FFFD for bad bytes.
std::uint32_t NextCodePoint(const std::string& s, std::size_t& i) {
  // The caller must pass `i` below the size, since the lead byte is read unchecked. The cast
  // matters where char is signed: bytes from 0x80 up would be negative and pass the ASCII test.
  const auto c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) return c;
  // The lead byte tells how many bytes follow; -1 marks a continuation byte found where a
  // character should start.
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  // The mask keeps the lead byte's payload bits. For E2 82 AC, `extra` is 2 and the mask 0x0F,
  // giving 2; the loop then makes 0x82 and finally 0x20AC.
  std::uint32_t cp = c & (0x3F >> extra);
  for (; extra > 0; --extra) {
    // The byte that breaks the sequence is not consumed, so the next call decodes it afresh and a
    // cut-off character costs no valid one after it.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp;
}

Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }
// Moves each channel the given share of its way to white and leaves alpha alone: 0.2 with a lift
// of 0.5 becomes 0.6.
Color Lifted(Color c, float lift) {
  return {c.r + (1.0f - c.r) * lift, c.g + (1.0f - c.g) * lift, c.b + (1.0f - c.b) * lift, c.a};
}

}  // namespace

// Needs a current GL context, because the shader, vertex array and buffer are made at once. The
// atlas texture waits for the first Draw that has something in its list.
UiPainter::UiPainter() {
  program_.Build("ui", shaders::kUiVertex, shaders::kUiFragment);
  screenAt_ = program_.Uniform("uScreen");
  textureAt_ = program_.Uniform("uTexture");
  modeAt_ = program_.Uniform("uMode");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &buffer_);
  glBindVertexArray(vao_);
  // Must be bound before the attribute pointers are set: each pointer remembers the buffer bound
  // at that moment.
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  // One vertex is eight floats: position (2), texture coordinates (2), colour (4). Triangle writes
  // this order and Use divides by the same 8, so a layout change has to touch all three.
  const GLsizei stride = 8 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(4 * sizeof(float)));
  glBindVertexArray(0);
}

UiPainter::~UiPainter() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &buffer_);
  if (atlasTexture_) glDeleteTextures(1, &atlasTexture_);
}

// Starts a run of vertices sharing a texture and mode, or carries on the last one if both match.
// It must come before any Triangle or Quad, which add to the last run.
void UiPainter::Use(GLuint texture, int mode) {
  const std::size_t at = vertices_.size() / 8;
  if (!runs_.empty() && runs_.back().texture == texture && runs_.back().mode == mode) return;
  // A run that received no vertices is overwritten instead of being left behind, for instance
  // after an image whose fill amount is zero.
  if (!runs_.empty() && runs_.back().count == 0) {
    runs_.back() = {texture, mode, at, 0};
    return;
  }
  runs_.push_back({texture, mode, at, 0});
}

// Texture coordinates follow from where each point lies in `r`, not from the triangle, so a wedge
// of a radial fill shows its own part of the picture. `uv` holds left, bottom, right, top.
void UiPainter::Triangle(Vec2 a, Vec2 b, Vec2 c, Rect r, Vec4 uv, Color color) {
  for (Vec2 p : {a, b, c}) {
    const Vec2 t = r.width > 0 && r.height > 0 ? (p - r.Min()) / r.Size() : Vec2(0);
    vertices_.insert(vertices_.end(), {p.x, p.y, uv.x + (uv.z - uv.x) * t.x, uv.y + (uv.w - uv.y) * t.y, color.r,
                                       color.g, color.b, color.a});
  }
  runs_.back().count += 3;
}

// Empty rectangles add nothing, which lets callers pass glyphs without ink and collapsed slices
// unchecked.
void UiPainter::Quad(Rect r, Vec4 uv, Color c) {
  if (r.width <= 0 || r.height <= 0) return;
  const Vec2 a = r.Min(), b{r.XMax(), r.y}, d{r.x, r.YMax()}, e = r.Max();
  Triangle(a, b, e, r, uv, c);
  Triangle(a, e, d, r, uv, c);
}

// A quad cut to `clip`, its texture coordinates cut with it.
void UiPainter::QuadClipped(Rect r, Vec4 uv, Rect clip, Color c) {
  const float x0 = std::max(r.x, clip.x), x1 = std::min(r.XMax(), clip.XMax());
  const float y0 = std::max(r.y, clip.y), y1 = std::min(r.YMax(), clip.YMax());
  // Also catches an `r` without width or height, so the divisions below never see zero.
  if (x1 <= x0 || y1 <= y0) return;
  // Cutting a quad from x 0 to 100 at 25 takes u from 0..1 down to 0..0.25: the picture is
  // cropped, not squeezed.
  auto lerpU = [&](float x) { return uv.x + (uv.z - uv.x) * (x - r.x) / r.width; };
  auto lerpV = [&](float y) { return uv.y + (uv.w - uv.y) * (y - r.y) / r.height; };
  Quad({x0, y0, x1 - x0, y1 - y0}, {lerpU(x0), lerpV(y0), lerpU(x1), lerpV(y1)}, c);
}

void UiPainter::DrawImage(const Image& image, const UiDrawItem& item, GlResources& resources, std::uint64_t frame) {
  const Rect r = item.screenRect;
  if (r.width <= 0 || r.height <= 0) return;
  const Color color = WithAlpha(image.color, item.alpha);
  if (color.a <= 0.0f) return;
  const Sprite* sprite = image.sprite.get();
  // Without a sprite texture the white one stands in, so the vertex colour alone shows and plain
  // fills go through the same shader path.
  Use(resources.Texture(sprite && sprite->texture ? *sprite->texture : *white_, frame), 0);
  const Vec4 uvRect = sprite ? sprite->UvRect() : Vec4(0, 0, 1, 1);
  const float amount = image.type == ImageType::Filled ? image.FillAmount() : 1.0f;
  if (amount <= 0.0f) return;

  if (image.type == ImageType::Filled && image.fillMethod == FillMethod::Radial360 && amount < 1.0f) {
    // A fan from the centre, starting at the top and turning clockwise (counter-clockwise from the end);
    // its points are where rays at the corners' angles and the fill's ends meet the rectangle.
    const Vec2 c = r.Center(), h = r.Size() * 0.5f;
    // Follows the ray from the centre until it meets the nearer of the vertical and horizontal
    // sides. A ray parallel to a side gets a huge distance, so the other side decides; angle 0
    // gives the middle of the top edge.
    auto edge = [&](float angle) {  // angle from the top, clockwise
      const Vec2 d{std::sin(angle), std::cos(angle)};
      const float t = std::min(std::fabs(d.x) > 1e-6f ? h.x / std::fabs(d.x) : 1e9f,
                               std::fabs(d.y) > 1e-6f ? h.y / std::fabs(d.y) : 1e9f);
      return c + d * t;
    };
    const float sweep = amount * 2.0f * kPi, sign = image.fillFromEnd ? -1.0f : 1.0f;
    // Measured from the top, hence x before y. A square gives 45 degrees, and the corners lie at
    // 45, 135, 225 and 315. By symmetry the same angles serve the mirrored direction.
    const float cornerAngle = std::atan2(h.x, h.y);
    const float corners[4] = {cornerAngle, kPi - cornerAngle, kPi + cornerAngle, 2.0f * kPi - cornerAngle};
    float from = 0.0f;
    for (float corner : corners) {
      // Half a square sweeps 180 degrees: wedges 0 to 45 and 45 to 135 come from the loop, and the
      // triangle after it closes 135 to 180.
      if (corner >= sweep) break;
      Triangle(c, edge(sign * from), edge(sign * corner), r, uvRect, color);
      from = corner;
    }
    Triangle(c, edge(sign * from), edge(sign * sweep), r, uvRect, color);
    return;
  }

  // A partial fill only narrows the clip; the layout still uses the full rectangle. At 200 wide
  // and 0.25 filled, the clip is 50 wide, at the left or, from the end, at the right.
  Rect clip = r;
  if (image.type == ImageType::Filled && image.fillMethod == FillMethod::Horizontal) {
    clip.width = r.width * amount;
    if (image.fillFromEnd) clip.x = r.XMax() - clip.width;
  } else if (image.type == ImageType::Filled && image.fillMethod == FillMethod::Vertical) {
    clip.height = r.height * amount;
    if (image.fillFromEnd) clip.y = r.YMax() - clip.height;
  }
  if (sprite && sprite->texture && sprite->border != Vec4(0.0f)) {
    // Nine slices: the corners keep their size (a texel of a 100-per-unit sprite
    // is one canvas unit), the edges and the middle stretch.
    const float toScreen = 100.0f / std::max(sprite->pixelsPerUnit, 1e-3f) * item.scale.x;
    // At 100 pixels per unit and a scale of 2, a border of 10 texels becomes 20 screen pixels.
    Vec4 b = sprite->border * toScreen;  // left, bottom, right, top
    // Borders too big for the rectangle shrink together, per axis: 20 + 20 in a width of 30 gives
    // 0.75, so 15 each and no middle. Without this the slices would overlap.
    const float shrinkX = std::min(1.0f, r.width / std::max(b.x + b.z, 1e-3f));
    const float shrinkY = std::min(1.0f, r.height / std::max(b.y + b.w, 1e-3f));
    b *= Vec4(shrinkX, shrinkY, shrinkX, shrinkY);
    const float tw = static_cast<float>(sprite->texture->Width()), th = static_cast<float>(sprite->texture->Height());
    // Taken from the unshrunk border, so a shrunken corner still shows all its texels.
    const Vec4 ub{sprite->border.x / tw, sprite->border.y / th, sprite->border.z / tw, sprite->border.w / th};
    const float xs[4] = {r.x, r.x + b.x, r.XMax() - b.z, r.XMax()};
    const float ys[4] = {r.y, r.y + b.y, r.YMax() - b.w, r.YMax()};
    const float us[4] = {uvRect.x, uvRect.x + ub.x, uvRect.z - ub.z, uvRect.z};
    const float vs[4] = {uvRect.y, uvRect.y + ub.y, uvRect.w - ub.w, uvRect.w};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        QuadClipped({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, {us[i], vs[j], us[i + 1], vs[j + 1]}, clip,
                    color);
      }
    return;
  }
  QuadClipped(r, uvRect, clip, color);
}

// Splits the text into byte ranges in `lines_`, breaking at newlines and at spaces. `maxWidth` is
// in baked pixels, like the glyph advances. The result lasts until the next label is broken, so
// LayLines has to run before that.
void UiPainter::BreakLines(const TextLabel& label, float maxWidth) {
  lines_.clear();
  const std::string& text = label.PlainText();
  const auto runs = label.Runs();
  std::size_t lineStart = 0, lastSpace = std::string::npos, run = 0;
  float width = 0.0f, widthAtSpace = 0.0f;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t at = i;
    const std::uint32_t cp = NextCodePoint(text, i);
    // The newline belongs to neither line. Forgetting the last space keeps a later wrap from
    // cutting at one on the finished line.
    if (cp == '\n') {
      lines_.push_back({lineStart, at, width});
      lineStart = i;
      width = 0.0f;
      lastSpace = std::string::npos;
      continue;
    }
    while (run + 1 < runs.size() && at >= runs[run].begin + runs[run].length) ++run;
    const bool bold = label.bold || (run < runs.size() && runs[run].bold);
    const Glyph* g = atlas_->Find(bold, cp);
    // A glyph the atlas lacks takes no room here and is skipped in LayLines, so measured and drawn
    // widths agree.
    const float advance = g ? g->advance : 0.0f;
    // A space never starts a wrap itself; it only marks where one may happen, with the width
    // before it.
    if (cp == ' ') {
      lastSpace = at;
      widthAtSpace = width;
    } else if (width + advance > maxWidth && lastSpace != std::string::npos && lastSpace > lineStart) {
      // Wrap at the last space: the line ends before it, the next starts after it.
      lines_.push_back({lineStart, lastSpace, widthAtSpace});
      // With advances of 10 and a limit of 50, "aaa bbb" wraps at the second b: the line "aaa" is
      // 30 wide, and 50 - 30 - 10 leaves 10 for the b already passed.
      const float spaceAdvance = atlas_->Find(bold, ' ') ? atlas_->Find(bold, ' ')->advance : 0.0f;
      width -= widthAtSpace + spaceAdvance;
      lineStart = lastSpace + 1;
      // Until another space comes there is nowhere to break, so a word wider than the limit runs
      // over it.
      lastSpace = std::string::npos;
    }
    width += advance;
  }
  // Runs even after a final newline, so a label always has at least one line, possibly empty.
  lines_.push_back({lineStart, text.size(), width});
}

void UiPainter::DrawLabel(const TextLabel& label, const UiDrawItem& item) {
  if (!atlas_->HasFace(false) && !atlas_->HasFace(true)) return;
  const std::string& text = label.PlainText();
  if (text.empty()) return;
  const Rect r = item.screenRect;
  const float scale = label.fontSize * item.scale.y / FontAtlas::kBakeSize;  // screen pixels per baked pixel
  // Also keeps the division for the wrap width below from dividing by zero.
  if (scale <= 0.0f) return;
  BreakLines(label, r.width / scale);
  // Rim, glyphs and underlines all sample the atlas, so the whole label fits in one run.
  Use(atlasTexture_, 1);
  // The rim first, every glyph shifted round a circle in its colour, then the glyphs over it.
  const float rim = label.outlineWidth * item.scale.y;
  if (rim > 0.0f && label.outlineColor.a > 0.0f) {
    const Color outline = WithAlpha(label.outlineColor, item.alpha * label.color.a);  // fading with the glyphs
    constexpr int kRimSteps = 8;
    for (int i = 0; i < kRimSteps; ++i) {
      const float angle = 2.0f * kPi * static_cast<float>(i) / kRimSteps;
      LayLines(label, r, scale, {std::cos(angle) * rim, std::sin(angle) * rim}, &outline, item.alpha);
    }
  }
  // Last, because there is no depth test: later vertices cover earlier ones.
  LayLines(label, r, scale, {0.0f, 0.0f}, nullptr, item.alpha);
}

void UiPainter::LayLines(const TextLabel& label, Rect r, float scale, Vec2 shift, const Color* only, float alpha) {
  const std::string& text = label.PlainText();
  const int a = static_cast<int>(label.alignment);
  // The alignment counts along rows of three: 5 gives column 2 and row 1, so right and vertically
  // centred.
  const int column = a % 3, row = a / 3;  // 0 left/top, 1 centre, 2 right/bottom
  const float lineHeight = atlas_->LineHeight() * scale;
  const float blockHeight = lineHeight * static_cast<float>(lines_.size());
  // Screen y grows upwards and lines are laid downwards from here. Three lines of 20 centred in a
  // height of 100 start at 80.
  float top = (row == 0 ? r.YMax() : row == 1 ? r.Center().y + blockHeight * 0.5f : r.y + blockHeight) + shift.y;
  const auto runs = label.Runs();
  std::size_t run = 0;
  // Both corners are the same atlas point, so an underline gets an even colour without switching
  // texture.
  const Vec4 solid{atlas_->SolidU(), atlas_->SolidV(), atlas_->SolidU(), atlas_->SolidV()};
  for (const Line& line : lines_) {
    const float width = line.width * scale;
    float pen = (column == 0 ? r.x : column == 1 ? r.Center().x - width * 0.5f : r.XMax() - width) + shift.x;
    const float baseline = top - atlas_->Ascent() * scale;
    for (std::size_t i = line.begin; i < line.end;) {
      const std::size_t at = i;
      const std::uint32_t cp = NextCodePoint(text, i);
      while (run + 1 < runs.size() && at >= runs[run].begin + runs[run].length) ++run;
      const TextRun* style = run < runs.size() ? &runs[run] : nullptr;
      const bool bold = label.bold || (style && style->bold);
      const Glyph* g = atlas_->Find(bold, cp);
      if (!g) continue;
      const Color base = style && style->hasColor ? Lifted(style->color, label.tagColorLift) : label.color;
      // `only` is used as given, with its alpha already worked out by DrawLabel; just the normal
      // pass applies `alpha` here.
      const Color color = only ? *only : WithAlpha(base, alpha);
      const Rect quad{pen + g->x0 * scale, baseline - g->y1 * scale, (g->x1 - g->x0) * scale, (g->y1 - g->y0) * scale};
      // Atlas rows run from the top: v grows downwards, so the quad's bottom takes v1.
      Quad(quad, {g->u0, g->v1, g->u1, g->v0}, color);
      if (style && style->underline) {
        // Six hundredths of the font's size on screen, but at least a pixel so small text keeps
        // its line: size 50 gives 3 pixels.
        const float thickness = std::max(1.0f, scale * FontAtlas::kBakeSize * 0.06f);
        // One strip per glyph, as wide as its advance, so neighbouring strips join, also under
        // spaces.
        Quad({pen, baseline - thickness * 2.0f, g->advance * scale, thickness}, solid, color);
      }
      pen += g->advance * scale;
    }
    top -= lineHeight;
  }
}

void UiPainter::Draw(World& world, int width, int height, GlResources& resources, std::uint64_t frame, int& drawCalls) {
  UiSystem* ui = world.FindSubsystem<UiSystem>();
  if (!ui || !program_.Ok()) return;
  // The draw list names graphics laid out at step 7. Drawn at step 8 they are
  // all alive; drawn anywhere else (between frames: tests, tools) the frame's
  // destructions and a scene load may have freed some, so lay out again.
  if (!world.InDrawStage()) ui->Layout();
  if (ui->DrawList().empty()) return;
  if (!atlas_) {
    atlas_ = std::make_unique<FontAtlas>();
    glGenTextures(1, &atlasTexture_);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    // Rows are one byte per pixel without padding; GL's default alignment of 4 would skew the
    // atlas at widths not divisible by 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Uploaded as it stands: GL's first row is the atlas's top row, so v grows downwards here.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas_->Width(), atlas_->Height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas_->Pixels().data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    // A finer level than the exact one keeps small text as sharp as it was baked at half the size.
#ifndef LANEHOP_GLES  // the ES shader asks for the bias itself
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_LOD_BIAS, -1.0f);
#endif
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  vertices_.clear();
  runs_.clear();
  // The list's order is the painting order, so items must not be sorted by texture to save draw
  // calls.
  for (const UiDrawItem& item : ui->DrawList()) {
    if (!item.graphic || item.alpha <= 0.0f) continue;
    if (item.graphic->Kind() == GraphicKind::Image) {
      DrawImage(static_cast<const Image&>(*item.graphic), item, resources, frame);
    } else {
      DrawLabel(static_cast<const TextLabel&>(*item.graphic), item);
    }
  }
  if (vertices_.empty()) return;

  glViewport(0, 0, width, height);
  // Order alone decides what covers what. Culling is off too, since a radial fill from the end
  // winds its triangles the other way. Neither is switched back on here, so later passes must set
  // what they need.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  program_.Use();
  SetUniform(screenAt_, Vec2(static_cast<float>(width), static_cast<float>(height)));
  SetUniform(textureAt_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const std::size_t bytes = vertices_.size() * sizeof(float);
  // Capacity is in bytes and at least doubles when it grows: from 10000, a need of 12000 gives
  // 20000.
  if (bytes > capacity_) capacity_ = std::max(bytes, capacity_ * 2);
  // Fresh storage each frame lets the driver keep the old data for draws still in flight, rather
  // than wait for them.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
  for (const Run& run : runs_) {
    if (run.count == 0) continue;
    glBindTexture(GL_TEXTURE_2D, run.texture);
    SetUniform(modeAt_, run.mode);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
    ++drawCalls;
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

}  // namespace engine::gl
