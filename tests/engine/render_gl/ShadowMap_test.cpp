// The sun's box fitted to a camera's picture: it holds every point of the
// slab the picture shows, makes a small map for a close view, keeps its size
// and its texel grid as the camera glides; and each of two split views far
// apart gets the shadows of its own part of the world.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/gl/ShadowMap.h"
#include "tests/engine/render_gl/GlFixture.h"

using namespace engine;

namespace {

constexpr float kReach = 24.0f;
constexpr float kDensity = 1024.0f / (2.0f * kReach);
const Vec3 kToLight = -glm::normalize(Vec3{0.45f, -1.0f, 0.5f});

// A camera `height` over the ground at `at`, pitched down by `pitch` degrees.
Mat4 ViewProjection(Vec3 at, float height, float pitch, float aspect, float fov = 40.0f) {
  const Vec3 forward(0.0f, -std::sin(glm::radians(pitch)), std::cos(glm::radians(pitch)));
  const Vec3 eye = at + Vec3(0, height, 0) - forward * (height / std::sin(glm::radians(pitch))) * 0.6f;
  return glm::perspectiveLH_NO(glm::radians(fov), aspect, 0.3f, 300.0f) * glm::lookAtLH(eye, eye + forward, {0, 1, 0});
}

// Where the picture's point (0..1 both ways) meets the plane y = `y`, if ahead.
bool OnPlane(const Mat4& vp, Vec2 viewport, float y, Vec3& out) {
  const Mat4 inverse = glm::inverse(vp);
  const Vec2 ndc = viewport * 2.0f - 1.0f;
  Vec4 a = inverse * Vec4(ndc, -1, 1), b = inverse * Vec4(ndc, 1, 1);
  const Vec3 from = Vec3(a) / a.w, dir = Vec3(b) / b.w - from;
  if (std::fabs(dir.y) < 1e-6f) return false;
  const float t = (y - from.y) / dir.y;
  if (t < 0.0f || t > 1.0f || glm::length(dir * t) > kReach * 3.0f) return false;
  out = from + dir * t;
  return true;
}

struct View {
  const char* name;
  float height, pitch, aspect;
};
const View kViews[] = {{"half of a split screen", 9.0f, 60.0f, 0.88f},
                       {"a wide window", 9.0f, 55.0f, 1.78f},
                       {"an upright phone", 11.0f, 65.0f, 0.46f}};

TEST(ShadowFit, HoldsEveryPointOfTheSlabThePictureShows) {
  for (const View& v : kViews) {
    const Mat4 vp = ViewProjection({3.2f, 0, 41.7f}, v.height, v.pitch, v.aspect);
    const gl::ShadowFit fit = gl::FitShadow(vp, kToLight, kReach, kDensity);
    int seen = 0;
    for (float y : {-0.5f, 0.0f, 2.0f})
      for (int i = 0; i <= 8; ++i)
        for (int j = 0; j <= 8; ++j) {
          Vec3 p;
          if (!OnPlane(vp, {i / 8.0f, j / 8.0f}, y, p)) continue;
          ++seen;
          const Vec4 l = fit.lightViewProjection * Vec4(p, 1.0f);
          EXPECT_LE(std::fabs(l.x), 1.0f) << v.name << " at " << p.x << "," << p.y << "," << p.z;
          EXPECT_LE(std::fabs(l.y), 1.0f) << v.name << " at " << p.x << "," << p.y << "," << p.z;
          EXPECT_LE(std::fabs(l.z), 1.0f) << v.name;
        }
    EXPECT_GT(seen, 200) << v.name;
    EXPECT_EQ(fit.width % 32, 0) << v.name;
    EXPECT_EQ(fit.height % 32, 0) << v.name;
    EXPECT_LE(fit.width, 1024) << v.name;
    EXPECT_LE(fit.height, 1024) << v.name;
  }
}

TEST(ShadowFit, ACloseViewNeedsASmallMapAndAViewOfTheSkyTheWholeSquare) {
  const gl::ShadowFit close = gl::FitShadow(ViewProjection({}, 9.0f, 60.0f, 0.88f), kToLight, kReach, kDensity);
  EXPECT_LT(close.width * close.height, 1024 * 1024 / 3);
  // Looking level over the ground the picture reaches the far edge of the square.
  const Mat4 level = glm::perspectiveLH_NO(glm::radians(60.0f), 1.78f, 0.3f, 300.0f) *
                     glm::lookAtLH(Vec3(0, 1.5f, 0), Vec3(0, 1.5f, 1), Vec3(0, 1, 0));
  const gl::ShadowFit far = gl::FitShadow(level, kToLight, kReach, kDensity);
  EXPECT_EQ(std::max(far.width, far.height), 1024);
}

TEST(ShadowFit, AGlidingCameraKeepsTheMapsSizeAndItsTexelGrid) {
  const Vec3 spot{1.3f, 0.0f, 7.9f};  // a fixed point on the ground
  const gl::ShadowFit first = gl::FitShadow(ViewProjection({}, 9.0f, 60.0f, 0.88f), kToLight, kReach, kDensity);
  const Vec4 a = first.lightViewProjection * Vec4(spot, 1.0f);
  for (const Vec3 move : {Vec3(0.37f, 0, 0.11f), Vec3(-1.9f, 0, 2.6f), Vec3(0.01f, 0, 13.2f)}) {
    const gl::ShadowFit next = gl::FitShadow(ViewProjection(move, 9.0f, 60.0f, 0.88f), kToLight, kReach, kDensity);
    EXPECT_EQ(next.width, first.width);
    EXPECT_EQ(next.height, first.height);
    // The spot sits at the same place within its texel: shadows do not crawl.
    const Vec4 b = next.lightViewProjection * Vec4(spot, 1.0f);
    const float texelsX = (b.x - a.x) * 0.5f * static_cast<float>(first.width);
    const float texelsY = (b.y - a.y) * 0.5f * static_cast<float>(first.height);
    EXPECT_NEAR(texelsX, std::round(texelsX), 0.02f) << move.x << "," << move.z;
    EXPECT_NEAR(texelsY, std::round(texelsY), 0.02f) << move.x << "," << move.z;
  }
}

class SplitShadowTest : public gl_testing::GlTest {};

// Two views 200 apart, side by side: each shows the shadow of its own box,
// which only a map of its own part of the world holds.
TEST_F(SplitShadowTest, EachOfTwoViewsFarApartShowsItsOwnShadow) {
  SceneObject& sun = World().CreateObject("Sun");
  sun.transform.SetRotation(LookRotation(glm::normalize(Vec3{1, -1, 0})));
  sun.AddComponent<DirectionalLight>().shadowStrength = 1.0f;
  const float places[2] = {0.0f, 200.0f};
  Camera* cameras[2] = {};
  for (int i = 0; i < 2; ++i) {
    Camera& camera = *(cameras[i] = &MakeCamera({0.5f * static_cast<float>(i), 0, 0.5f, 1}, {0.2f, 0.2f, 0.2f, 1},
                                                {places[i], 10, 0}));
    camera.GetTransform().SetRotation(EulerDegrees(90, 0, 0));
    MakeBox({places[i], -0.5f, 0}, Material::Make("Ground", {0.8f, 0.8f, 0.8f, 1}), {20, 1, 20});
    MakeBox({places[i], 3, 0}, Material::Make("Box"), {1, 1, 1});
  }
  gl::RendererSettings settings = Renderer().Settings();
  settings.shadows = gl::ShadowQuality::Low;
  Renderer().SetSettings(settings);
  Draw();
  for (int i = 0; i < 2; ++i) {
    // The shadow falls 3 to the right of the box; its mirror image stays lit.
    const Camera& camera = *cameras[i];
    const Vec3 there = camera.WorldToViewportPoint({places[i] + 3.0f, 0, 0}, kWidth, kHeight);
    const Vec3 mirrored = camera.WorldToViewportPoint({places[i] - 3.0f, 0, 0}, kWidth, kHeight);
    const Rect r = camera.PixelRect(kWidth, kHeight);
    const auto px = [&](Vec3 p) { return static_cast<int>(r.x + p.x * r.width); };
    const auto py = [&](Vec3 p) { return static_cast<int>(r.y + p.y * r.height); };
    EXPECT_LT(Brightness(At(px(there), py(there))), Brightness(At(px(mirrored), py(mirrored))) * 3 / 4) << "view " << i;
  }
}

}  // namespace
