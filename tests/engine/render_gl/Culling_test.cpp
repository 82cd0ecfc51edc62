// Each camera draws only what its picture (or its shadow map's box) holds,
// and nothing it shows goes missing: an object whose middle lies outside the
// picture still shows its part inside, and a caster outside the picture still
// throws its shadow into it.
#include <gtest/gtest.h>

#include "tests/engine/render_gl/GlFixture.h"

using namespace engine;
using gl_testing::GlTest;

namespace {

class CullingTest : public GlTest {
 protected:
  // A camera 10 over the origin looking straight down: it shows about 21 by 12 of the ground.
  Camera& TopCamera() {
    Camera& camera = MakeCamera({0, 0, 1, 1}, {0.2f, 0.2f, 0.2f, 1}, {0, 10, 0});
    camera.GetTransform().SetRotation(EulerDegrees(90, 0, 0));
    return camera;
  }
  void Shadows(gl::ShadowQuality quality) {
    gl::RendererSettings settings = Renderer().Settings();
    settings.shadows = quality;
    Renderer().SetSettings(settings);
  }
};

TEST_F(CullingTest, ACameraDrawsOnlyTheObjectsItsPictureHolds) {
  TopCamera();
  Shadows(gl::ShadowQuality::Off);
  auto material = Material::Make("Cell", {0.8f, 0.8f, 0.8f, 1});
  for (int x = -50; x <= 50; ++x) MakeBox({static_cast<float>(x), -0.5f, 0}, material);  // a row of 101
  Draw();
  EXPECT_GT(Renderer().Stats().instances, 18);
  EXPECT_LT(Renderer().Stats().instances, 40);
}

TEST_F(CullingTest, AnObjectReachingIntoThePictureShowsItsPart) {
  TopCamera();
  Shadows(gl::ShadowQuality::Off);
  // Its middle 40 to the left, far out of the picture; its right end reaches the middle.
  MakeBox({-40, -0.5f, 0}, Material::Make("Long", {0, 1, 0, 1}), {80, 1, 2});
  Draw();
  const gl_testing::Rgba middleLeft = At(kWidth / 2 - 20, kHeight / 2);
  EXPECT_GT(middleLeft.g, 200);
  EXPECT_LT(At(kWidth - 5, kHeight / 2).g, 80);  // the right of the picture shows the background
}

TEST_F(CullingTest, ACasterOutsideThePictureThrowsItsShadowIntoIt) {
  TopCamera();
  Shadows(gl::ShadowQuality::Low);
  SceneObject& sun = World().CreateObject("Sun");
  sun.transform.SetRotation(LookRotation(glm::normalize(Vec3{1, -1, 0})));
  sun.AddComponent<DirectionalLight>().shadowStrength = 1.0f;
  MakeBox({0, -0.5f, 0}, Material::Make("Ground", {0.8f, 0.8f, 0.8f, 1}), {40, 1, 40});
  // 9 up and 9 to the left, over the camera's height and out of its picture: its
  // shadow falls on the middle of the ground.
  SceneObject& caster = MakeBox({-9, 9, 0}, Material::Make("Caster"), {2, 1, 2});
  Draw();
  const int shadowed = Brightness(At(kWidth / 2, kHeight / 2));
  caster.SetActive(false);
  Draw();
  EXPECT_LT(shadowed, Brightness(At(kWidth / 2, kHeight / 2)) * 3 / 4);
}

}  // namespace
