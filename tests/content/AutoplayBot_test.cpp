// The bot playing every scene hops on by itself, and at the game-over screen it
// presses replay, so the next match begins and it plays that one too: however
// well it plays, which a seeded run of the whole game cannot promise.
#include <gmock/gmock.h>

#include <vector>

#include "content/Content.h"
#include "content/bot/AutoplayBot.h"
#include "engine/input/InputSystem.h"
#include "engine/input/InputTape.h"
#include "game/results/UIGameOver.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

class AutoplayBotTest : public testing_support::WorldTest {
 protected:
  AutoplayBotTest() {
    content::RegisterAll(World());
    World().GetSubsystem<content::AutoplayBot>().PlayEveryScene();
    World().OpenScene("Gameplay-Single");
  }
  SceneObject* Character() {
    std::vector<SceneObject*> found;
    World().FindAllWithTag("Player", found);
    return found.size() == 1 ? found.front() : nullptr;
  }
  bool GameOverShown() {
    const auto* screen = World().FindObjectOfType<UIGameOver>();
    return screen && screen->Shown();
  }
  // Plays until the character has hopped a few lanes on.
  void ExpectItHopsOn() {
    for (int second = 0; second < 10 && Character() && Character()->transform.Position().z < 3.0f; ++second) {
      World().RunSeconds(1.0);
    }
    ASSERT_NE(Character(), nullptr);
    EXPECT_GE(Character()->transform.Position().z, 3.0f);
  }
};

TEST_F(AutoplayBotTest, AtTheGameOverScreenItPressesReplayAndPlaysTheNextMatch) {
  ExpectItHopsOn();
  World().Destroy(*Character());  // run over
  World().RunSeconds(0.5);
  EXPECT_TRUE(GameOverShown());
  EXPECT_TRUE(Logged("Match over in Gameplay-Single", LogLevel::Info));

  // It leaves the result on show for a moment, then replays.
  World().RunSeconds(content::AutoplayBot::kRetryDelay - 0.6);
  EXPECT_TRUE(GameOverShown());
  World().RunSeconds(2.0);
  EXPECT_FALSE(GameOverShown());
  ASSERT_NE(Character(), nullptr) << "a new match, with a new character";
  ExpectItHopsOn();
}

// While a match runs the game-over panel's buttons stand ready but hidden: the bot points at none of
// them (a replay would hold the clicks), it only moves its character.
TEST_F(AutoplayBotTest, ItPointsAtNothingDuringPlay) {
  struct PointerCount : InputTape {
    void Consumed(const InputEventRecord& event) override { pointers += event.kind == InputEventKind::Pointer; }
    int pointers = 0;
  } tape;
  auto& input = World().GetSubsystem<InputSystem>();
  input.SetTape(&tape);
  World().RunSeconds(5.0);
  input.SetTape(nullptr);
  ASSERT_NE(Character(), nullptr) << "still in play";
  EXPECT_GT(Character()->transform.Position().z, 3.0f);
  EXPECT_EQ(tape.pointers, 0);
}

}  // namespace
