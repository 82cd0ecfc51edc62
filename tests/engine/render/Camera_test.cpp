// Cameras: split-screen viewports, unmirrored projection, brains that follow.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

#include "engine/render/Render.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::WorldTest;

namespace {

class CameraTest : public WorldTest {
 protected:
  Camera& MakeCamera(Vec3 position, Quat rotation = IdentityQuat()) {
    SceneObject& o = World().CreateObject("Camera");
    o.transform.SetPositionAndRotation(position, rotation);
    return o.AddComponent<Camera>();
  }
};

TEST_F(CameraTest, ViewportRectanglesBecomePixelRectangles) {
  struct Case {
    Rect rect;
    Rect pixels;
  };
  const Case cases[] = {
      {{0.0f, 0.0f, 0.5f, 1.0f}, {0, 0, 640, 720}},     // left half
      {{0.5f, 0.0f, 0.5f, 1.0f}, {640, 0, 640, 720}},   // right half
      {{0.0f, 0.5f, 1.0f, 0.5f}, {0, 360, 1280, 360}},  // top half
      {{-0.5f, 0.0f, 1.0f, 2.0f}, {0, 0, 640, 720}},    // clamped to the screen
      {{1.2f, 0.0f, 0.5f, 1.0f}, {1280, 0, 0, 720}},    // off screen: empty
  };
  Camera& camera = MakeCamera({0, 0, 0});
  for (const Case& c : cases) {
    camera.rect = c.rect;
    EXPECT_EQ(camera.PixelRect(1280, 720), c.pixels) << c.rect.x << "," << c.rect.width;
  }
  // The same rectangle on screens of other sizes (a window resized, a phone turned).
  camera.rect = cases[0].rect;
  EXPECT_EQ(camera.PixelRect(640, 480), (Rect{0, 0, 320, 480}));
  EXPECT_EQ(camera.PixelRect(640, 720), (Rect{0, 0, 320, 720}));
  camera.rect = {0.0f, 0.0f, 0.5f, 1.0f};
  EXPECT_FLOAT_EQ(camera.Aspect(1280, 720), 640.0f / 720.0f);
}

TEST_F(CameraTest, PictureIsNotMirrored) {
  Camera& camera = MakeCamera({0, 0, 0});
  const Vec3 right = camera.WorldToViewportPoint({1, 0, 5}, 1280, 720);
  const Vec3 up = camera.WorldToViewportPoint({0, 1, 5}, 1280, 720);
  EXPECT_GT(right.x, 0.5f);
  EXPECT_NEAR(right.y, 0.5f, 1e-5f);
  EXPECT_GT(up.y, 0.5f);
  EXPECT_NEAR(camera.WorldToViewportPoint({0, 0, 5}, 1280, 720).z, 5.0f, 1e-4f);
  // Turned +90 degrees about y the camera looks along +x, and +z is on its left.
  camera.GetTransform().SetRotation(EulerDegrees(0, 90, 0));
  const Vec3 ahead = camera.WorldToViewportPoint({5, 0, 0}, 1280, 720);
  EXPECT_NEAR(ahead.x, 0.5f, 1e-5f);
  EXPECT_LT(camera.WorldToViewportPoint({5, 0, 1}, 1280, 720).x, 0.5f);
}

// Moves its object in LateUpdate, before the brains apply.
class LateMover : public Component {
 public:
  Vec3 step{0, 0, 1};

 protected:
  void LateUpdate() override { GetTransform().Translate(step); }
};

TEST_F(CameraTest, BrainSnapsToANewVirtualCameraThenFollowsSmoothly) {
  SceneObject& player = World().CreateObject("Player");
  SceneObject& vcamObject = World().CreateObject("VirtualCamera");
  VirtualCamera& vcam = vcamObject.AddComponent<VirtualCamera>();
  vcam.follow = player;
  vcam.followOffset = {0, 5, -4};
  vcam.damping = {0.5f, 0.5f, 0.5f};
  Camera& camera = MakeCamera({100, 100, 100});
  CameraBrain& brain = camera.Object().AddComponent<CameraBrain>();
  World().RunFrames(1);
  EXPECT_EQ(brain.ActiveVirtualCamera(), &vcam);
  EXPECT_EQ(camera.GetTransform().Position(), Vec3(0, 5, -4));  // snapped, no easing from (100, 100, 100)

  auto& mover = player.AddComponent<LateMover>();
  World().RunFrames(1);  // the target moved 1 in LateUpdate of this very frame
  const float z1 = camera.GetTransform().Position().z;
  EXPECT_GT(z1, -4.0f);
  EXPECT_LT(z1, -3.0f);  // eased, not rigid
  mover.SetEnabled(false);
  World().RunSeconds(5.0);  // ten damping times later it has arrived
  EXPECT_NEAR(camera.GetTransform().Position().z, -3.0f, 1e-3f);

  World().time.timeScale = 0.0f;  // paused: the camera holds still while the target jumps
  player.transform.SetPosition({0, 0, 50});
  World().RunFrames(3);
  EXPECT_NEAR(camera.GetTransform().Position().z, -3.0f, 1e-3f);
}

TEST_F(CameraTest, EachBrainTakesTheVirtualCameraOnALayerItSees) {
  SceneObject& p1 = World().CreateObject("P1");
  SceneObject& p2 = World().CreateObject("P2");
  p2.transform.SetPosition({10, 0, 0});
  auto makeRig = [&](SceneObject& target, int layer, Rect rect) -> Camera& {
    SceneObject& v = World().CreateObject("VirtualCamera");
    v.layer = layer;
    auto& vcam = v.AddComponent<VirtualCamera>();
    vcam.follow = target;
    vcam.followOffset = {0, 5, -4};
    Camera& camera = MakeCamera({0, 0, 0});
    camera.rect = rect;
    camera.cullingMask = ~0u & ~(1u << (layer == 20 ? 21 : 20));
    camera.Object().AddComponent<CameraBrain>();
    return camera;
  };
  Camera& left = makeRig(p1, 20, {0, 0, 0.5f, 1});
  Camera& right = makeRig(p2, 21, {0.5f, 0, 0.5f, 1});
  World().RunFrames(1);
  EXPECT_EQ(left.GetTransform().Position(), Vec3(0, 5, -4));
  EXPECT_EQ(right.GetTransform().Position(), Vec3(10, 5, -4));
}

TEST_F(CameraTest, VolumesApplyToTheCamerasThatSeeTheirLayer) {
  Camera& a = MakeCamera({0, 0, 0});
  Camera& b = MakeCamera({0, 0, 0});
  a.volumeMask = 1u << 8;
  b.volumeMask = 1u << 9;
  auto shared = std::make_shared<PostProcessProfile>("Ink");
  shared->vignette = Vignette{};
  SceneObject& v1 = World().CreateObject("Volume1");
  v1.layer = 8;
  auto& volume1 = v1.AddComponent<PostProcessVolume>();
  volume1.sharedProfile = shared;
  SceneObject& v2 = World().CreateObject("Volume2");
  v2.layer = 9;
  v2.AddComponent<PostProcessVolume>().sharedProfile = shared;

  // The own profile is a copy: writing it leaves the shared one and the other volume alone.
  volume1.Profile()->TryGetVignette()->intensity = 0.75f;
  EXPECT_FLOAT_EQ(shared->vignette->intensity, 0.0f);
  auto& rs = RenderSystem::Of(World());
  EXPECT_FLOAT_EQ(rs.EffectsFor(a).vignetteIntensity, 0.75f);
  EXPECT_FLOAT_EQ(rs.EffectsFor(b).vignetteIntensity, 0.0f);
  shared->vignette->intensity = 0.5f;  // b's volume still reads the shared profile
  EXPECT_FLOAT_EQ(rs.EffectsFor(b).vignetteIntensity, 0.5f);
  v1.SetActive(false);
  EXPECT_FLOAT_EQ(rs.EffectsFor(a).vignetteIntensity, 0.0f);
}

// Volumes blend from the lowest priority up, each by its weight, so the order shows in the
// result; equal priorities blend in the order the volumes came.
TEST_F(CameraTest, VolumesBlendByPriorityAndEqualOnesInTheOrderTheyCame) {
  struct Volume {
    float priority, intensity, weight;
  };
  struct Case {
    const char* name;
    std::vector<Volume> volumes;
    float intensity;
  };
  const Case cases[] = {
      {"the higher one registered first still blends last", {{1, 1.0f, 1.0f}, {0, 0.2f, 0.5f}}, 1.0f},
      {"the higher one registered last", {{0, 0.2f, 0.5f}, {1, 1.0f, 1.0f}}, 1.0f},
      {"equal priorities, first to last", {{0, 1.0f, 0.5f}, {0, 0.0f, 0.5f}}, 0.25f},
      {"equal among others", {{2, 0.0f, 0.5f}, {0, 1.0f, 0.5f}, {0, 0.0f, 0.5f}, {-1, 0.8f, 1.0f}}, 0.225f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Camera& camera = MakeCamera({0, 0, 0});
    camera.volumeMask = 1u << 8;
    std::vector<SceneObject*> made;
    for (const Volume& v : c.volumes) {
      SceneObject& o = World().CreateObject("Volume");
      o.layer = 8;
      auto& volume = o.AddComponent<PostProcessVolume>();
      auto profile = std::make_shared<PostProcessProfile>("Ink");
      profile->vignette = Vignette{.intensity = v.intensity};
      volume.sharedProfile = profile;
      volume.priority = v.priority;
      volume.weight = v.weight;
      made.push_back(&o);
    }
    EXPECT_FLOAT_EQ(RenderSystem::Of(World()).EffectsFor(camera).vignetteIntensity, c.intensity);
    for (SceneObject* o : made) World().Destroy(*o);
    World().Destroy(camera.Object());
    World().RunFrames(1);
  }
}

}  // namespace

namespace {

// The frustum's planes, worked out four at a time, against the rows of the
// matrix added one by one and normalized: the same to the bit, for lenses and
// placements of all kinds, and a projection kept between calls follows every
// change of the lens.
TEST_F(CameraTest, FrustumPlanesAreTheMatrixRowsToTheBit) {
  Camera& camera = MakeCamera({0, 0, 0});
  struct Case {
    Vec3 position;
    Vec3 euler;
    float fieldOfView;
    bool orthographic;
    float aspect;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}, 60, false, 16.0f / 9.0f},      {{1.5f, 9, -7}, {35, 20, 0}, 60, false, 0.8f},
      {{-3, 12.25f, 40}, {50, -15, 3}, 45, false, 1.0f},    {{1000, -2, 1e4f}, {-80, 170, 90}, 120, false, 3.0f},
      {{0.1f, 0.2f, 0.3f}, {10, 200, -45}, 60, true, 1.25f}, {{7, 7, 7}, {89, 0, 0}, 5, false, 0.4f},
  };
  for (const Case& c : cases) {
    camera.GetTransform().SetPositionAndRotation(c.position, EulerDegrees(c.euler.x, c.euler.y, c.euler.z));
    camera.fieldOfView = c.fieldOfView;
    camera.orthographic = c.orthographic;
    const Mat4 m = camera.ProjectionMatrix(c.aspect) * camera.ViewMatrix();
    // Made again from the lens alone: the kept matrix is this one.
    Camera& fresh = MakeCamera({0, 0, 0});
    fresh.fieldOfView = c.fieldOfView;
    fresh.orthographic = c.orthographic;
    const Mat4 expectedProjection = fresh.ProjectionMatrix(c.aspect);
    const Mat4 projection = camera.ProjectionMatrix(c.aspect);
    EXPECT_EQ(std::memcmp(&projection, &expectedProjection, sizeof(Mat4)), 0) << c.fieldOfView;
    const Frustum f = Frustum::FromViewProjection(m);
    auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const Vec4 rows[6] = {row(3) + row(0), row(3) - row(0), row(3) + row(1),
                          row(3) - row(1), row(3) + row(2), row(3) - row(2)};
    for (int i = 0; i < 6; ++i) {
      const Vec4 expected = rows[i] / glm::length(Vec3(rows[i]));
      EXPECT_EQ(std::memcmp(&f.planes[i], &expected, sizeof(Vec4)), 0) << "plane " << i;
      const float lanes[8] = {f.a[i / 4][i % 4], f.b[i / 4][i % 4], f.c[i / 4][i % 4], f.d[i / 4][i % 4],
                              f.x[i][i % 4],     f.y[i][3 - i % 4], f.z[i][0],         f.w[i][3]};
      const float want[8] = {expected.x, expected.y, expected.z, expected.w,
                             expected.x, expected.y, expected.z, expected.w};
      EXPECT_EQ(std::memcmp(lanes, want, sizeof lanes), 0) << "plane " << i;
    }
    for (int pad = 2; pad < 4; ++pad) EXPECT_EQ(f.d[1][pad], std::numeric_limits<float>::max());
  }
}

}  // namespace

namespace {

// The view and the view-projection, worked out four lanes at a time, against
// glm's inverse and products: the same to the bit, for placements of all kinds
// (a negative zero, far from the origin, turned every way).
TEST_F(CameraTest, ViewMatricesAreGlmsToTheBit) {
  Camera& camera = MakeCamera({0, 0, 0});
  camera.rect = {0.5f, 0.0f, 0.5f, 1.0f};
  const Vec3 positions[] = {{0, 0, 0}, {-0.0f, 3, -0.0f}, {1.5f, 9, -7}, {1e4f, -2.5f, 1e5f}, {0.1f, 0.2f, 0.3f}};
  const Vec3 eulers[] = {{0, 0, 0}, {35, 20, 0}, {50, -15, 3}, {-80, 170, 90}, {10, 200, -45}, {89.9f, 0, 0}};
  for (const Vec3& p : positions) {
    for (const Vec3& e : eulers) {
      camera.GetTransform().SetPositionAndRotation(p, EulerDegrees(e.x, e.y, e.z));
      const Transform& t = camera.GetTransform();
      const Mat4 view = glm::inverse(glm::translate(Mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation()));
      const Mat4 viewProjection = camera.ProjectionMatrix(camera.Aspect(1280, 720)) * view;
      const Mat4 gotView = camera.ViewMatrix(), gotViewProjection = camera.ViewProjection(1280, 720);
      EXPECT_EQ(std::memcmp(&gotView, &view, sizeof(Mat4)), 0) << p.x << "," << e.x << "," << e.y;
      EXPECT_EQ(std::memcmp(&gotViewProjection, &viewProjection, sizeof(Mat4)), 0) << p.x << "," << e.x;
    }
  }
}

}  // namespace

namespace {

// A virtual camera keeps each axis's easing for a step while the step and the
// dampings stay: a new step, a damping edited in place or one set to 0 counts
// at once, and every step lands where the formula puts it.
TEST_F(CameraTest, EasingFollowsEachChangeOfStepAndDamping) {
  SceneObject& target = World().CreateObject("Target");
  target.transform.SetPosition({10, 0, 40});
  VirtualCamera& vcam = World().CreateObject("VirtualCamera").AddComponent<VirtualCamera>();
  vcam.follow = target;
  vcam.followOffset = {0, 0, 0};
  struct Step {
    float dt;
    Vec3 damping;
  };
  const Step steps[] = {
      {1.0f / 60, {0.3f, 0.3f, 0.3f}}, {1.0f / 60, {0.3f, 0.3f, 0.3f}}, {1.0f / 60, {0.3f, 0.9f, 0.3f}},
      {1.0f / 30, {0.3f, 0.9f, 0.3f}}, {1.0f / 30, {0.0f, 0.9f, 0.3f}}, {1.0f / 60, {0.3f, 0.3f, 0.3f}},
  };
  for (const Step& s : steps) {
    const Vec3 from = vcam.GetTransform().Position();
    const Vec3 desired = target.transform.Position();
    vcam.damping = s.damping;
    vcam.UpdateState(s.dt, false);
    for (int axis = 0; axis < 3; ++axis) {
      const float k = s.damping[axis] <= 0.0f ? 1.0f : 1.0f - std::exp(-s.dt / s.damping[axis]);
      EXPECT_EQ(vcam.GetTransform().Position()[axis], from[axis] + (desired[axis] - from[axis]) * k)
          << "axis " << axis << " dt " << s.dt;
    }
  }
}

}  // namespace
