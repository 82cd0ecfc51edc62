// The ring of lanes: its start-up, the lanes laid by hops and by the timer,
// and what OnTileChange sees.
#include <gmock/gmock.h>

#include "game/world/HopEvents.h"
#include "tests/game/world/WorldScene.h"
#include "tests/support/ScopedJoin.h"

using namespace engine;
using testing_support::ScopedJoin;
using testing_support::WorldSceneTest;
using Velloran::HopEvents;
using Velloran::TerrainGenerator;
using Velloran::TileGenerator;

namespace {

// Lays a ring of lanes and follows it as hops and game time push it on. A raise of OnJump orders
// as many lanes as are missing ahead of the hop; for each one the rear lane is announced through
// OnTileChange, moved to currentPosition and dressed anew, and currentPosition goes on by one. The
// first lane of a raise is laid within it and the others at later frame ends, so the tests run
// frames before they read the ring.
class TerrainTest : public WorldSceneTest {
 protected:
  std::vector<float> LaneZs(const TerrainGenerator& g) {
    std::vector<float> z;
    // Keeps the order Lanes gives, so a comparison with Range checks the order of the ring as well
    // as its places.
    for (SceneObject* l : Lanes(g)) z.push_back(l->transform.Position().z);
    return z;
  }
  // Both ends are included: Range(0, 29) holds 30 values.
  std::vector<float> Range(int from, int to) {
    std::vector<float> z;
    for (int i = from; i <= to; ++i) z.push_back(static_cast<float>(i));
    return z;
  }
};

TEST_F(TerrainTest, StartUpLaysTheRingAllGrassInZOrder) {
  MakeManager();
  TerrainGenerator& g = MakeTerrain(30, 34);
  EXPECT_EQ(LaneZs(g), Range(0, 29));
  // The next free place, one past the last lane at 29.
  EXPECT_EQ(g.currentPosition.z, 30.0f);
  ASSERT_NE(g.Pool(), nullptr);
  EXPECT_EQ(g.Pool()->Size(), 30) << "every lane waits in the queue, active";
  EXPECT_EQ(g.Pool()->GetAmountActiveObjects(), 30);
  for (SceneObject* l : Lanes(g)) {
    EXPECT_EQ(l->transform.ChildCount(), 34);
    EXPECT_EQ(l->GetComponent<TileGenerator>()->Type(), TypeOfTile::GRASS);
  }
  EXPECT_EQ(Lanes(g)[0]->GetComponent<TileGenerator>()->Obstacles().size(), 2u) << "the starting lane: border trees";
}

TEST_F(TerrainTest, HopsLayLanesOnlyWhenTooFewLieAhead) {
  MakeManager();
  TerrainGenerator& g = MakeTerrain(30, 34);
  // Taken once the ring stands, so that laying lanes can be shown to reuse them.
  const std::size_t objects = World().ObjectCount();
  HopEvents::OnJump.Raise(14);
  HopEvents::OnJump.Raise(15);
  World().RunFrames(1);
  EXPECT_EQ(LaneZs(g), Range(0, 29));
  // Half the ring should lie ahead: with the front at 30 that allows hops up to 30 - 15 = 15, and
  // hop 16 is one lane short.
  HopEvents::OnJump.Raise(16);
  EXPECT_EQ(LaneZs(g), Range(1, 30)) << "the first lane is laid within the raise";
  // The lava stands at the rear lane, which is now at 1.
  EXPECT_EQ(lava->transform.Position().z, 1.0f);
  EXPECT_EQ(g.currentPosition.z, 31.0f);

  // The count is 20 - (31 - 15) = 4.
  HopEvents::OnJump.Raise(20);  // 4 lanes: one now, one at each following frame end
  EXPECT_EQ(LaneZs(g), Range(2, 31));
  World().RunFrames(1);
  EXPECT_EQ(LaneZs(g), Range(3, 32));
  // Two lanes are still owed, so the third frame shows that laying stops.
  World().RunFrames(3);
  EXPECT_EQ(LaneZs(g), Range(5, 34));
  EXPECT_EQ(g.currentPosition.z, 35.0f);
  EXPECT_EQ(lava->transform.Position().z, 5.0f);
  EXPECT_EQ(World().ObjectCount(), objects) << "laying makes and destroys nothing";
}

TEST_F(TerrainTest, EachRaiseCountsFromTheFrontAsItStoodThen) {
  MakeManager();
  TerrainGenerator& g = MakeTerrain(10, 4);  // middle 5, front 10
  HopEvents::OnJump.Raise(7);                // 2 lanes
  // The first raise asked for 7 - (10 - 5) = 2 lanes and laid one, so this one asks for 7 - (11 -
  // 5) = 1. Together they bring the front to 13.
  HopEvents::OnJump.Raise(7);                // front 11 now: 1 lane
  World().RunFrames(3);
  EXPECT_EQ(g.currentPosition.z, 13.0f);
  // Asks for 20 - (13 - 5) = 12 lanes, which takes the front from 13 to 25.
  HopEvents::OnJump.Raise(20);  // beyond the front: more than the middle of the ring
  World().RunFrames(15);
  EXPECT_EQ(g.currentPosition.z, 25.0f);
  EXPECT_EQ(LaneZs(g), Range(15, 24));
}

TEST_F(TerrainTest, OnTileChangeSeesTheLaneInItsOldPlace) {
  // Both lists are declared before the join, so they outlive the listener that writes to them by
  // reference.
  std::vector<float> seenZ;
  std::vector<std::size_t> seenObstacles;
  // Joined before the lanes, which clear themselves on the same raise.
  ScopedJoin<SceneObject&> join(TerrainGenerator::OnTileChange, [&](SceneObject& lane) {
    seenZ.push_back(lane.transform.Position().z);
    seenObstacles.push_back(lane.GetComponent<TileGenerator>()->Obstacles().size());
    // Still grass from the start-up: the raise comes before the lane is dressed anew.
    EXPECT_EQ(lane.GetComponent<TileGenerator>()->Type(), TypeOfTile::GRASS);
  });
  MakeManager();
  TerrainGenerator& g = MakeTerrain(30, 34);
  SceneObject* second = Lanes(g)[1];
  // Read before the hop, because the lanes give up their obstacles when they are announced.
  const std::vector<std::size_t> before = {Lanes(g)[0]->GetComponent<TileGenerator>()->Obstacles().size(),
                                           second->GetComponent<TileGenerator>()->Obstacles().size()};
  // Two lanes are short, 17 - (30 - 15), so those at 0 and 1 move to 30 and 31.
  HopEvents::OnJump.Raise(17);
  World().RunFrames(2);
  EXPECT_EQ(seenZ, (std::vector<float>{0.0f, 1.0f}));
  EXPECT_EQ(seenObstacles, before);
  EXPECT_EQ(second->transform.Position().z, 31.0f);
}

// The seconds are run time before scaling; the lanes are those laid beyond the six of the
// start-up.
struct TimerCase {
  float timeScale;
  double seconds;
  int lanes;
};

class TerrainTimerTest : public TerrainTest, public testing::WithParamInterface<TimerCase> {};

// Lanes laid by the timer alone: the first after 10 s of game time, then one a second.
TEST_P(TerrainTimerTest, TheTimerRunsOnGameTime) {
  MakeManager(20);
  TerrainGenerator& g = MakeTerrain(6, 2);
  Time::SetScale(GetParam().timeScale);
  World().RunSeconds(GetParam().seconds);
  EXPECT_EQ(g.currentPosition.z, static_cast<float>(6 + GetParam().lanes));
}

// At scale 0.1, 121 seconds make 12.1 of game time, with lanes at 10, 11 and 12: three. At scale 0
// game time stands still and none is laid.
INSTANTIATE_TEST_SUITE_P(Scales, TerrainTimerTest,
                         testing::Values(TimerCase{1.0f, 9.9, 0}, TimerCase{1.0f, 10.05, 1}, TimerCase{1.0f, 13.05, 4},
                                         TimerCase{0.1f, 99.0, 0}, TimerCase{0.1f, 121.0, 3},
                                         TimerCase{0.0f, 30.0, 0}));

TEST_F(TerrainTest, TheGeneratorBringsItsPoolAndLeavesOnJumpWhenDestroyed) {
  SceneObject& o = World().CreateObject("Terrain");
  o.AddComponent<TerrainGenerator>();
  EXPECT_NE(o.GetComponent<Velloran::ObjectPool>(), nullptr);
  // Read after the component is added but before a frame has run, since the generator joins during
  // its first frame.
  const std::size_t listeners = HopEvents::OnJump.ListenerCount();
  World().RunFrames(1);
  EXPECT_EQ(HopEvents::OnJump.ListenerCount(), listeners + 1);
  EXPECT_TRUE(Logged("lane template")) << "no template: a warning and no lanes";
  World().Destroy(o);
  World().RunFrames(1);
  EXPECT_EQ(HopEvents::OnJump.ListenerCount(), listeners);
}

TEST_F(TerrainTest, ANewMatchSpacesItsPickupsFromZero) {
  // The value is static and outlives a match; left at 400, it would keep pickups off the new
  // match's lanes up to 409.
  TileGenerator::lastPowerUpPositionZ = 400;
  MakeManager();
  MakeTerrain(4, 2);
  EXPECT_EQ(TileGenerator::lastPowerUpPositionZ, 0);
}

}  // namespace
