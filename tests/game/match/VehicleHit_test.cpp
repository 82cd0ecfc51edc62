// A vehicle's trigger destroys a player character it touches, whether the
// vehicle runs over it or the character hops into it.
#include <gmock/gmock.h>

#include "tests/game/match/CharacterScene.h"
#include "tests/game/world/TrafficScene.h"

using testing_support::CharacterTest;
using testing_support::MakeTraffic;

namespace {

class VehicleHitTest : public CharacterTest, public testing::WithParamInterface<bool> {};

// A vehicle running over a character, and a character hopping into a vehicle from the side.
TEST_P(VehicleHitTest, AVehicleDestroysAPlayerCharacterItTouches) {
  const bool runOver = GetParam();
  BuildFloor(-6, 6, -2, 3);
  MakeCharacter({0.0f, testing_support::kRestHeight, 0.0f});
  Settle();
  MovableObstacleBehaviour& m = MakeTraffic(World(), runOver ? 0.0f : 1.0f, 2, 2.0f, 2.0f);
  World().RunFrames(1);
  if (!runOver) {
    m.lerpTime = 1.0f;  // halfway: the vehicle stands across x 0 of the lane ahead
    World().RunFrames(1);
    m.SetEnabled(false);  // and stays there while the character hops into it
    Swipe({0.0f, 1.0f});
  }
  World().RunFrames(90);
  EXPECT_EQ(character.Get(), nullptr);
  EXPECT_EQ(Posts("Play_Hit"), 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, VehicleHitTest, testing::Values(true, false));

}  // namespace
