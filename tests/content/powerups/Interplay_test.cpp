// Effects together, with the pause and with a death: each keeps its own clock
// (real time for ink and slow motion, game time for the teleport's hop unless
// its character is in slow motion), and a death ends every holder at once.
#include <gmock/gmock.h>

#include "game/powerups/FreezingBehavior.h"
#include "game/powerups/InkBehavior.h"
#include "game/powerups/SlowMotionBehavior.h"
#include "game/powerups/SwapPositionsBehavior.h"
#include "game/powerups/TeleportBehavior.h"
#include "tests/content/powerups/PowerUpScene.h"

using namespace engine;

namespace {

constexpr float kRest = testing_support::kRestHeight;

class InterplayTest : public testing_support::PowerUpTest {
 protected:
  InterplayTest() {
    BuildFloor(-11, 11, -3, 12);
    p1 = MakePlayer(1, {-2.0f, kRest, 0.0f});
    p2 = MakePlayer(2, {3.0f, kRest, 0.0f});
    Settle();
  }
  static const Velloran::EffectBehavior& Effect(int index) {
    return *content::MultiPlayerEffects().GetEffectList()[static_cast<std::size_t>(index)];
  }
  static Velloran::TeleportBehavior Teleport(float distance) {
    Velloran::TeleportBehavior t("Teleport");
    t.minDistance = t.maxDistance = distance;
    t.effectPref = &content::TrailTemplate();
    return t;
  }
  static Vec3 At(SceneObject& o) { return o.GetComponent<RigidBody>()->Position(); }
  Ref<SceneObject> p1, p2;
};

enum Index { kFreezing, kInk, kSlowMotion, kSwap, kTeleport };

TEST_F(InterplayTest, APauseHoldsATeleportMidHopAndResumingFinishesIt) {
  Give(*p1, Teleport(4.0f));
  World().RunSeconds(0.2);
  GameTimeScale::Pause();
  const Vec3 held = At(*p1);
  World().RunSeconds(2.0);
  EXPECT_EQ(At(*p1), held);
  EXPECT_EQ(Holders(*p1), 1);
  GameTimeScale::Resume();
  World().RunSeconds(0.6);
  EXPECT_NEAR(At(*p1).z, 4.0f, 1e-3f);
  EXPECT_EQ(Holders(*p1), 0);
}

TEST_F(InterplayTest, InSlowMotionThePickersTeleportKeepsItsPaceAndTheOthersCrawls) {
  Give(*p1, Effect(kSlowMotion));
  Give(*p1, Teleport(4.0f));
  Give(*p2, Teleport(4.0f));
  World().RunSeconds(0.9);  // the picker's hop: half a second of real time (and a physics step to show it)
  EXPECT_NEAR(At(*p1).z, 4.0f, 1e-3f);
  EXPECT_LT(At(*p2).z, 1.0f);  // a tenth of the way
  World().RunSeconds(4.5);     // past the slow motion; the other hop finishes at full speed
  EXPECT_NEAR(At(*p2).z, 4.0f, 1e-3f);
}

TEST_F(InterplayTest, SlowMotionDoesNotStretchTheInk) {
  Give(*p1, Effect(kSlowMotion));
  Velloran::InkBehavior ink("Ink");
  ink.effectDuration = 1.0f;
  Give(*p2, ink);
  World().RunSeconds(3.2);  // 1 in, 1 held, 1 out, all real time
  EXPECT_EQ(Holders(*p2), 0);
  EXPECT_FLOAT_EQ(Time::Scale(), 0.1f);  // the slow motion still runs
}

TEST_F(InterplayTest, ASwapCarriesAFrozenCharacterAndTheFreezeGoesOn) {
  Give(*p1, Effect(kFreezing));
  const Vec3 b = At(*p2);
  Give(*p2, Effect(kSwap));
  World().RunFrames(3);
  EXPECT_NEAR(glm::distance(At(*p1), b), 0.0f, 1e-3f);
  EXPECT_EQ(Holders(*p1), 1);
  Press(1);
  World().RunFrames(8);
  EXPECT_NEAR(glm::distance(At(*p1), b), 0.0f, 1e-3f);  // still frozen
}

TEST_F(InterplayTest, ADeathEndsEveryHolderWhileTheRealTimeCountdownsRunOn) {
  Give(*p1, Effect(kFreezing));
  Give(*p1, Effect(kSlowMotion));
  Give(*p1, Effect(kInk));
  Give(*p1, Teleport(6.0f));
  std::vector<Ref<Velloran::EffectBehaviorComponent>> holders;
  {
    std::vector<Velloran::EffectBehaviorComponent*> found;
    p1->GetComponents(found);
    for (auto* h : found) holders.emplace_back(h);
  }
  ASSERT_EQ(holders.size(), 4u);
  World().RunSeconds(0.2);
  World().Destroy(*p1);
  World().RunFrames(1);
  for (const auto& h : holders) EXPECT_FALSE(h);
  EXPECT_EQ(In().FindAction("Move1")->performed.ListenerCount(), 0u);
  EXPECT_FLOAT_EQ(Time::Scale(), 0.1f);
  World().RunSeconds(1.5);
  EXPECT_GT(Vignette(*p2), 0.9f);  // the ink of the dead player still darkens the other's view
  World().RunSeconds(5.5);         // 1 in, 5 held, 1 out
  EXPECT_FLOAT_EQ(Time::Scale(), 1.0f);
  EXPECT_LT(Vignette(*p2), 2.0f / 60.0f);
}

TEST_F(InterplayTest, FreezingAndSlowMotionOnOneCharacterEachEndByItsOwnRule) {
  Give(*p1, Effect(kFreezing));
  Give(*p1, Effect(kSlowMotion));
  World().RunSeconds(5.2);
  EXPECT_EQ(Holders(*p1), 1);  // the slow motion is over, the freeze is not
  EXPECT_FLOAT_EQ(Time::Scale(), 1.0f);
  for (int i = 0; i < 5; ++i) Press(1);
  EXPECT_EQ(Holders(*p1), 0);
  Press(1);
  World().RunFrames(10);
  EXPECT_NEAR(At(*p1).z, 1.0f, 1e-3f);
}

TEST_F(InterplayTest, PickupsOnATeleportsWayAreTakenAsUsual) {
  Velloran::BuffPickup& second = MakePickup({-2.0f, 1.0f, 2.0f});
  ShowEffect(second, kTeleport);  // a second teleport: the duplicate toast
  Velloran::BuffPickup& freeze = MakePickup({-2.0f, 1.0f, 3.0f});
  ShowEffect(freeze, kFreezing);  // another effect: starts alongside
  Give(*p1, Teleport(5.0f));
  World().RunSeconds(0.8);
  EXPECT_NEAR(At(*p1).z, 5.0f, 1e-3f);
  EXPECT_FALSE(second.Object().ActiveSelf());
  EXPECT_THAT(Toasts(), testing::UnorderedElementsAre(
                            "<b><color=#0000FF>Player1</color></b> destroy <b><color=green>Teleport</color></b>",
                            "<b><color=#0000FF>Player1</color></b> activate <b><color=green>Freezing</color></b>"));
  EXPECT_EQ(Holders(*p1), 1);  // the teleport has ended; the freeze holds
  EXPECT_NE(
      dynamic_cast<Velloran::FreezingBehavior*>(p1->GetComponent<Velloran::EffectBehaviorComponent>()->Behavior()),
      nullptr);
}

}  // namespace
