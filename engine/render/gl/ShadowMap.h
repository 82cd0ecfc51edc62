#pragma once
// A camera's shadow map (internal): a depth texture seen from the sun, fitted
// to the ground the camera shows.
//
// The sun's box covers, across its beam, just what the camera's picture shows
// of the slab where things stand (a little below the ground to a few units
// above it), at most `reach` either side of its middle; along the beam it
// keeps a fixed depth, so the depth bias means the same at every size. The map
// has as many texels as that box needs at the quality's density, so a camera
// that shows little of the world clears and fills a small map. Sizes are
// rounded up and the box's middle snapped to whole texels: as the camera
// glides the map neither changes size nor makes the shadows crawl.

#include "engine/core/Math.h"
#include "engine/render/gl/Gl.h"

namespace engine::gl {

struct ShadowFit {
  Mat4 lightViewProjection{1.0f};
  int width = 0, height = 0;  // texels the map needs
};

// Fits the sun's box to what `viewProjection` (a camera's) shows; the sun
// shines towards -`toLight`. `texelsPerUnit` sets the map's density.
ShadowFit FitShadow(const Mat4& viewProjection, Vec3 toLight, float reach, float texelsPerUnit);

class ShadowMap {
 public:
  ShadowMap() = default;
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // Makes the depth texture that size (kept while the size holds) and binds its framebuffer.
  void Bind(int width, int height);
  GLuint Texture() const { return texture_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  GLuint fbo_ = 0, texture_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace engine::gl
