// Freezing: the move input stops hopping until it has been given the set
// number of times; the pose stands still and frost sits on the character.
#include <gmock/gmock.h>

#include "game/powerups/FreezingBehavior.h"
#include "game/powerups/TeleportBehavior.h"
#include "tests/content/powerups/PowerUpScene.h"

using namespace engine;
using Velloran::FreezingBehavior;

namespace {

class FreezingTest : public testing_support::PowerUpTest {
 protected:
  FreezingTest() {
    BuildFloor();
    player = MakePlayer(1, {0.0f, testing_support::kRestHeight, 0.0f});
    Settle();
  }
  FreezingBehavior Freeze(int inputs) {
    FreezingBehavior f("Freezing");
    f.interactionAmount = inputs;
    f.effect = &content::FrostTemplate();
    f.effectSfx = content::Sounds().freeze;
    return f;
  }
  Vec3 At() { return player->GetComponent<RigidBody>()->Position(); }
  Animator& Anim() { return *player->GetComponent<Animator>(); }
  SceneObject* Frost() {
    for (Transform* c : player->transform.Children()) {
      if (c->Object().name == "Frost(Clone)" && !c->Object().IsDestroyed()) return &c->Object();
    }
    return nullptr;
  }
  Ref<SceneObject> player;
};

TEST_F(FreezingTest, TheFifthInputEndsItAndNoneOfTheFiveMovesOrTurns) {
  Anim().speed = 0.75f;
  const Quat facing = player->GetComponent<RigidBody>()->Rotation();
  Give(*player, Freeze(5));
  EXPECT_EQ(Posts("Play_Freeze"), 1);
  EXPECT_FLOAT_EQ(Anim().speed, 0.0f);
  ASSERT_NE(Frost(), nullptr);
  const Vec2 directions[] = {{0, 1}, {1, 0}, {-1, 0}, {0, -1}, {0, 1}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Holders(*player), 1) << i;
    Press(1, directions[i]);
    World().RunFrames(8);
    EXPECT_NEAR(At().z, 0.0f, 1e-4f) << i;
    EXPECT_NEAR(At().x, 0.0f, 1e-4f) << i;
  }
  EXPECT_EQ(player->GetComponent<RigidBody>()->Rotation(), facing);
  EXPECT_EQ(Holders(*player), 0);
  EXPECT_FLOAT_EQ(Anim().speed, 0.75f);
  EXPECT_EQ(Frost(), nullptr);
  // The counter is logged before each decrement.
  std::vector<std::string> counts;
  for (const LogLine& line : World().log.Captured()) {
    if (line.level == LogLevel::Info) counts.push_back(line.text);
  }
  EXPECT_THAT(counts, testing::ElementsAre("5", "4", "3", "2", "1"));
  Press(1);
  World().RunFrames(10);
  EXPECT_NEAR(At().z, 1.0f, 1e-4f);  // hops as usual again
}

TEST_F(FreezingTest, OneZeroOrANegativeCountEndsAtTheFirstInput) {
  for (int inputs : {1, 0, -4}) {
    Give(*player, Freeze(inputs));
    Press(1);
    EXPECT_EQ(Holders(*player), 0) << inputs;
    EXPECT_NEAR(At().z, 0.0f, 1e-4f) << inputs;  // that input itself does not hop
  }
}

TEST_F(FreezingTest, InputsUntilTheEndOfTheFrameKeepCountingToNoEffect) {
  Give(*player, Freeze(1));
  InputSystem& in = In();
  in.QueueControlWrite("Test/Move1", {0, 1});
  in.QueueControlWrite("Test/Move1", {0, 1});
  World().RunFrames(8);
  EXPECT_EQ(Holders(*player), 0);
  EXPECT_NEAR(At().z, 0.0f, 1e-4f);
}

TEST_F(FreezingTest, ADeathWhileFrozenOnlyLetsGoOfTheMoveAction) {
  Anim().speed = 0.5f;
  Give(*player, Freeze(5));
  InputAction* move = In().FindAction("Move1");
  ASSERT_EQ(move->performed.ListenerCount(), 1u);  // the freeze's, in place of the hop's
  World().Destroy(*player);
  World().RunFrames(1);
  EXPECT_FALSE(player);
  EXPECT_EQ(move->performed.ListenerCount(), 0u);  // not subscribed again for a dead character
  Press(1);                                        // and later input reaches nothing that is gone
}

TEST_F(FreezingTest, MovesMadeByOtherEffectsStillCarryAFrozenCharacter) {
  Give(*player, Freeze(5));
  Velloran::TeleportBehavior teleport("Teleport");
  teleport.minDistance = teleport.maxDistance = 3.0f;
  Give(*player, teleport);
  World().RunSeconds(1.0);
  EXPECT_NEAR(At().z, 3.0f, 1e-4f);
  EXPECT_EQ(Holders(*player), 1);  // the teleport is over; the freeze is not
  Press(1);
  World().RunFrames(8);
  EXPECT_NEAR(At().z, 3.0f, 1e-4f);
}

}  // namespace
