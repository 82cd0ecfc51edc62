// Each player's controls at the start of a match, in their own bindings, low
// in their own view: gone after their first hops (the other's stays), or by
// themselves after a while; a touch screen says swipe or tap. The player
// selection says how each player moves, and follows a rebinding.
#include <gmock/gmock.h>

#include "content/Content.h"
#include "content/match/ControlsHint.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "tests/content/MenuDriver.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::FindNamed;
using testing_support::Tap;

namespace {

class ControlsHintTest : public testing_support::WorldTest {
 protected:
  // Content is registered before the scene is opened by name, and two frames run so that the tests
  // read the labels after the scene has started updating. Call it once per test, since each call
  // registers the content again.
  void Open(const char* scene) {
    content::RegisterAll(World());
    World().OpenScene(scene);
    World().RunFrames(2);
  }
  SceneObject* Hint(int player) { return FindNamed(World(), player == 0 ? "P1 Controls" : "P2 Controls"); }
  // Both the hint and its label must exist, as neither pointer is checked here; the first test
  // asserts both hints before it reads them.
  std::string Text(int player) { return Hint(player)->GetComponentInChildren<TextLabel>(true)->Text(); }
};

TEST_F(ControlsHintTest, EachPlayerSeesTheirOwnKeysInTheirOwnHalf) {
  Open("Gameplay-Multi");
  ASSERT_TRUE(Hint(0) && Hint(1));
  EXPECT_EQ(Text(0), "W A S D to hop");
  EXPECT_EQ(Text(1), "\u2191 \u2190 \u2193 \u2192 to hop");
  for (int p = 0; p < 2; ++p) {
    const Rect view = FindNamed(World(), p == 0 ? "Camera 1" : "Camera 2")
                          ->GetComponent<Camera>()
                          ->PixelRect(World().screen.width, World().screen.height);
    // This rectangle and the camera's are both in screen pixels with y rising from the bottom, so
    // they compare directly. In a view 720 high starting at y 0, the hint's centre must lie below
    // 180.
    const Rect at = Hint(p)->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_TRUE(view.Contains(at.Center())) << p;
    EXPECT_LT(at.Center().y, view.y + view.height * 0.25f) << p;  // low, out of the way ahead
  }
}

TEST_F(ControlsHintTest, AHintFadesAfterItsPlayersFirstHopsAndTheOtherStays) {
  Open("Gameplay-Multi");
  // These keys belong to player 1 alone, so player 2 has made no hop when the hints are compared.
  for (Key key : {Key::W, Key::A, Key::W}) {
    Tap(World(), key);
    World().RunSeconds(0.3);
  }
  World().RunSeconds(1.0);
  EXPECT_FALSE(Hint(0)->ActiveInHierarchy());
  EXPECT_TRUE(Hint(1)->ActiveInHierarchy());
  World().RunSeconds(10.0);  // nobody hops: it goes by itself
  EXPECT_FALSE(Hint(1)->ActiveInHierarchy());
}

TEST_F(ControlsHintTest, AReboundKeyShowsInTheHint) {
  // The menu and the match share one world, so registration happens once here and LoadScene moves
  // on to the match; Open would register a second time.
  content::RegisterAll(World());
  World().OpenScene("MainMenu");
  World().RunFrames(2);
  auto* action = Input::System().FindAction("Player1/Move");
  ASSERT_NE(action, nullptr);
  // Composite takes up, down, left, right, while the hint prints up, left, down, right: I, K, J, L
  // therefore reads "I J K L".
  action->SetBinding(0, InputBinding::Composite(Key::I, Key::K, Key::J, Key::L));
  Input::System().SaveKeyBindings(World().preferences);
  World().LoadScene("Gameplay-Single");
  World().RunFrames(2);
  // Alone, a player moves with both layouts.
  EXPECT_EQ(Text(0), "I J K L or \u2191 \u2190 \u2193 \u2192 to hop");
}

TEST_F(ControlsHintTest, APadInThePlayersHandsShowsItsButtons) {
  // Queued ahead of Open, so its two frames can take in the pad before the text is read.
  Input::QueueGamepadAdded(3, "Pad");
  Open("Gameplay-Single");
  EXPECT_EQ(Text(0), "W A S D or \u2191 \u2190 \u2193 \u2192 \u00b7 D-pad or stick to hop");
}

TEST_F(ControlsHintTest, ATouchScreenSaysSwipeOrTap) {
  World().screen.isMobile = true;
  World().screen.SetSize(1170, 2532);
  Open("Gameplay-Single");
  EXPECT_EQ(Text(0), "Swipe or tap to hop");
}

TEST_F(ControlsHintTest, ThePlayerSelectionSaysHowEachPlayerMovesAndFollowsARebinding) {
  Open("MainMenu");
  auto moves = [&](const char* avatar) {
    return FindNamed(World(), std::string("PlayPanel/") + avatar + "/Moves")->GetComponent<TextLabel>()->Text();
  };
  // No pad is connected in this test: the selection names the pad controls regardless, unlike the
  // hint in a match.
  EXPECT_EQ(moves("Player1"), "W A S D \u00b7 D-pad or stick");
  EXPECT_EQ(moves("Player2"), "\u2191 \u2190 \u2193 \u2192 \u00b7 D-pad or stick");
  testing_support::Click(World(), *FindNamed(World(), "MainPanel/SettingsButton"));
  World().RunSeconds(0.3);
  std::vector<SceneObject*> keys;
  for (Transform* c : FindNamed(World(), "SettingsPanel/Controls")->transform.Children()) {
    if (c->Object().name == "Key") keys.push_back(&c->Object());
  }
  // Four directions for each of two players; the first is player 1's up key.
  ASSERT_EQ(keys.size(), 8u);
  testing_support::Click(World(), *keys[0]);
  Tap(World(), Key::I);
  EXPECT_EQ(moves("Player1"), "I A S D \u00b7 D-pad or stick");
}

}  // namespace
