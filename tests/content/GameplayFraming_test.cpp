// How each player's camera frames its character on screens of several shapes:
// the character low in the picture (in the lower third on an upright phone),
// several lanes visible ahead, and the top of the picture on the lanes the
// world has laid, never on the empty sky beyond them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Content.h"
#include "content/characters/CameraFraming.h"
#include "content/characters/CharacterTuning.h"
#include "engine/render/Render.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

constexpr float kLanesLaidAhead = 14.0f;  // the world keeps at least this many lanes ahead of a character
constexpr float kLanesSeenAhead = 6.0f;

struct ScreenCase {
  const char* name;
  const char* scene;
  int width, height;
  float lowest, highest;  // where the character may show, 0 bottom to 1 top of its own view
};

const ScreenCase kScreens[] = {
    {"Desktop", "Gameplay-Single", 1280, 720, 0.2f, 0.45f},
    {"DesktopSplit", "Gameplay-Multi", 1280, 720, 0.2f, 0.45f},
    {"Phone", "Gameplay-Single", 1080, 1920, 0.1f, 1.0f / 3.0f},
    {"PhoneNotch", "Gameplay-Single", 1170, 2532, 0.1f, 1.0f / 3.0f},
    {"PhoneNotchSplit", "Gameplay-Multi", 1170, 2532, 0.15f, 0.45f},
};

class GameplaySceneFramingTest : public testing_support::WorldTest {
 protected:
  GameplaySceneFramingTest() { content::RegisterAll(World()); }
};
class GameplayFramingTest : public GameplaySceneFramingTest, public testing::WithParamInterface<ScreenCase> {};

TEST_P(GameplayFramingTest, ShowsTheCharacterLowAndTheLanesAheadUpToTheTop) {
  const ScreenCase& c = GetParam();
  World().screen.SetSize(c.width, c.height);
  World().OpenScene(c.scene);
  World().RunSeconds(2.0);  // the cameras settle behind their characters
  std::vector<CameraBrain*> brains;
  World().FindObjectsOfType(brains);
  ASSERT_FALSE(brains.empty());
  for (CameraBrain* brain : brains) {
    const Camera& camera = *brain->OutputCamera();
    EXPECT_EQ(camera.rect.width == 1.0f, c.height > c.width || brains.size() == 1) << "halves stack on upright screens";
    const SceneObject& character = *brain->ActiveVirtualCamera()->Follow();
    SCOPED_TRACE(character.name);
    const Vec3 at = character.transform.Position();
    auto onScreen = [&](Vec3 p) { return camera.WorldToViewportPoint(p, c.width, c.height); };
    const Vec3 seen = onScreen(at);
    EXPECT_GT(seen.z, 0.0f);
    EXPECT_GT(seen.y, c.lowest);
    EXPECT_LT(seen.y, c.highest);
    EXPECT_NEAR(seen.x, 0.5f, 0.12f);
    // The ground in the character's column: a few lanes ahead inside the picture, the
    // last lane laid beyond its top edge.
    const Vec3 ground{at.x, content::kCellTop, at.z};
    EXPECT_LT(onScreen(ground + Vec3(0, 0, kLanesSeenAhead)).y, 1.0f);
    EXPECT_GT(onScreen(ground + Vec3(0, 0, kLanesLaidAhead)).y, 1.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, GameplayFramingTest, testing::ValuesIn(kScreens),
                         [](const auto& param) { return std::string(param.param.name); });

// When one player is out the survivor's view widens to the whole screen; its
// framing follows the new shape.
TEST_F(GameplaySceneFramingTest, AWidenedViewIsFramedForItsNewShape) {
  World().OpenScene("Gameplay-Multi");
  World().RunSeconds(1.0);
  std::vector<CameraBrain*> brains;
  World().FindObjectsOfType(brains);
  ASSERT_EQ(brains.size(), 2u);
  Camera& camera = *brains[1]->OutputCamera();
  EXPECT_LT(camera.Aspect(1280, 720), 1.0f);  // half the screen's width
  EXPECT_FLOAT_EQ(camera.fieldOfView, content::Framing::For(camera.Aspect(1280, 720)).fieldOfView);
  camera.rect = {0.0f, 0.0f, 1.0f, 1.0f};
  World().RunSeconds(2.0);
  EXPECT_FLOAT_EQ(camera.fieldOfView, content::Framing::For(1280.0f / 720.0f).fieldOfView);
  const Vec3 seen =
      camera.WorldToViewportPoint(brains[1]->ActiveVirtualCamera()->Follow()->transform.Position(), 1280, 720);
  EXPECT_NEAR(seen.x, 0.5f, 0.05f);
  EXPECT_NEAR(seen.y, content::Framing::For(1280.0f / 720.0f).characterHeight, 0.05f);
}

// The framing itself, over a range of shapes: always looking down, never to
// the sky, never so far that the lanes ahead run out before the top.
TEST(FramingTest, EveryShapeLooksDownOnTheLanesAhead) {
  for (float aspect : {0.4f, 0.46f, 0.56f, 0.9f, 1.0f, 1.33f, 1.78f, 2.4f, 3.6f}) {
    SCOPED_TRACE(aspect);
    const content::Framing f = content::Framing::For(aspect);
    EXPECT_GT(f.followOffset.y, 3.0f);
    EXPECT_LT(f.followOffset.z, 0.0f);  // from behind
    EXPECT_GT(f.followOffset.x, 0.0f);  // and a little to the side
    EXPECT_LT(f.followOffset.x, -f.followOffset.z);
    EXPECT_GE(f.lanesAhead, kLanesSeenAhead);
    EXPECT_LE(f.lanesAhead, kLanesLaidAhead);
    EXPECT_LT(f.characterHeight, 0.5f);
  }
}

}  // namespace
