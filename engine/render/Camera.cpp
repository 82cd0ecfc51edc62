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

namespace {

using Lanes = Frustum::Lanes;

Lanes Column(const Vec4& v) { return Lanes{v.x, v.y, v.z, v.w}; }
Vec4 ToVec4(Lanes l) { return {l[0], l[1], l[2], l[3]}; }

// a * b: the product glm makes, column by column, four rows at a time.
Mat4 Multiply(const Mat4& a, const Mat4& b) {
  const Lanes a0 = Column(a[0]), a1 = Column(a[1]), a2 = Column(a[2]), a3 = Column(a[3]);
  Mat4 out;
  // Column i of the product is a's columns weighted by the four numbers of b's column i. The sums
  // run left to right; regrouping them could change the last bits, which ViewProjection promises
  // to keep equal to glm's.
  for (int i = 0; i < 4; ++i) out[i] = ToVec4(a0 * b[i][0] + a1 * b[i][1] + a2 * b[i][2] + a3 * b[i][3]);
  return out;
}

// glm's inverse by cofactors, each line of it worked out four lanes at a time.
Mat4 Inverse(const Mat4& m) {
  const float m00 = m[0][0], m01 = m[0][1], m02 = m[0][2], m03 = m[0][3];
  const float m10 = m[1][0], m11 = m[1][1], m12 = m[1][2], m13 = m[1][3];
  const float m20 = m[2][0], m21 = m[2][1], m22 = m[2][2], m23 = m[2][3];
  const float m30 = m[3][0], m31 = m[3][1], m32 = m[3][2], m33 = m[3][3];
  const Lanes r33 = {m33, m33, m33, m23}, r32 = {m32, m32, m32, m22}, r31 = {m31, m31, m31, m21};
  const Lanes r23 = {m23, m23, m13, m13}, r22 = {m22, m22, m12, m12}, r21 = {m21, m21, m11, m11};
  const Lanes c2 = {m22, m22, m12, m12}, c1 = {m21, m21, m11, m11}, c0 = {m20, m20, m10, m10};
  const Lanes d2 = {m32, m32, m32, m22}, d1 = {m31, m31, m31, m21}, d0 = {m30, m30, m30, m20};
  // Each fac holds 2x2 determinants taken from two rows of columns 1 to 3, the first one twice.
  // Lanes 0 and 1 of fac0 are m22 * m33 - m32 * m23, lane 2 is m12 * m33 - m32 * m13 and lane 3 is
  // m12 * m23 - m22 * m13.
  const Lanes fac0 = c2 * r33 - d2 * r23;
  const Lanes fac1 = c1 * r33 - d1 * r23;
  const Lanes fac2 = c1 * r32 - d1 * r22;
  const Lanes fac3 = c0 * r33 - d0 * r23;
  const Lanes fac4 = c0 * r32 - d0 * r22;
  const Lanes fac5 = c0 * r31 - d0 * r21;
  const Lanes vec0 = {m10, m00, m00, m00}, vec1 = {m11, m01, m01, m01};
  const Lanes vec2 = {m12, m02, m02, m02}, vec3 = {m13, m03, m03, m03};
  // Cofactor signs alternate like a chessboard: even columns of the inverse start with plus, odd
  // ones with minus.
  const Lanes signA = {1.0f, -1.0f, 1.0f, -1.0f}, signB = {-1.0f, 1.0f, -1.0f, 1.0f};
  const Lanes inv0 = (vec1 * fac0 - vec2 * fac1 + vec3 * fac2) * signA;
  const Lanes inv1 = (vec0 * fac0 - vec2 * fac3 + vec3 * fac4) * signB;
  const Lanes inv2 = (vec0 * fac1 - vec1 * fac3 + vec3 * fac5) * signA;
  const Lanes inv3 = (vec0 * fac2 - vec1 * fac4 + vec2 * fac5) * signB;
  // The determinant is m's first column times the first lane of each cofactor column. The matrix
  // must be invertible, since a zero determinant cannot be divided by.
  const Lanes dot0 = Column(m[0]) * Lanes{inv0[0], inv1[0], inv2[0], inv3[0]};
  const float oneOverDeterminant = 1.0f / ((dot0[0] + dot0[1]) + (dot0[2] + dot0[3]));
  return Mat4(ToVec4(inv0 * oneOverDeterminant), ToVec4(inv1 * oneOverDeterminant), ToVec4(inv2 * oneOverDeterminant),
              ToVec4(inv3 * oneOverDeterminant));
}

}  // namespace


Rect Camera::PixelRect(int screenWidth, int screenHeight) const {
  // The rectangle is a public field that can change without notice, so its bytes are compared on
  // each call. The made flag covers the first call, when the zeroed key could match by chance.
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
  // Edges are rounded rather than widths, so viewports that share an edge leave no gap or overlap.
  // On a screen 1281 wide, a split at 0.5 falls on pixel 641 for both sides, giving widths of 641
  // and 640.
  const float x0 = std::round(Clamp01(rect.x) * w), x1 = std::round(Clamp01(rect.XMax()) * w);
  const float y0 = std::round(Clamp01(rect.y) * h), y1 = std::round(Clamp01(rect.YMax()) * h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

float Camera::Aspect(int screenWidth, int screenHeight) const {
  const Rect r = PixelRect(screenWidth, screenHeight);
  // An empty viewport has no shape, and 1 avoids a division by zero.
  return r.width > 0 && r.height > 0 ? r.width / r.height : 1.0f;
}

Mat4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  // The inverse of the camera's placement without scale: no axis is flipped,
  // camera space keeps the world's left-handed x right, y up, z ahead.
  const Mat4 placement = Multiply(glm::translate(Mat4(1.0f), t.Position()), glm::mat4_cast(t.Rotation()));
  return Inverse(placement);
}

Mat4 Camera::ViewProjection(int screenWidth, int screenHeight) const {
  // The matrices apply from right to left: world to camera space, then to clip space. The aspect
  // comes from the rounded pixel rectangle, so it matches the pixels covered.
  return Multiply(ProjectionMatrix(Aspect(screenWidth, screenHeight)), ViewMatrix());
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
  // The orthographic switch is stored as a float so that the struct is six floats with no padding,
  // whose stray bytes could spoil the memcmp.
  const Lens lens{fieldOfView, nearClipPlane, farClipPlane, orthographicSize, aspect, orthographic ? 1.0f : 0.0f};
  if (!projectionMade_ || std::memcmp(&lens, &lens_, sizeof lens) != 0) {
    projectionMade_ = true;
    lens_ = lens;
    projection_ = MakeProjection(aspect);
  }
  return projection_;
}

Mat4 Camera::MakeProjection(float aspect) const {
  // Near is kept above zero and far beyond near, so the depth range never collapses: 0 for both
  // gives 0.0001 and 0.0011.
  const float n = std::max(nearClipPlane, 1e-4f);
  const float f = std::max(farClipPlane, n + 1e-3f);
  if (orthographic) {
    // With a size of 5 and an aspect of 2 the view spans -10 to 10 across and -5 to 5 upwards.
    const float hh = orthographicSize, hw = orthographicSize * aspect;
    return glm::orthoLH_NO(-hw, hw, -hh, hh, n, f);
  }
  return glm::perspectiveLH_NO(std::clamp(fieldOfView, 1.0f, 179.0f) * kDegToRad, aspect, n, f);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world, int screenWidth, int screenHeight) const {
  const Vec4 view = ViewMatrix() * Vec4(world, 1.0f);
  const Vec4 clip = ProjectionMatrix(Aspect(screenWidth, screenHeight)) * view;
  // In perspective w is the distance ahead, so this keeps a point level with the camera from
  // dividing by zero. Behind the camera w is negative and x and y come out mirrored; callers
  // should check that z is positive before using them.
  const float w = std::fabs(clip.w) > 1e-6f ? clip.w : 1e-6f;
  return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, view.z};
}

void Camera::OnActivate() {
  RenderSystem& s = RenderSystem::Of(GetWorld());
  // The number is taken before Add, so the camera is registered with it already set.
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
    // Adding a scalar to a vector spreads it over all four lanes.
    const Lanes row3 = Lanes{0.0f, 0.0f, 0.0f, 0.0f} + column[3];
    components[k][0] = row3 + Lanes{column[0], -column[0], column[1], -column[1]};
    components[k][1] = row3 + Lanes{column[2], -column[2], 0.0f, 0.0f};
  }
  for (int half = 0; half < 2; ++half) {
    // Only the normal's length counts, but d is divided by it as well, so that a plane's result is
    // a distance in world units that can be compared with a radius. The padding lanes may divide
    // by zero here, which is why they are filled in afterwards.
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
    // With a zero normal the plane's result is this huge d, which is never below minus a radius.
    f.d[1][lane] = std::numeric_limits<float>::max();
  }
  for (int i = 0; i < 6; ++i) {
    // Plane i sits in group i / 4, lane i % 4: the far plane, 5, is lane 1 of group 1.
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
    // The last term is how far the box reaches along the normal. For normal (1, 0, 0) and d = 0, a
    // centre at x = -3 with half size 2 gives -1, so the box is wholly outside. A box near a
    // corner of the frustum can pass all six tests without touching it.
    const Vec3 n(p);
    if (glm::dot(n, c) + p.w + glm::dot(glm::abs(n), e) < 0.0f) return false;
  }
  return true;
}

}  // namespace engine
