// The characters' looks: the two skins paint the same mesh, the look is found
// where the skin changer expects it, and the pose squashes on take-off,
// stretches in the air and squashes again on landing, on a real hop, while
// the round shadow at the feet stays on the ground; standing, it breathes and
// blinks without a draw from the game's generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "content/Content.h"
#include "content/characters/CharacterLooks.h"
#include "content/characters/CharacterTuning.h"
#include "engine/input/Input.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

class CharacterLooksTest : public testing_support::WorldTest {
 protected:
  CharacterLooksTest() { content::RegisterAll(World()); }
};

TEST_F(CharacterLooksTest, TwoSkinsPaintTheSameMeshBlueAndRed) {
  const content::CharacterLooks& looks = content::CharacterAssets();
  ASSERT_NE(looks.mesh, nullptr);
  EXPECT_EQ(looks.mesh->SubMeshCount(), 2);  // the skin, and the backpack and crest
  EXPECT_EQ(looks.mesh->bindPoses.size(), static_cast<std::size_t>(content::CharacterBone::Count));
  const Color blue = looks.skins[0]->GetColor(Material::kRedChannelColor);
  const Color red = looks.skins[1]->GetColor(Material::kRedChannelColor);
  EXPECT_GT(blue.b, blue.r + 0.5f);
  EXPECT_GT(red.r, red.b + 0.5f);
}

TEST_F(CharacterLooksTest, AnAvatarWearsTheSkinItIsGivenAndIsFoundUnderItsParent) {
  for (int skin : {0, 1, 7}) {
    SceneObject& avatar = World().CreateObject("Avatar");
    SceneObject& look = content::AddCharacterLook(World(), avatar, skin);
    EXPECT_EQ(content::FindLook(avatar), &look);
    auto* renderer = look.GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->materials.front(), content::CharacterAssets().skins[skin == 0 ? 0 : 1]);
    EXPECT_EQ(renderer->bones.size(), static_cast<std::size_t>(content::CharacterBone::Count));
    EXPECT_NE(avatar.GetComponent<Animator>(), nullptr);
  }
}

TEST_F(CharacterLooksTest, AHopSquashesOnTakeOffStretchesInTheAirAndSquashesOnLanding) {
  World().OpenScene("Gameplay-Single");
  World().RunFrames(6);
  SceneObject* player = World().FindWithTag("Player");
  ASSERT_NE(player, nullptr);
  const SceneObject* look = content::FindLook(*player);
  ASSERT_NE(look, nullptr);
  EXPECT_NEAR(look->transform.LocalScale().y, 1.0f, content::kBreathDepth);  // at rest, breathing
  const SceneObject* blob = nullptr;                                         // the round shadow at its feet
  for (const Transform* child : player->transform.Children()) {
    if (child->Object().name == "Blob") blob = &child->Object();
  }
  ASSERT_NE(blob, nullptr);
  const float ground = blob->transform.Position().y;
  EXPECT_NEAR(ground, content::kCellTop, 0.02f);
  World().GetSubsystem<InputSystem>().QueueKey(Key::D, true);  // along the starting lane, which nothing blocks
  std::vector<float> heights;                                  // the look's height through the hop and the landing
  float mostLean = 0.0f;
  for (int frame = 0; frame < 24; ++frame) {
    World().RunFrames(1);
    heights.push_back(look->transform.LocalScale().y);
    EXPECT_NEAR(blob->transform.Position().y, ground, 0.01f) << "the shadow stays on the ground, frame " << frame;
    // It leans forward as it stretches in the air, and stands straight when squashed on the ground.
    const float lean = AngleDegrees(look->transform.LocalRotation(), IdentityQuat());
    mostLean = std::max(mostLean, lean);
    if (heights.back() < 1.0f && frame > 3) {
      EXPECT_EQ(lean, 0.0f) << "frame " << frame;
    }
  }
  EXPECT_GT(mostLean, 0.5f * content::kLeanDegrees);
  EXPECT_EQ(look->transform.LocalRotation(), IdentityQuat());
  EXPECT_LT(heights.front(), 1.0f);                                    // take-off
  EXPECT_GT(*std::max_element(heights.begin(), heights.end()), 1.2f);  // the top of the hop
  const auto top = std::max_element(heights.begin(), heights.end());
  EXPECT_LT(*std::min_element(top, heights.end()), 1.0f - content::kLandSquash * 0.5f);  // the landing
  EXPECT_NEAR(heights.back(), 1.0f, content::kBreathDepth);                              // and back at rest
  // Turned to the right, the character keeps its shadow lying flat and thrown the sun's way.
  EXPECT_LT(AngleDegrees(blob->transform.Rotation(), IdentityQuat()), 0.1f);
  const Vec3 thrown = blob->transform.Position() - player->transform.Position();
  EXPECT_GT(thrown.x, 0.0f);
  EXPECT_GT(thrown.z, 0.0f);
}

TEST_F(CharacterLooksTest, StandingItBreathesAndBlinksOnItsOwnGenerator) {
  World().OpenScene("Gameplay-Single");
  World().RunFrames(2);
  SceneObject* player = World().FindWithTag("Player");
  ASSERT_NE(player, nullptr);
  const SceneObject* look = content::FindLook(*player);
  const auto& bones = look->GetComponent<SkinnedMeshRenderer>()->bones;
  const SceneObject* eyes = bones[static_cast<std::size_t>(content::CharacterBone::Eyes)].Get();
  ASSERT_NE(eyes, nullptr);
  float lowest = 2.0f, highest = 0.0f;
  int shutFrames = 0, blinks = 0;
  bool wasShut = false;
  const RandomGenerator before = World().random;
  for (int frame = 0; frame < 60 * 8; ++frame) {
    World().RunFrames(1);
    const float height = look->transform.LocalScale().y;
    lowest = std::min(lowest, height);
    highest = std::max(highest, height);
    const bool shut = eyes->transform.LocalScale().y < 0.5f;
    if (shut) ++shutFrames;
    if (shut && !wasShut) ++blinks;
    wasShut = shut;
  }
  EXPECT_NEAR(lowest, 1.0f, 0.002f);
  EXPECT_NEAR(highest, 1.0f + content::kBreathDepth, 0.002f);
  EXPECT_GE(blinks, 2);  // every few seconds...
  EXPECT_LE(blinks, 5);
  EXPECT_LE(shutFrames, blinks * 9);  // ...for a moment
  // Standing still in the opening lanes, nothing but the looks moves: the game drew nothing.
  RandomGenerator after = World().random, unmoved = before;
  EXPECT_EQ(after.NextUInt(), unmoved.NextUInt());
}

}  // namespace
