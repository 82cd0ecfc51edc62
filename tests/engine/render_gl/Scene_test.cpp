// Pixel facts of the 3D drawing: split-screen viewports, the vignette,
// shadows and their switches, the red-channel paint, screenshots.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/engine/render_gl/GlFixture.h"

using namespace engine;
using gl_testing::GlTest;
using gl_testing::Rgba;

namespace {

const Color kSky{0.2f, 0.2f, 0.2f, 1};

TEST_F(GlTest, TwoViewportsSideBySideShowTwoImages) {
  // The left camera sees a green box on layer 1, the right one a red box on layer 2.
  Camera& left = MakeCamera({0, 0, 0.5f, 1}, kSky);
  left.cullingMask = 1u << 1;
  Camera& right = MakeCamera({0.5f, 0, 0.5f, 1}, kSky);
  right.cullingMask = 1u << 2;
  MakeBox({0, 0, 0}, Material::Make("Green", {0, 1, 0, 1})).layer = 1;
  MakeBox({0, 0, 0}, Material::Make("Red", {1, 0, 0, 1})).layer = 2;
  // Off to the camera's right (+x): it must show in the right part of the left picture.
  MakeBox({1.2f, 0, 0}, Material::Make("Blue", {0, 0, 1, 1}), {0.4f, 0.4f, 0.4f}).layer = 1;
  Draw();

  const Rgba leftMiddle = At(80, 90), rightMiddle = At(240, 90);
  EXPECT_GT(leftMiddle.g, 80);
  EXPECT_LT(leftMiddle.r, 20);
  EXPECT_GT(rightMiddle.r, 80);
  EXPECT_LT(rightMiddle.g, 20);
  const Rgba sky = At(2, 2);
  EXPECT_NEAR(sky.r, 51, 2);
  EXPECT_NEAR(At(318, 177).r, 51, 2);
  // The blue box: right of the left picture's middle, not left of it.
  int blueRight = 0, blueLeft = 0;
  for (int x = 0; x < 160; ++x) {
    const Rgba p = At(x, 90);
    if (p.b > 60 && p.r < 30 && p.g < 30) (x > 80 ? blueRight : blueLeft)++;
  }
  EXPECT_GT(blueRight, 5);
  EXPECT_EQ(blueLeft, 0);
  EXPECT_EQ(Renderer().Stats().cameras, 2);
}

TEST_F(GlTest, FullVignetteDarkensTheCornersOfOneViewportOnly) {
  const Color grey{0.6f, 0.6f, 0.6f, 1};
  Camera& inked = MakeCamera({0, 0, 0.5f, 1}, grey);
  inked.volumeMask = 1u << 8;
  Camera& clear = MakeCamera({0.5f, 0, 0.5f, 1}, grey);
  clear.volumeMask = 1u << 9;
  SceneObject& v = World().CreateObject("InkVolume");
  v.layer = 8;
  auto& volume = v.AddComponent<PostProcessVolume>();
  volume.sharedProfile = std::make_shared<PostProcessProfile>();
  volume.sharedProfile->vignette = Vignette{};
  volume.Profile()->TryGetVignette()->intensity = 1.0f;
  Draw();

  const int middle = Brightness(At(80, 90));
  EXPECT_NEAR(middle, 3 * 153, 6);  // the middle stays clear
  for (auto [x, y] : {std::pair{1, 1}, {158, 1}, {1, 178}, {158, 178}}) {
    EXPECT_LT(Brightness(At(x, y)), 30) << x << "," << y;  // the corners are dark
  }
  for (auto [x, y] : {std::pair{161, 1}, {318, 1}, {161, 178}, {318, 178}, {240, 90}}) {
    EXPECT_NEAR(Brightness(At(x, y)), 3 * 153, 6) << x << "," << y;  // the other viewport is untouched
  }
}

class ShadowTest : public GlTest {
 protected:
  // A wide ground slab whose top is at y 0, a sun shining along `sunDirection`,
  // a box floating 3 over the middle and a camera looking straight down on it.
  void Build(Vec3 sunDirection, bool boxCasts = true, bool groundReceives = true) {
    SceneObject& sun = World().CreateObject("Sun");
    sun.transform.SetRotation(LookRotation(glm::normalize(sunDirection)));
    sun.AddComponent<DirectionalLight>().shadowStrength = 1.0f;
    Camera& camera = MakeCamera({0, 0, 1, 1}, kSky, {0, 10, 0});
    camera.GetTransform().SetRotation(EulerDegrees(90, 0, 0));
    SceneObject& ground = MakeBox({0, -0.5f, 0}, Material::Make("Ground", {0.8f, 0.8f, 0.8f, 1}), {20, 1, 20});
    ground.GetComponent<MeshRenderer>()->receiveShadows = groundReceives;
    SceneObject& box = MakeBox({0, 3, 0}, Material::Make("Box", {1, 1, 1, 1}), {1, 1, 1});
    box.GetComponent<MeshRenderer>()->castShadows = boxCasts;
  }
  // Draws one frame; the ground's brightness at `at` and at its mirror image through the middle.
  void Measure(Vec3 at, int& there, int& mirrored) {
    Draw();
    const Vec3 p = World().FindObjectOfType<Camera>()->WorldToViewportPoint(at, kWidth, kHeight);
    const int sx = static_cast<int>(p.x * kWidth), sy = static_cast<int>(p.y * kHeight);
    there = Brightness(At(sx, sy));
    mirrored = Brightness(At(kWidth - 1 - sx, kHeight - 1 - sy));
  }
};

// Every case starts a fresh renderer: its very first frame must already be shadowed.
TEST_F(ShadowTest, ACastingBoxShadowsAReceivingGround) {
  struct Case {
    bool casts, receives, shadowed;
  };
  for (const Case c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
    Restart();
    World().screen.SetSize(kWidth, kHeight);
    ResetRenderer();
    // The sun leans to the right (+x): the shadow of a box 3 up falls 3 to its right.
    Build({1, -1, 0}, c.casts, c.receives);
    int right = 0, left = 0;
    Measure({3, 0, 0}, right, left);
    if (c.shadowed) {
      EXPECT_LT(right, left * 3 / 4) << "casts " << c.casts << " receives " << c.receives;
    } else {
      EXPECT_NEAR(right, left, 6) << "casts " << c.casts << " receives " << c.receives;
    }
  }
}

TEST_F(ShadowTest, TheShadowFallsWhereTheSunPoints) {
  // The box floats 3 up, so its shadow lies 3 times the sun's sideways lean away
  // from under it; the mirrored spot on the other side stays lit.
  struct Case {
    Vec3 sun, shadowAt;
  };
  for (const Case c : {Case{{1, -1, 0}, {3, 0, 0}}, Case{{-1, -1, 0}, {-3, 0, 0}}, Case{{0, -1, 1}, {0, 0, 3}},
                       Case{{0.35f, -1, 0.55f}, {1.05f, 0, 1.65f}}}) {
    Restart();
    World().screen.SetSize(kWidth, kHeight);
    ResetRenderer();
    Build(c.sun);
    int there = 0, mirrored = 0;
    Measure(c.shadowAt, there, mirrored);
    EXPECT_LT(there, mirrored * 3 / 4) << "sun " << c.sun.x << "," << c.sun.y << "," << c.sun.z;
  }
}

TEST_F(GlTest, RedPaintTakesTheRedChannelColourAndScreenshotsArePngs) {
  MakeCamera({0, 0, 1, 1}, kSky);
  auto paint = Material::Make("Paint");
  paint->SetColor(Material::kRedChannelColor, {0, 0, 1, 1});
  paint->unlit = true;
  SceneObject& o = World().CreateObject("Painted");
  o.AddComponent<MeshHolder>(MeshBuilder().Box({0, 0, 0}, {1, 1, 1}, {1, 0, 0, 1}).Build("RedBox"));
  o.AddComponent<MeshRenderer>(paint);
  Draw();
  const Rgba p = At(kWidth / 2, kHeight / 2);
  EXPECT_GT(p.b, 240);
  EXPECT_LT(p.r, 10);

  testing_support::TempDir dir;
  const auto path = dir.Path() / "shot.png";
  ASSERT_TRUE(Context()->SavePng(path));
  std::ifstream in(path, std::ios::binary);
  char signature[4] = {};
  in.read(signature, 4);
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
}

}  // namespace

namespace {

TEST_F(GlTest, SpritesAndParticlesDrawInTheirColours) {
  MakeCamera({0, 0, 1, 1}, kSky);
  SceneObject& s = World().CreateObject("Sprite");
  s.transform.SetPosition({-1.5f, 0, 0});
  auto& sprite = s.AddComponent<SpriteRenderer>(std::make_shared<Sprite>(Texture::Solid(Color::White()), 1.0f));
  sprite.color = {1, 0, 1, 1};

  // One still particle drawn as a billboard, and one drawn with a mesh.
  auto makeParticles = [&](Vec3 at, Color color) -> ParticleSystemRenderer& {
    SceneObject& p = World().CreateObject("Particles");
    p.transform.SetPosition(at);
    auto& system = p.AddComponent<ParticleSystem>();
    system.emission.rateOverTime = 0;
    system.emission.burstCount = 1;
    system.startSpeed = 0;
    system.startSize = 1;
    system.startLifetime = 100;
    system.startColor = system.endColor = color;
    return p.AddComponent<ParticleSystemRenderer>();
  };
  makeParticles({1.5f, 0, 0}, {0, 1, 1, 1});
  auto& meshParticles = makeParticles({0, 1.2f, 0}, {1, 1, 0, 1});
  meshParticles.renderMode = ParticleRenderMode::Mesh;
  meshParticles.mesh = MeshBuilder().Box({0, 0, 0}, Vec3(0.5f), Color::White()).Build("Piece");
  auto unlit = Material::Make("Unlit");
  unlit->unlit = true;
  meshParticles.SetMaterial(unlit);
  Draw();

  const Vec3 spriteAt = World().FindObjectOfType<Camera>()->WorldToViewportPoint({-1.5f, 0, 0}, kWidth, kHeight);
  const Rgba magenta = At(static_cast<int>(spriteAt.x * kWidth), static_cast<int>(spriteAt.y * kHeight));
  EXPECT_GT(magenta.r, 240);
  EXPECT_LT(magenta.g, 10);
  EXPECT_GT(magenta.b, 240);
  const Vec3 dotAt = World().FindObjectOfType<Camera>()->WorldToViewportPoint({1.5f, 0, 0}, kWidth, kHeight);
  const Rgba cyan = At(static_cast<int>(dotAt.x * kWidth), static_cast<int>(dotAt.y * kHeight));
  EXPECT_LT(cyan.r, 10);
  EXPECT_GT(cyan.g, 200);
  const Vec3 pieceAt = World().FindObjectOfType<Camera>()->WorldToViewportPoint({0, 1.2f, 0}, kWidth, kHeight);
  const Rgba yellow = At(static_cast<int>(pieceAt.x * kWidth), static_cast<int>(pieceAt.y * kHeight));
  EXPECT_GT(yellow.r, 240);
  EXPECT_GT(yellow.g, 240);
  EXPECT_LT(yellow.b, 10);
}

}  // namespace
