// Who moves whom in the gameplay scenes, through the real input queue: with
// one player every key set and any gamepad move it; with two, W A S D moves
// player 1, the arrows player 2, and each gamepad the player that claimed it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/characters/PlayerInput.h"
#include "engine/input/Input.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

class GameplayControlsTest : public testing_support::WorldTest {
 protected:
  GameplayControlsTest() { content::RegisterAll(World()); }

  void Open(const char* scene) {
    World().OpenScene(scene);
    World().RunFrames(6);  // the characters settle on the ground
    World().FindAllWithTag("Player", players);
    for (SceneObject* p : players) start.push_back(p->transform.Position());
  }
  InputSystem& In() { return World().GetSubsystem<InputSystem>(); }
  void Tap(Key key) {
    In().QueueKey(key, true);
    World().RunFrames(1);
    In().QueueKey(key, false);
    World().RunSeconds(0.5);
  }
  void PadTap(int pad, GamepadButton button) {
    In().QueueGamepadButton(pad, button, true);
    World().RunFrames(1);
    In().QueueGamepadButton(pad, button, false);
    World().RunSeconds(0.5);
  }
  // How far each player moved to the right since the start, in whole cells. The
  // starting lane holds nothing but its border trees, so hops along it are never blocked.
  std::vector<int> Moved() const {
    std::vector<int> moved;
    for (std::size_t i = 0; i < players.size(); ++i) {
      moved.push_back(static_cast<int>(std::lround(players[i]->transform.Position().x - start[i].x)));
    }
    return moved;
  }

  std::vector<SceneObject*> players;
  std::vector<Vec3> start;
};

struct KeyCase {
  const char* scene;
  Key key;
  std::vector<int> moved;  // cells moved to the right by each player
};

TEST_F(GameplayControlsTest, EachKeySetMovesItsPlayer) {
  const KeyCase cases[] = {
      {"Gameplay-Single", Key::D, {1}},       {"Gameplay-Single", Key::Right, {1}},
      {"Gameplay-Single", Key::A, {-1}},      {"Gameplay-Multi", Key::D, {1, 0}},
      {"Gameplay-Multi", Key::Right, {0, 1}}, {"Gameplay-Multi", Key::Left, {0, -1}},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " " + std::string(KeyName(c.key)));
    players.clear();
    start.clear();
    Open(c.scene);
    Tap(c.key);
    EXPECT_EQ(Moved(), c.moved);
  }
}

TEST_F(GameplayControlsTest, OnePlayerMovesWithAnyGamepad) {
  Open("Gameplay-Single");
  In().QueueGamepadAdded(7, "Pad A");
  In().QueueGamepadAdded(9, "Pad B");
  World().RunFrames(1);
  PadTap(7, GamepadButton::DpadRight);
  PadTap(9, GamepadButton::DpadRight);
  EXPECT_EQ(Moved(), std::vector<int>{2});
}

TEST_F(GameplayControlsTest, TwoPlayersEachMoveWithTheGamepadTheyClaimed) {
  Open("Gameplay-Multi");
  In().QueueGamepadAdded(7, "Pad A");
  In().QueueGamepadAdded(9, "Pad B");
  World().RunFrames(1);
  In().ClaimGamepad(9, 0);  // as the player selection does for the pad that held player 1's avatar
  PadTap(9, GamepadButton::DpadRight);
  EXPECT_EQ(Moved(), (std::vector<int>{1, 0}));
  PadTap(7, GamepadButton::DpadRight);  // an unclaimed pad goes to the player without one
  EXPECT_EQ(Moved(), (std::vector<int>{1, 1}));
  EXPECT_EQ(In().PlayerGamepad(1), 7);
}

TEST_F(GameplayControlsTest, EachPlayersSwipeControlMovesOnlyThatPlayer) {
  Open("Gameplay-Multi");
  In().QueueControlWrite(content::kSwipeControlPaths[1], {1.0f, 0.0f});
  World().RunSeconds(0.5);
  EXPECT_EQ(Moved(), (std::vector<int>{0, 1}));
}

// A key rebound on a two-player action moves the one player too, from its next match on.
TEST_F(GameplayControlsTest, ARebindingOfPlayerOnesKeysReachesTheOnePlayerMatch) {
  World().OpenScene("Gameplay-Multi");
  World().RunFrames(1);
  In().FindAction(content::kPlayerMoveActions[0])
      ->SetBinding(0, InputBinding::Composite(Key::I, Key::K, Key::J, Key::L));
  Open("Gameplay-Single");
  Tap(Key::D);
  EXPECT_EQ(Moved(), std::vector<int>{0});
  Tap(Key::L);
  EXPECT_EQ(Moved(), std::vector<int>{1});
}

}  // namespace
