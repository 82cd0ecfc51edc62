// Cameras: viewports, left-handed view and projection matrices, frustum tests.
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

Rect Camera::PixelRect(int screenWidth, int screenHeight) const {
  if (!pixelsMade_ || screenWidth != pixelsFor_[0] || screenHeight != pixelsFor_[1] ||
      std::memcmp(&rect, &pixelsOf_, sizeof rect) != 0) {
    pixelsMade_ = true;
    pixelsFor_[0] = screenWidth;
    pixelsFor_[1] = screenHeight;
    pixelsOf_ = rect;
    pixels_ = MakePixelRect(screenWidth, screenHeight);
  }
  return pixels_;
}

Rect Camera::MakePixelRect(int screenWidth, int screenHeight) const {
  const float w = static_cast<float>(std::max(screenWidth, 0));
  const float h = static_cast<float>(std::max(screenHeight, 0));
  const float x0 = std::round(Clamp01(rect.x) * w), x1 = std::round(Clamp01(rect.XMax()) * w);
  const float y0 = std::round(Clamp01(rect.y) * h), y1 = std::round(Clamp01(rect.YMax()) * h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

float Camera::Aspect(int screenWidth, int screenHeight) const {
  const Rect r = PixelRect(screenWidth, screenHeight);
  return r.width > 0 && r.height > 0 ? r.width / r.height : 1.0f;
}

Mat4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  // The inverse of the camera's placement without scale: no axis is flipped,
  // camera space keeps the world's left-handed x right, y up, z ahead.
  const Mat4 placement = glm::translate(Mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
  return glm::inverse(placement);
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
  const Lens lens{fieldOfView, nearClipPlane, farClipPlane, orthographicSize, aspect, orthographic ? 1.0f : 0.0f};
  if (!projectionMade_ || std::memcmp(&lens, &lens_, sizeof lens) != 0) {
    projectionMade_ = true;
    lens_ = lens;
    projection_ = MakeProjection(aspect);
  }
  return projection_;
}

Mat4 Camera::MakeProjection(float aspect) const {
  const float n = std::max(nearClipPlane, 1e-4f);
  const float f = std::max(farClipPlane, n + 1e-3f);
  if (orthographic) {
    const float hh = orthographicSize, hw = orthographicSize * aspect;
    return glm::orthoLH_NO(-hw, hw, -hh, hh, n, f);
  }
  return glm::perspectiveLH_NO(std::clamp(fieldOfView, 1.0f, 179.0f) * kDegToRad, aspect, n, f);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world, int screenWidth, int screenHeight) const {
  const Vec4 view = ViewMatrix() * Vec4(world, 1.0f);
  const Vec4 clip = ProjectionMatrix(Aspect(screenWidth, screenHeight)) * view;
  const float w = std::fabs(clip.w) > 1e-6f ? clip.w : 1e-6f;
  return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, view.z};
}

void Camera::OnActivate() {
  RenderSystem& s = RenderSystem::Of(GetWorld());
  activation_ = s.NextActivation();
  s.Add(*this);
}

void Camera::OnDeactivate() {
  if (auto* s = GetWorld().FindSubsystem<RenderSystem>()) s->Remove(*this);
}

// Plane i is row 3 of the matrix plus or minus row i / 2 (left, right, bottom,
// top, near, far), normalized: worked out four planes at a time, component k
// of every plane coming from column k. Lane by lane the arithmetic is the
// plain one's (a difference as the sum of the negation), so the planes are too.
void Frustum::Fit(const Mat4& m) {
  Frustum& f = *this;
  Lanes* components[4] = {f.a, f.b, f.c, f.d};
  for (int k = 0; k < 4; ++k) {
    const Vec4& column = m[k];
    const Lanes row3 = Lanes{0.0f, 0.0f, 0.0f, 0.0f} + column[3];
    components[k][0] = row3 + Lanes{column[0], -column[0], column[1], -column[1]};
    components[k][1] = row3 + Lanes{column[2], -column[2], 0.0f, 0.0f};
  }
  for (int half = 0; half < 2; ++half) {
    Lanes length = f.a[half] * f.a[half] + f.b[half] * f.b[half] + f.c[half] * f.c[half];
    for (int lane = 0; lane < 4; ++lane) length[lane] = std::sqrt(length[lane]);
    f.a[half] /= length;
    f.b[half] /= length;
    f.c[half] /= length;
    f.d[half] /= length;
  }
  // The two padding planes pass everything.
  for (int lane = 2; lane < 4; ++lane) {
    f.a[1][lane] = f.b[1][lane] = f.c[1][lane] = 0.0f;
    f.d[1][lane] = std::numeric_limits<float>::max();
  }
  for (int i = 0; i < 6; ++i) {
    const Vec4 p(f.a[i / 4][i % 4], f.b[i / 4][i % 4], f.c[i / 4][i % 4], f.d[i / 4][i % 4]);
    f.planes[i] = p;
    f.x[i] = Lanes{p.x, p.x, p.x, p.x};
    f.y[i] = Lanes{p.y, p.y, p.y, p.y};
    f.z[i] = Lanes{p.z, p.z, p.z, p.z};
    f.w[i] = Lanes{p.w, p.w, p.w, p.w};
  }
}

bool Frustum::Intersects(const Bounds& box) const {
  const Vec3 c = box.Center();
  const Vec3 e = box.Size() * 0.5f;
  for (const Vec4& p : planes) {
    const Vec3 n(p);
    if (glm::dot(n, c) + p.w + glm::dot(glm::abs(n), e) < 0.0f) return false;
  }
  return true;
}

}  // namespace engine
