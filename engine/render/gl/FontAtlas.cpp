// Baking the DejaVu faces into an atlas with stb_truetype.
#include "engine/render/gl/FontAtlas.h"

#include <stb_truetype.h>

#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace engine::gl {

// The atlas starts empty (0). pixels_ is sized from width_ and height_, so it must stay declared
// after them.
FontAtlas::FontAtlas(const std::filesystem::path& folder)
    : pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0) {
  // The first rows hold a solid block: the texel for underlines and plain quads.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) pixels_[static_cast<std::size_t>(y * width_ + x)] = 255;
  // Texel 2 is the middle of the 4x4 block, so linear filtering here blends only full texels.
  solidU_ = 2.0f / static_cast<float>(width_);
  solidV_ = 2.0f / static_cast<float>(height_);
  // The regular face starts at row 8, because packing clears its region and would wipe the solid
  // block in rows 0 to 3. The bold face takes the lower half.
  loaded_[0] = Bake(folder / "DejaVuSans.ttf", 0, 8);
  loaded_[1] = Bake(folder / "DejaVuSans-Bold.ttf", 1, height_ / 2);
}

bool FontAtlas::Bake(const std::filesystem::path& file, int face, int top) {
  std::ifstream in(file, std::ios::binary);
  // A file that cannot be opened yields no bytes, which the check below catches before
  // stb_truetype reads any. The library keeps pointing into this buffer, so it must live until
  // packing ends.
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  stbtt_fontinfo info;
  if (data.empty() || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
    Log::Warning("Font not found or unreadable: " + file.string() + "; its text is not drawn");
    return false;
  }
  const float scale = stbtt_ScaleForPixelHeight(&info, kBakeSize);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  // Both faces share these metrics, so the last font read sets them for both. The descent is
  // negative below the baseline, so subtracting it adds to the line height.
  ascent_ = static_cast<float>(ascent) * scale;
  lineHeight_ = static_cast<float>(ascent - descent + gap) * scale;

  // Each face packs into its half of the atlas.
  const int half = height_ / 2;
  stbtt_pack_context pack;
  // Packing sees this region as an atlas of its own: 1016 rows for top 8, 1024 rows for top 1024.
  unsigned char* region = pixels_.data() + static_cast<std::size_t>(top) * static_cast<std::size_t>(width_);
  // Glyphs 2 texels apart, so the smaller mipmap levels keep them apart too.
  if (!stbtt_PackBegin(&pack, region, width_, half - (top % half), width_, 2, nullptr)) return false;
  stbtt_PackSetOversampling(&pack, 1, 1);
  constexpr int kAll = kCount + static_cast<int>(kExtras.size());
  // Zeroed, so a glyph that did not fit ends up not present and Find falls back to '?'.
  std::array<stbtt_packedchar, kAll> packed{};
  // A copy, as the library takes a pointer to non-const ints.
  std::array<int, kExtras.size()> extras = kExtras;
  stbtt_pack_range ranges[2]{};
  ranges[0].font_size = kBakeSize;
  ranges[0].first_unicode_codepoint_in_range = kFirst;
  ranges[0].num_chars = kCount;
  ranges[0].chardata_for_range = packed.data();
  ranges[1].font_size = kBakeSize;
  ranges[1].array_of_unicode_codepoints = extras.data();
  ranges[1].num_chars = static_cast<int>(extras.size());
  // The extras follow the Latin glyphs, so extra i sits at kCount + i, where Find looks for it.
  ranges[1].chardata_for_range = packed.data() + kCount;
  const bool ok = stbtt_PackFontRanges(&pack, data.data(), 0, ranges, 2) != 0;
  stbtt_PackEnd(&pack);
  if (!ok) Log::Warning("Font atlas too small for " + file.string() + "; some glyphs are missing");
  for (int i = 0; i < kAll; ++i) {
    const stbtt_packedchar& p = packed[static_cast<std::size_t>(i)];
    Glyph& g = glyphs_[static_cast<std::size_t>(face)][static_cast<std::size_t>(i)];
    g.x0 = p.xoff;
    g.y0 = p.yoff;
    g.x1 = p.xoff2;
    g.y1 = p.yoff2;
    g.u0 = p.x0 / static_cast<float>(width_);
    g.u1 = p.x1 / static_cast<float>(width_);
    // Packed rows count from the region's top, so `top` is added back: row 512 of the bold half is
    // atlas row 1536, v 0.75.
    g.v0 = static_cast<float>(p.y0 + top) / static_cast<float>(height_);
    g.v1 = static_cast<float>(p.y1 + top) / static_cast<float>(height_);
    g.advance = p.xadvance;
    // A space has no picture but does have an advance, and so counts as present.
    g.present = p.xadvance > 0 || p.x1 > p.x0;
  }
  return true;
}

const Glyph* FontAtlas::Find(bool bold, std::uint32_t codepoint) const {
  const int face = bold ? 1 : 0;
  if (!loaded_[static_cast<std::size_t>(face)]) return nullptr;
  const auto& set = glyphs_[static_cast<std::size_t>(face)];
  if (codepoint >= static_cast<std::uint32_t>(kFirst) && codepoint < static_cast<std::uint32_t>(kFirst + kCount)) {
    const Glyph& g = set[codepoint - kFirst];
    if (g.present) return &g;
  }
  for (std::size_t i = 0; i < kExtras.size(); ++i) {
    if (codepoint == static_cast<std::uint32_t>(kExtras[i]) && set[kCount + i].present) return &set[kCount + i];
  }
  // Points into this atlas, so the result lives no longer than the atlas does.
  return &set['?' - kFirst];
}

}  // namespace engine::gl
