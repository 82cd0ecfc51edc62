// The skin changer: the avatar kept under "player" picks the skin, a missing
// key or any other value the second one.
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/match/SkinChanger.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Puts one character through the skin changer per case: the preference is stored or left out, one
// frame runs, and the renderer's material is compared by pointer with the expected skin. The
// preference goes in before the component is added, so it is there whenever the component reads
// it. The last test gives the component an object with no renderer and looks for the logged
// warning.
struct SkinCase {
  bool stored;
  int value;
  int skin;
};

class SkinChangerTest : public testing_support::WorldTest, public testing::WithParamInterface<SkinCase> {};

TEST_P(SkinChangerTest, TheKeptAvatarPicksTheSkin) {
  const SkinCase c = GetParam();
  if (c.stored) World().preferences.SetInt("player", c.value);
  const std::shared_ptr<Material> skins[2] = {Material::Make("First"), Material::Make("Second")};
  SceneObject& character = World().CreateObject("Character");
  auto& renderer = character.AddComponent<SkinnedMeshRenderer>();
  // Neither of the two skins, so a component that changed nothing would fail every case.
  renderer.SetMaterial(Material::Make("Authored"));
  character.AddComponent<SkinChanger>().skins = {skins[0], skins[1]};
  World().RunFrames(1);
  EXPECT_EQ(renderer.GetMaterial(), skins[c.skin].get());
}

// Stored 1 picks index 0, stored 2 index 1, and 7 falls to index 1 too. In the case with stored
// false the 0 is never written.
INSTANTIATE_TEST_SUITE_P(Keys, SkinChangerTest,
                         testing::Values(SkinCase{true, 1, 0}, SkinCase{true, 2, 1}, SkinCase{false, 0, 1},
                                         SkinCase{true, 7, 1}));

TEST(SkinChangerWithoutMesh, LogsAndLeavesTheObjectAsItIs) {
  testing_support::TempDir dir;
  World world({.dataDir = dir.Path(), .echoLog = false, .captureLog = true});
  world.CreateObject("Character").AddComponent<SkinChanger>();
  world.RunFrames(1);
  EXPECT_TRUE(world.log.Contains("has no skinned mesh", LogLevel::Warning));
  world.Shutdown();
}

}  // namespace
