#pragma once
// Cameras: a view of the world drawn into a normalized rectangle of the screen
// (x, y, width, height in 0..1, origin at the lower left), so two cameras can
// split the screen. Cameras draw in order of `depth`, lowest first.
//
// The camera looks along its object's forward (+z) axis with +x to the right
// and +y up. The world's axes are left-handed, so the view and projection
// matrices are left-handed too: the picture is never mirrored.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

enum class CameraClearFlags { SolidColor, DepthOnly, Nothing };

// Six planes (a, b, c, d), normalized, with a·p + d >= 0 inside.
struct Frustum {
  // Four floats in one register (GCC and clang): the sphere test, run for
  // every renderer, takes four planes at a time instead of one.
  using Lanes = float __attribute__((vector_size(16)));
  using LaneMask = std::int32_t __attribute__((vector_size(16)));  // all ones or all zeros a lane
  Vec4 planes[6];
  // The planes again, one component per array, padded with two that pass everything.
  Lanes a[2], b[2], c[2], d[2];
  // Each plane's components, each in all four lanes: for four spheres at a time.
  Lanes x[6], y[6], z[6], w[6];

  static Frustum FromViewProjection(const Mat4& viewProjection) {
    Frustum f;
    f.Fit(viewProjection);
    return f;
  }
  // Makes the planes those of `viewProjection`, in place.
  void Fit(const Mat4& viewProjection);
  bool Intersects(const Bounds& box) const;
  bool IntersectsSphere(Vec3 center, float radius) const {
    const auto outside0 = a[0] * center.x + b[0] * center.y + c[0] * center.z + d[0] < -radius;
    const auto outside1 = a[1] * center.x + b[1] * center.y + c[1] * center.z + d[1] < -radius;
    const auto outside = outside0 | outside1;
    return (outside[0] | outside[1] | outside[2] | outside[3]) == 0;
  }
  // Four spheres at a time, one a lane: all ones where IntersectsSphere says true.
  LaneMask IntersectsSpheres(Lanes cx, Lanes cy, Lanes cz, Lanes radius) const {
    const Lanes below = -radius;
    LaneMask outside = x[0] * cx + y[0] * cy + z[0] * cz + w[0] < below;
    for (int i = 1; i < 6; ++i) outside |= x[i] * cx + y[i] * cy + z[i] * cz + w[i] < below;
    return ~outside;
  }
};

class Camera : public Component {
 public:
  Rect rect{0.0f, 0.0f, 1.0f, 1.0f};  // normalized viewport rectangle
  Color backgroundColor{0.55f, 0.78f, 0.92f, 1.0f};
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  float depth = 0.0f;
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 300.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;    // half the view's height in world units
  std::uint32_t cullingMask = ~0u;  // layers of renderers it sees
  std::uint32_t volumeMask = ~0u;   // layers of post-processing volumes that apply to it
  // Layers of what is drawn see-through, at `seeThroughAlpha`, while it stands
  // between the camera and a renderer kept in sight (Renderer::keptInSight).
  std::uint32_t seeThroughMask = 0u;
  float seeThroughAlpha = 0.3f;

  // The viewport in pixels of a screen of that size (clamped to the screen, rounded).
  Rect PixelRect(int screenWidth, int screenHeight) const;
  float Aspect(int screenWidth, int screenHeight) const;
  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix(float aspect) const;
  // The projection times the view, to the bit as glm multiplies and inverts them.
  Mat4 ViewProjection(int screenWidth, int screenHeight) const;
  // A world point in the camera's viewport: x, y in 0..1 (origin lower left), z the distance ahead.
  Vec3 WorldToViewportPoint(Vec3 world, int screenWidth, int screenHeight) const;
  bool Sees(int layer) const { return (cullingMask >> (layer & 31)) & 1u; }
  bool SeesThrough(int layer) const { return (seeThroughMask >> (layer & 31)) & 1u; }

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  friend class RenderSystem;
  Mat4 MakeProjection(float aspect) const;
  Rect MakePixelRect(int screenWidth, int screenHeight) const;

  int slot_ = -1;
  std::uint64_t activation_ = 0;
  // The projection of the last lens asked for: a camera rarely changes its lens,
  // and the matrix is asked for every frame. A lens whose bits differ makes it again.
  struct Lens {
    float fieldOfView, nearClipPlane, farClipPlane, orthographicSize, aspect, orthographic;
  };
  mutable Lens lens_{};
  mutable Mat4 projection_{1.0f};
  mutable bool projectionMade_ = false;
  // Likewise the pixels of the last rectangle and screen size asked for.
  mutable Rect pixelsOf_{};
  mutable int pixelsFor_[2] = {0, 0};
  mutable Rect pixels_{};
  mutable bool pixelsMade_ = false;
};

}  // namespace engine
