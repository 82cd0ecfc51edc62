// Ink: the other players' vignettes fade in over about a second of real
// time, hold, and fade out; the picker's own view and a volume that belongs
// to no character are left alone.
#include <gmock/gmock.h>

#include "game/powerups/InkBehavior.h"
#include "tests/content/powerups/PowerUpScene.h"

using namespace engine;
using Velloran::InkBehavior;

namespace {

class InkTest : public testing_support::PowerUpTest {
 protected:
  InkTest() {
    BuildFloor();
    p1 = MakePlayer(1, {-2.0f, testing_support::kRestHeight, 0.0f});
    p2 = MakePlayer(2, {2.0f, testing_support::kRestHeight, 0.0f});
    SceneObject& loose = World().CreateObject("LooseVolume");
    looseVolume = loose.AddComponent<PostProcessVolume>();
    looseVolume->sharedProfile = VignetteProfile();
    Settle();
  }
  InkBehavior Ink(float seconds = 5.0f) {
    InkBehavior ink("Ink");
    ink.effectDuration = seconds;
    ink.effectSfx = content::Sounds().ink;
    return ink;
  }
  Ref<SceneObject> p1, p2;
  Ref<PostProcessVolume> looseVolume;
};

TEST_F(InkTest, FadesInHoldsAndFadesOutTheOtherPlayersViewOnRealTime) {
  auto& holder = Give(*p1, Ink(5.0f));
  const auto& ink = static_cast<InkBehavior&>(*holder.Behavior());
  ASSERT_EQ(ink.DrivenVolumes().size(), 1u);
  EXPECT_EQ(ink.DrivenVolumes()[0]->GetTransform().Parent(), &p2->transform);
  EXPECT_EQ(Posts("Play_Ink"), 1);

  World().RunSeconds(0.5);
  EXPECT_NEAR(Vignette(*p2), 0.5f, 0.05f);
  World().RunSeconds(0.6);  // in, and holding: the last write of the fade-in stays
  const float held = Vignette(*p2);
  EXPECT_GT(held, 0.95f);
  EXPECT_LT(held, 1.0f);
  World().RunSeconds(4.5);
  EXPECT_FLOAT_EQ(Vignette(*p2), held);
  World().RunSeconds(1.0);  // past the hold (5 s) and half way out
  EXPECT_LT(Vignette(*p2), 0.9f);
  EXPECT_GT(Vignette(*p2), 0.1f);
  EXPECT_EQ(Holders(*p1), 1);
  World().RunSeconds(0.7);
  EXPECT_EQ(Holders(*p1), 0);
  // The fade-out's last write is 1 minus the last lerp below 1: a trace, not 0.
  EXPECT_GT(Vignette(*p2), 0.0f);
  EXPECT_LT(Vignette(*p2), 2.0f / 60.0f);
  EXPECT_FLOAT_EQ(Vignette(*p1), 0.0f);
  EXPECT_FLOAT_EQ(looseVolume->Profile()->TryGetVignette()->intensity, 0.0f);
}

TEST_F(InkTest, APauseDoesNotLengthenIt) {
  Give(*p1, Ink(2.0f));
  Time::SetScale(0.0f);
  World().RunSeconds(4.2);  // 1 in, 2 held, 1 out
  EXPECT_EQ(Holders(*p1), 0);
  EXPECT_LT(Vignette(*p2), 2.0f / 60.0f);
}

TEST_F(InkTest, AlonePlayersInkDarkensNothingButStillHoldsForItsDuration) {
  World().Destroy(*p2);
  World().Destroy(looseVolume->Object());
  World().RunFrames(1);
  Give(*p1, Ink(2.0f));
  World().RunSeconds(1.9);
  EXPECT_EQ(Holders(*p1), 1);  // a second ink would get the duplicate toast meanwhile
  EXPECT_FLOAT_EQ(Vignette(*p1), 0.0f);
  World().RunSeconds(0.2);
  EXPECT_EQ(Holders(*p1), 0);
}

TEST_F(InkTest, TwoInksRunSideBySideEachOnTheOtherPlayersView) {
  Give(*p1, Ink(1.0f));
  World().RunSeconds(0.5);
  Give(*p2, Ink(1.0f));
  World().RunSeconds(0.6);
  EXPECT_GT(Vignette(*p2), 0.95f);
  EXPECT_NEAR(Vignette(*p1), 0.6f, 0.05f);
  World().RunSeconds(3.0);
  EXPECT_EQ(Holders(*p1) + Holders(*p2), 0);
}

TEST_F(InkTest, RunsOnWhenThePickerDiesAndPassesOverAVolumeThatWent) {
  SceneObject& p3 = MakePlayer(3, {0.0f, testing_support::kRestHeight, 2.0f});
  Settle();
  Give(*p1, Ink(1.0f));
  const Ref<SceneObject> third = p3;
  World().RunSeconds(0.3);
  World().Destroy(*p1);
  World().Destroy(*third);
  World().RunSeconds(0.3);
  // With one volume left each pass takes one frame again: about a second per fade.
  World().RunSeconds(0.6);
  EXPECT_GT(Vignette(*p2), 0.9f);
  World().RunSeconds(2.5);
  EXPECT_LT(Vignette(*p2), 2.0f / 60.0f);
}

}  // namespace
