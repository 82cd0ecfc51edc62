// Shadow maps: fitting the sun's box to a camera's picture, and the depth texture.
#include "engine/render/gl/ShadowMap.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine::gl {
namespace {

// The slab where shadows are caught: water lies a little under the ground,
// trees, vehicles and hopping characters stand a few units over it.
constexpr float kSlabBottom = -1.0f;
constexpr float kSlabTop = 3.0f;
constexpr float kEdgeMargin = 0.5f;  // units kept around what is shown, for the filter's taps
constexpr int kSizeStep = 32;        // map sizes are multiples of this many texels

Vec3 Unproject(const Mat4& inverse, Vec2 ndc, float z) {
  const Vec4 p = inverse * Vec4(ndc, z, 1.0f);
  return Vec3(p) / p.w;
}

// The part of segment a-b inside the slab, if any.
bool ClipToSlab(Vec3& a, Vec3& b) {
  float t0 = 0.0f, t1 = 1.0f;
  const float dy = b.y - a.y;
  if (std::fabs(dy) < 1e-6f) {
    if (a.y < kSlabBottom || a.y > kSlabTop) return false;
  } else {
    float lo = (kSlabBottom - a.y) / dy, hi = (kSlabTop - a.y) / dy;
    if (lo > hi) std::swap(lo, hi);
    t0 = std::max(t0, lo);
    t1 = std::min(t1, hi);
    if (t0 > t1) return false;
  }
  const Vec3 d = b - a;
  b = a + d * t1;
  a = a + d * t0;
  return true;
}

// Rounds a half-width up to whole steps of texels; gives the texels across.
int RoundedTexels(float& half, float texelsPerUnit) {
  const float texels = std::ceil(2.0f * half * texelsPerUnit / kSizeStep) * kSizeStep;
  half = texels / (2.0f * texelsPerUnit);
  return static_cast<int>(texels);
}

}  // namespace

ShadowFit FitShadow(const Mat4& viewProjection, Vec3 toLight, float reach, float texelsPerUnit) {
  const Vec3 up = std::fabs(toLight.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  const Mat4 view = glm::lookAtLH(Vec3(0.0f), -toLight, up);  // the sun's turn; it stands at no place
  const Mat4 inverse = glm::inverse(viewProjection);
  const float cap = reach * 3.0f;  // how far along a corner's ray the picture is taken to reach
  Vec3 lo(1e30f), hi(-1e30f);
  auto take = [&](Vec3 p) {
    const Vec3 l = Vec3(view * Vec4(p, 1.0f));
    lo = glm::min(lo, l);
    hi = glm::max(hi, l);
  };
  // The picture's part of the slab is the frustum (cut short) clipped to the
  // slab: its corners are the frustum's corners inside the slab and the points
  // where the frustum's edges cross the slab's faces.
  Vec3 near[4], far[4];
  const Vec2 corners[4] = {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)};  // around
  for (int i = 0; i < 4; ++i) {
    near[i] = Unproject(inverse, corners[i], -1.0f);
    far[i] = Unproject(inverse, corners[i], 1.0f);
    if (glm::length(far[i] - near[i]) > cap) far[i] = near[i] + glm::normalize(far[i] - near[i]) * cap;
  }
  auto edge = [&](Vec3 a, Vec3 b) {
    if (!ClipToSlab(a, b)) return;
    take(a);
    take(b);
  };
  for (int i = 0; i < 4; ++i) {
    edge(near[i], far[i]);
    edge(near[i], near[(i + 1) % 4]);
    edge(far[i], far[(i + 1) % 4]);
  }
  // Where the middle of the picture meets the ground: the box's middle when the picture shows too much.
  const Vec3 eye = Unproject(inverse, Vec2(0), -1.0f), ahead = glm::normalize(Unproject(inverse, Vec2(0), 1.0f) - eye);
  const float along = ahead.y < -0.05f ? std::min(-eye.y / ahead.y, cap) : reach;
  const Vec3 focus = Vec3(view * Vec4(eye + ahead * along, 1.0f));
  if (lo.x > hi.x) lo = hi = focus;  // it shows nothing of the slab
  Vec2 half = glm::min((Vec2(hi) - Vec2(lo)) * 0.5f + kEdgeMargin, Vec2(reach));
  Vec2 middle = (Vec2(hi) + Vec2(lo)) * 0.5f;
  for (int axis = 0; axis < 2; ++axis) {
    if ((hi[axis] - lo[axis]) * 0.5f + kEdgeMargin > reach) middle[axis] = focus[axis];
  }
  ShadowFit fit;
  fit.width = RoundedTexels(half.x, texelsPerUnit);
  fit.height = RoundedTexels(half.y, texelsPerUnit);
  // Whole texels, so that shadows do not crawl as the camera moves.
  middle = glm::floor(middle * texelsPerUnit) / texelsPerUnit;
  const float depthMiddle = (lo.z <= hi.z ? (lo.z + hi.z) * 0.5f : focus.z);
  const float depth = reach * 2.0f;
  fit.lightViewProjection = glm::orthoLH_NO(middle.x - half.x, middle.x + half.x, middle.y - half.y, middle.y + half.y,
                                            depthMiddle - depth, depthMiddle + depth) *
                            view;
  return fit;
}

ShadowMap::~ShadowMap() {
  if (texture_) glDeleteTextures(1, &texture_);
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
}

void ShadowMap::Bind(int width, int height) {
  if (!fbo_) glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  if (width == width_ && height == height_) return;
  if (!texture_) glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  const GLenum noColour = GL_NONE;
  glDrawBuffers(1, &noColour);
  glReadBuffer(GL_NONE);
  width_ = width;
  height_ = height;
}

}  // namespace engine::gl
