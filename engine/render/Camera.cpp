// Cameras: viewports, left-handed view and projection matrices, frustum tests.
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

Rect Camera::PixelRect(int screenWidth, int screenHeight) const {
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

Frustum Frustum::FromViewProjection(const Mat4& m) {
  auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  Frustum f;
  f.planes[0] = row(3) + row(0);  // left
  f.planes[1] = row(3) - row(0);  // right
  f.planes[2] = row(3) + row(1);  // bottom
  f.planes[3] = row(3) - row(1);  // top
  f.planes[4] = row(3) + row(2);  // near
  f.planes[5] = row(3) - row(2);  // far
  for (int i = 0; i < 6; ++i) {
    Vec4& p = f.planes[i];
    p /= glm::length(Vec3(p));
    f.x[i] = Lanes{p.x, p.x, p.x, p.x};
    f.y[i] = Lanes{p.y, p.y, p.y, p.y};
    f.z[i] = Lanes{p.z, p.z, p.z, p.z};
    f.w[i] = Lanes{p.w, p.w, p.w, p.w};
  }
  for (int i = 0; i < 8; ++i) {
    const Vec4 p = i < 6 ? f.planes[i] : Vec4(0.0f, 0.0f, 0.0f, std::numeric_limits<float>::max());
    f.a[i / 4][i % 4] = p.x;
    f.b[i / 4][i % 4] = p.y;
    f.c[i / 4][i % 4] = p.z;
    f.d[i / 4][i % 4] = p.w;
  }
  return f;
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
