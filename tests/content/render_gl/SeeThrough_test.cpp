// The hero is never hidden: the big tree stood between the camera and the
// character of an opening match frame is drawn see-through while it is there,
// and the character's own colours show through it; for a camera that sees
// through nothing the tree hides it.
#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/world/WorldLooks.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/world/Playfield.h"
#include "tests/engine/render_gl/GlFixture.h"

using namespace engine;
using gl_testing::GlTest;
using gl_testing::Rgba;

namespace {

class SeeThroughTest : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    if (IsSkipped()) return;
    World().random.InitState(7);
    content::RegisterAll(World());
    World().OpenScene("Gameplay-Single");
    World().RunFrames(30);
    character = World().FindWithTag("Player");
    ASSERT_NE(character, nullptr);
    camera = World().FindWithTag("MainCamera")->GetComponent<Camera>();
    const Vec3 at = camera->WorldToViewportPoint(CharacterMiddle(), kWidth, kHeight);
    box = {at.x * kWidth - 14.0f, at.y * kHeight - 14.0f, 28.0f, 28.0f};
  }
  Vec3 CharacterMiddle() const {
    Bounds b;
    character->GetComponentInChildren<SkinnedMeshRenderer>()->WorldBounds(b);
    return b.Center();
  }
  // The big tree, turned as the camera looks, a share of the way from the character towards the camera.
  SceneObject& PlantBigTree(float share) {
    SceneObject& tree = World().CreateObject("Arbol1(Clone)");
    tree.layer = Playfield::Layer::Obstacles;
    const Vec3 from = CharacterMiddle(), eye = camera->GetTransform().Position();
    const Vec3 at = from + (eye - from) * share;
    tree.transform.SetPosition({at.x, at.y - 1.2f, at.z});
    tree.AddComponent<MeshHolder>(content::GetWorldLooks().bigTree);
    tree.AddComponent<MeshRenderer>(content::GetWorldLooks().world);
    return tree;
  }
  // Pixels round the character's middle that are not the greens of the grass and the trees.
  int CharacterPixels() {
    Draw();
    int count = 0;
    for (int y = static_cast<int>(box.y); y < static_cast<int>(box.YMax()); ++y)
      for (int x = static_cast<int>(box.x); x < static_cast<int>(box.XMax()); ++x) {
        const Rgba p = At(x, y);
        if (p.g < std::max(p.r, p.b) + 10) ++count;
      }
    return count;
  }
  SceneObject* character = nullptr;
  Camera* camera = nullptr;
  Rect box;
};

TEST_F(SeeThroughTest, ABigTreeBeforeTheCharacterTurnsSeeThrough) {
  const int open = CharacterPixels();
  ASSERT_GT(open, 200) << "the character shows in the open";
  PlantBigTree(0.25f);
  const int behind = CharacterPixels();
  EXPECT_GT(behind, open / 2) << "seen through the tree: " << behind << " of " << open;
  camera->seeThroughMask = 0;  // a camera that sees through nothing: the tree hides the character
  EXPECT_LT(CharacterPixels(), open / 10);
}

}  // namespace
