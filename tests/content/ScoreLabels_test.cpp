// The match's screen pieces on different screens: the score labels of a split
// screen each at the top left of its own player's view, whether the halves
// stand side by side or are stacked (player 1 on top), inside the screen's
// safe area; and the game-over card's buttons wider than tall everywhere.
#include <gmock/gmock.h>

#include "content/Content.h"
#include "content/match/MatchTuning.h"
#include "engine/render/Camera.h"
#include "tests/content/MenuDriver.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::FindNamed;

namespace {

struct LabelCase {
  const char* device;
  int width, height;
  float topInset;  // pixels the safe area leaves free at the top
};

class ScoreLabelsTest : public testing_support::WorldTest, public testing::WithParamInterface<LabelCase> {};

std::string DeviceName(const testing::TestParamInfo<LabelCase>& screen) { return screen.param.device; }

bool Inside(Rect inner, Rect outer) {
  constexpr float kSlack = 0.5f;
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack && inner.XMax() <= outer.XMax() + kSlack &&
         inner.YMax() <= outer.YMax() + kSlack;
}

TEST_P(ScoreLabelsTest, EachLabelSitsInItsPlayersViewInsideTheSafeArea) {
  const LabelCase c = GetParam();
  World().screen.isMobile = true;
  World().screen.SetSize(c.width, c.height);
  World().screen.safeArea = {0.0f, 0.0f, static_cast<float>(c.width), static_cast<float>(c.height) - c.topInset};
  content::RegisterAll(World());
  World().OpenScene("Gameplay-Multi");
  World().RunFrames(2);
  for (int p = 0; p < 2; ++p) {
    const std::string number = std::to_string(p + 1);
    SceneObject* label = FindNamed(World(), "P" + number + " Score");
    SceneObject* camera = FindNamed(World(), "Camera " + number);
    ASSERT_TRUE(label && camera) << number;
    const Rect view = camera->GetComponent<Camera>()->PixelRect(c.width, c.height);
    const Rect at = label->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_TRUE(Inside(at, view)) << c.device << ": player " << number << "'s label is outside its view";
    EXPECT_TRUE(Inside(at, World().screen.safeArea)) << c.device << ": player " << number;
  }
}

TEST_P(ScoreLabelsTest, TheGameOverButtonsKeepTheirShape) {
  const LabelCase c = GetParam();
  World().screen.SetSize(c.width, c.height);
  content::RegisterAll(World());
  World().OpenScene("Gameplay-Single");
  World().RunFrames(2);
  for (const char* name : {"Retry", "Leaderboard", "Exit"}) {
    SceneObject* button = FindNamed(World(), std::string("GameOver/Card/") + name);
    ASSERT_NE(button, nullptr) << name;
    const Rect r = button->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_GT(r.width, r.height * 1.2f) << c.device << ": " << name;
    EXPECT_LE(r.XMax(), static_cast<float>(c.width)) << c.device << ": " << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScoreLabelsTest,
                         testing::Values(LabelCase{"desktop", 1280, 720, 0.0f}, LabelCase{"upright", 720, 1280, 0.0f},
                                         LabelCase{"notch", 1170, 2532, 141.0f}),
                         DeviceName);

// A player who is out keeps their score and size on show, faded; the other's label is as it was.
TEST(ScoreLabelsOutTest, APlayerOutInATwoPlayerMatchHasTheirLabelFaded) {
  testing_support::TempDir dir;
  engine::World world({.dataDir = dir.Path(), .echoLog = false});
  content::RegisterAll(world);
  world.OpenScene("Gameplay-Multi");
  world.RunSeconds(0.5);
  auto label = [&](const char* name) { return FindNamed(world, name)->GetComponent<TextLabel>(); };
  const Color other = label("P2 Score")->color;
  const std::string shown = label("P1 Score")->Text();
  const Vec3 scale = label("P1 Score")->Object().transform.LocalScale();
  EXPECT_FLOAT_EQ(label("P1 Score")->color.a, 1.0f);
  world.Destroy(*FindNamed(world, "Player 1"));
  world.RunFrames(2);
  EXPECT_FLOAT_EQ(label("P1 Score")->color.a, content::match::kOutScoreAlpha);
  EXPECT_EQ(label("P1 Score")->Text(), shown);
  EXPECT_EQ(label("P1 Score")->Object().transform.LocalScale(), scale);
  EXPECT_FLOAT_EQ(label("P2 Score")->color.a, other.a);
  // Out of the middle of the view that widens over the whole screen: at its right edge.
  const Rect at = label("P1 Score")->Object().GetComponent<RectTransform>()->ScreenRect();
  const float width = static_cast<float>(world.screen.width);
  EXPECT_GT(at.Center().x, width * 0.6f);
  EXPECT_GT(at.XMax(), width * 0.85f);
  EXPECT_LE(at.XMax(), width);
  world.Shutdown();
}

}  // namespace
