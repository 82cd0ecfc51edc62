// Mesh building, skinned-pose baking.
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/Render.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::WorldTest;

namespace {

// Every triangle faces away from the shape's centre, its stored normal agrees
// with its winding, and it runs counter-clockwise seen from outside.
void ExpectOutwardFacing(const Mesh& mesh, Vec3 centre) {
  ASSERT_EQ(mesh.indices.size() % 3, 0u);
  for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
    const Vec3 a = mesh.positions[mesh.indices[t]], b = mesh.positions[mesh.indices[t + 1]],
               c = mesh.positions[mesh.indices[t + 2]];
    const Vec3 n = mesh.normals[mesh.indices[t]];
    // Left-handed axes: counter-clockwise seen from outside gives an inward cross product.
    const Vec3 windingNormal = -glm::normalize(glm::cross(b - a, c - a));
    EXPECT_GT(glm::dot(windingNormal, n), 0.99f) << mesh.name << " triangle " << t / 3;
    EXPECT_GT(glm::dot(n, (a + b + c) / 3.0f - centre), 0.0f) << mesh.name << " triangle " << t / 3;
  }
}

TEST(MeshBuilderTest, ShapesFaceOutwards) {
  ExpectOutwardFacing(*MeshBuilder().Box({1, 2, 3}, {1, 2, 0.5f}, Color::White()).Build("Box"), {1, 2, 3});
  ExpectOutwardFacing(*MeshBuilder().Prism({0, 0, 0}, 0.5f, 2, 6, Color::White()).Build("Prism"), {0, 1, 0});
  ExpectOutwardFacing(*MeshBuilder().Pyramid({0, 0, 0}, 0.5f, 1, 4, Color::White()).Build("Pyramid"), {0, 0.3f, 0});
  ExpectOutwardFacing(*MeshBuilder().QuadUp({0, 0, 0}, {1, 1}, Color::White()).Build("Quad"), {0, -1, 0});
  ExpectOutwardFacing(*MeshBuilder().QuadFacingBack({0, 0, 0}, {1, 1}, Color::White()).Build("Sprite"), {0, 0, 1});
}

TEST(MeshBuilderTest, SubMeshesTransformsAndBounds) {
  auto mesh = MeshBuilder()
                  .Box({0, 0, 0}, {1, 1, 1}, Color::White())
                  .NewSubMesh()
                  .SetTransform(glm::translate(Mat4(1.0f), Vec3(0, 2, 0)))
                  .Box({0, 0, 0}, {1, 1, 1}, Color::Black())
                  .Build("Two");
  ASSERT_EQ(mesh->SubMeshCount(), 2);
  EXPECT_EQ(mesh->GetSubMesh(1).indexStart, 36u);
  EXPECT_EQ(mesh->GetSubMesh(1).indexCount, 36u);
  EXPECT_EQ(mesh->GetBounds().min, Vec3(-0.5f, -0.5f, -0.5f));
  EXPECT_EQ(mesh->GetBounds().max, Vec3(0.5f, 2.5f, 0.5f));
  const Mesh copy = *mesh;
  EXPECT_NE(copy.Id(), mesh->Id());
}

class SkinTest : public WorldTest {};

TEST_F(SkinTest, BakeCapturesTheCurrentPoseInTheRenderersSpace) {
  // Two blocks: the body follows bone 0, the arm bone 1, bound at (1, 0, 0).
  auto mesh = MeshBuilder()
                  .SetBone(0)
                  .Box({0, 0, 0}, {1, 1, 1}, Color::White())
                  .SetBone(1)
                  .Box({1.5f, 0, 0}, {1, 0.2f, 0.2f}, Color::White())
                  .Build("Character");
  mesh->bindPoses = {Mat4(1.0f), glm::inverse(glm::translate(Mat4(1.0f), Vec3(1, 0, 0)))};
  SceneObject& character = World().CreateObject("Character");
  character.transform.SetPosition({5, 0, 0});
  SceneObject& body = World().CreateObject("Body", &character.transform);
  SceneObject& arm = World().CreateObject("Arm", &body.transform);
  arm.transform.SetLocalPosition({1, 0, 0});
  auto& skin = character.AddComponent<SkinnedMeshRenderer>();
  skin.sharedMesh = mesh;
  skin.bones = {body, arm};

  Mesh baked;
  skin.BakeMesh(baked);
  ASSERT_EQ(baked.VertexCount(), mesh->VertexCount());
  for (int i = 0; i < mesh->VertexCount(); ++i) {  // at bind pose the bake is the mesh itself
    EXPECT_NEAR(glm::distance(baked.positions[i], mesh->positions[i]), 0.0f, 1e-5f);
  }
  // Raise the arm: +90 degrees about z turns +x into +y.
  arm.transform.SetLocalRotation(EulerDegrees(0, 0, 90));
  const std::uint32_t before = baked.Version();
  skin.BakeMesh(baked);
  EXPECT_GT(baked.Version(), before);
  EXPECT_NEAR(baked.GetBounds().max.y, 1.0f, 1e-4f);               // the hand: 1 unit up from the shoulder at (1, 0)
  EXPECT_NEAR(baked.GetBounds().max.x, 1.1f, 1e-4f);               // the arm's width now spans x
  EXPECT_NEAR(baked.positions[0].x, mesh->positions[0].x, 1e-6f);  // the body did not move

  // A bone that is gone leaves its vertices where the mesh has them.
  World().Destroy(arm);
  World().RunFrames(1);
  skin.BakeMesh(baked);
  EXPECT_NEAR(baked.GetBounds().max.x, 2.0f, 1e-5f);
}

// The drawn pose is baked again only when it changes, so a character standing
// still (or moving whole, bones and all) is not uploaded anew every frame.
TEST_F(SkinTest, TheCurrentPoseChangesOnlyWhenABoneMovesInTheRenderersSpace) {
  auto mesh = MeshBuilder().SetBone(0).Box({0, 0, 0}, {1, 1, 1}, Color::White()).Build("Block");
  SceneObject& character = World().CreateObject("Character");
  SceneObject& bone = World().CreateObject("Bone", &character.transform);
  auto& skin = character.AddComponent<SkinnedMeshRenderer>();
  skin.sharedMesh = mesh;
  skin.bones = {bone};
  auto versionAfterFrame = [&] {
    World().RunFrames(1);
    return skin.CurrentPose().Version();
  };
  std::uint32_t version = versionAfterFrame();
  struct Step {
    const char* what;
    std::function<void()> change;
    bool posed;
  } steps[] = {
      {"nothing", [] {}, false},
      {"the whole character moves",
       [&] {
         character.transform.SetPosition({3, 0, 1});
       },
       false},
      {"the bone moves",
       [&] {
         bone.transform.SetLocalPosition({0, 0.5f, 0});
       },
       true},
      {"nothing again", [] {}, false},
      {"the mesh is edited", [&] { mesh->MarkChanged(); }, true},
      {"the bone is destroyed", [&] { World().Destroy(bone); }, true},
      {"nothing once more", [] {}, false},
  };
  for (const Step& step : steps) {
    step.change();
    const std::uint32_t now = versionAfterFrame();
    EXPECT_EQ(now != version, step.posed) << step.what;
    version = now;
  }
}

}  // namespace
