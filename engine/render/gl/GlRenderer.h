#pragma once
// Draws a World into the current OpenGL 3.3 context.
//
// First every camera's shadow map from the sun (of the renderers that cast);
// then each camera, in depth order, clears and draws its viewport: the lit,
// flat-shaded meshes its picture holds (instanced: the many cells of a lane
// cost a handful of draw calls), sprites and particles, then the vignette of
// the volumes it sees. The UI canvases are drawn over everything, once. Needs
// a current context for its whole life.
#include <cstdint>
#include <memory>

namespace engine {
class World;
}

namespace engine::gl {

// Shadows cost most on a software rasteriser: Off, Low (a map as dense as
// 1024 texels across the widest shadowed square, one filtered tap), Medium (as
// dense, 2x2 filtered taps) or High (2048 across, 3x3 filtered taps). A
// camera's map covers only what it shows, so its size follows the picture.
enum class ShadowQuality { Off, Low, Medium, High };

// The shadow quality this machine affords: High on a GPU; with a software
// renderer Low up to 4 cores, Medium above. Needs a current context.
ShadowQuality RecommendedShadowQuality();
// "off", "low", "medium" or "high", for log lines.
const char* ShadowQualityName(ShadowQuality quality);

struct RendererSettings {
  ShadowQuality shadows = ShadowQuality::Medium;
  float shadowDistance = 24.0f;  // the shadowed square's half-width at most, around what the camera shows
};

struct RenderStats {
  int drawCalls = 0;
  int instances = 0;
  int cameras = 0;
  int programsBuilt = 0;  // shader programs built during the frame (none once prepared)
};

class GlRenderer {
 public:
  explicit GlRenderer(RendererSettings settings = {});
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // False when its shaders did not build (logged); Render then only clears.
  bool Ok() const;
  void SetSettings(const RendererSettings& settings);
  const RendererSettings& Settings() const;
  // Builds now every program the settings may draw with, so that no frame
  // stalls building one: call it while a scene loads (under the fade's
  // cover). Programs already built are kept; only the missing are built.
  void Prepare();

  // Draws every camera of `world`, then its UI, into the bound framebuffer of
  // that size in pixels. Call from the world's draw hook (frame step 8); called
  // between frames it lays the UI out again first.
  void Render(World& world, int drawableWidth, int drawableHeight);
  const RenderStats& Stats() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::gl
