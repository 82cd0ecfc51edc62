// A drawn frame is opaque everywhere: blending text, sprites, see-through
// meshes, particles and the vignette over the picture never lowers its alpha,
// or a screenshot (and a window under a compositor) would show through.
#include <gtest/gtest.h>

#include "engine/ui/Ui.h"
#include "tests/engine/render_gl/GlFixture.h"

using namespace engine;
using gl_testing::GlTest;
using gl_testing::Rgba;

namespace {

TEST_F(GlTest, EveryPixelOfAFrameWithBlendingIsOpaque) {
  MakeCamera({0, 0, 1, 1}, {0.3f, 0.5f, 0.7f, 1});
  // A mesh whose opaque material still carries a low alpha, and a see-through one.
  MakeBox({-1, 0, 0}, Material::Make("Low alpha", {0, 1, 0, 0.2f}));
  auto glass = Material::Make("Glass", {1, 1, 1, 0.4f});
  glass->blend = BlendMode::Transparent;
  MakeBox({1, 0, 0}, glass);
  auto glow = Material::Make("Glow", {1, 0.5f, 0, 0.5f});
  glow->blend = BlendMode::Additive;
  MakeBox({0, 1, 0}, glow, {0.5f, 0.5f, 0.5f});

  SceneObject& s = World().CreateObject("Sprite");
  s.transform.SetPosition({0, -1, 0});
  auto& sprite = s.AddComponent<SpriteRenderer>(std::make_shared<Sprite>(Texture::Solid(Color::White()), 1.0f));
  sprite.color = {1, 0, 1, 0.5f};

  SceneObject& p = World().CreateObject("Particles");
  p.transform.SetPosition({1.5f, 1, 0});
  auto& particles = p.AddComponent<ParticleSystem>();
  particles.emission.rateOverTime = 0;
  particles.emission.burstCount = 1;
  particles.startSpeed = 0;
  particles.startSize = 1;
  particles.startLifetime = 100;
  particles.startColor = particles.endColor = {0, 1, 1, 0.6f};
  p.AddComponent<ParticleSystemRenderer>();

  auto& volume = World().CreateObject("Ink").AddComponent<PostProcessVolume>();
  volume.sharedProfile = std::make_shared<PostProcessProfile>();
  volume.sharedProfile->vignette = Vignette{};
  volume.Profile()->TryGetVignette()->intensity = 0.6f;

  auto& canvas = World().CreateObject("Canvas").AddComponent<Canvas>();
  SceneObject& text = World().CreateObject("Label", &canvas.GetTransform());
  text.AddComponent<RectTransform>().Stretch();
  auto& label = text.AddComponent<TextLabel>();
  label.fontSize = 48;
  label.SetText("<b>Half</b> <u>seen</u>");
  label.color = {1, 1, 1, 0.7f};
  SceneObject& panel = World().CreateObject("Panel", &canvas.GetTransform());
  panel.AddComponent<RectTransform>().Stretch();
  panel.AddComponent<Image>().color = {0, 0, 0, 0.3f};

  Draw();
  int seeThrough = 0;
  Rgba first{};
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const Rgba c = At(x, y);
      if (c.a != 255 && seeThrough++ == 0) first = c;
    }
  EXPECT_EQ(seeThrough, 0) << "alpha " << first.a;
}

}  // namespace
