// A shadow catcher over ground that takes no shadows of its own: it darkens
// the ground where a caster's shadow falls, only with shadows on, and leaves
// the lit ground as it is.
#include <gtest/gtest.h>

#include "tests/engine/render_gl/GlFixture.h"

using namespace engine;
using gl_testing::GlTest;

namespace {

class ShadowCatcherTest : public GlTest {
 protected:
  // Ground (top at y 0, receiving nothing), a catcher just over it, a box 3 up,
  // the sun leaning to +x so the box's shadow falls 3 to the right of the middle.
  void Build(bool withCatcher) {
    SceneObject& sun = World().CreateObject("Sun");
    sun.transform.SetRotation(LookRotation(glm::normalize(Vec3{1, -1, 0})));
    sun.AddComponent<DirectionalLight>().shadowStrength = 1.0f;
    Camera& camera = MakeCamera({0, 0, 1, 1}, {0.2f, 0.2f, 0.2f, 1}, {0, 10, 0});
    camera.GetTransform().SetRotation(EulerDegrees(90, 0, 0));
    SceneObject& ground = MakeBox({0, -0.5f, 0}, Material::Make("Ground", {0.8f, 0.8f, 0.8f, 1}), {20, 1, 20});
    ground.GetComponent<MeshRenderer>()->receiveShadows = false;
    ground.GetComponent<MeshRenderer>()->castShadows = false;
    MakeBox({0, 3, 0}, Material::Make("Box"), {1, 1, 1});
    if (!withCatcher) return;
    SceneObject& catcher = World().CreateObject("Catcher");
    catcher.transform.SetPosition({0, 0.02f, 0});
    auto material = Material::Make("Catcher");
    material->shadowCatcher = true;
    material->blend = BlendMode::Transparent;
    catcher.AddComponent<MeshHolder>(MeshBuilder().QuadUp({0, 0, 0}, {20, 20}, Color::White()).Build("Catcher"));
    catcher.AddComponent<MeshRenderer>(material);
  }
  // The brightness where the shadow falls and at its mirror image through the middle.
  void Measure(int& there, int& mirrored) {
    Draw();
    const Vec3 p = World().FindObjectOfType<Camera>()->WorldToViewportPoint({3, 0, 0}, kWidth, kHeight);
    const int sx = static_cast<int>(p.x * kWidth), sy = static_cast<int>(p.y * kHeight);
    there = Brightness(At(sx, sy));
    mirrored = Brightness(At(kWidth - 1 - sx, kHeight - 1 - sy));
  }
};

TEST_F(ShadowCatcherTest, DarkensUnderACasterOnlyWithShadowsOn) {
  struct Case {
    gl::ShadowQuality quality;
    bool catcher, shadowed;
  };
  int lit = -1;  // the ground's brightness with no catcher at all
  for (const Case c : {Case{gl::ShadowQuality::Low, false, false}, Case{gl::ShadowQuality::Low, true, true},
                       Case{gl::ShadowQuality::High, true, true}, Case{gl::ShadowQuality::Off, true, false}}) {
    Restart();
    World().screen.SetSize(kWidth, kHeight);
    ResetRenderer();
    gl::RendererSettings settings = Renderer().Settings();
    settings.shadows = c.quality;
    Renderer().SetSettings(settings);
    Build(c.catcher);
    int there = 0, mirrored = 0;
    Measure(there, mirrored);
    if (lit < 0) lit = mirrored;
    const char* name = gl::ShadowQualityName(c.quality);
    EXPECT_NEAR(mirrored, lit, 6) << name << ": the catcher leaves lit ground as it is";
    if (c.shadowed) {
      EXPECT_LT(there, mirrored * 3 / 4) << name;
    } else {
      EXPECT_NEAR(there, mirrored, 6) << name;
    }
  }
}

}  // namespace
