// The bot crosses a lane by what the lane's kind says of it: obstacles it
// walks round where the kind says they block, and hops onto where it says
// they do not, whatever the obstacle itself would do; and it waits for a
// vehicle only on a kind that says vehicles run along it.
#include <gmock/gmock.h>

#include <cmath>

#include "content/bot/AutoplayBot.h"
#include "engine/animation/Animation.h"
#include "game/match/CharacterParts.h"
#include "game/world/TileData.h"
#include "tests/game/match/CharacterScene.h"
#include "tests/game/world/TrafficScene.h"
#include "tests/game/world/WorldScene.h"

using namespace engine;
using Velloran::LaneDressing;
using Velloran::LaneKind;
using Velloran::TileGenerator;

namespace {

constexpr const char* kRockPool = "RockPool";
constexpr const char* kMovePath = "Bot/Move";

// A rock of looks alone in the lane's middle cell: it refuses no hop itself.
void DressMiddleRock(TileGenerator& lane, LaneDressing& d) {
  if (d.x == 0.0f) lane.PlaceObstacle(kRockPool, {d.x, 0.5f, d.laneZ}, false);
}

class BotCrossingTest : public testing_support::WorldSceneTest {
 protected:
  // The character's lane (bare) at z 0, a lane of the kind at z 1 with its rock ahead
  // of the character, and the character on the middle cell, for the bot to play.
  void Build(LaneKind::Crossing crossing) {
    bare.Register(LaneKind{.name = "Bare"});
    rocks.Register(LaneKind{.name = "Rocks", .pool = kRockPool, .dressCell = DressMiddleRock, .crossing = crossing});
    World().Build([&] {
      SceneObject& manager = World().CreateObject("Manager");
      manager.AddComponent<ObstacleSpawnerManager>();
      AddSpawner(manager, kRockPool, {&rock}, 4);
    });
    World().RunFrames(1);
    Lane(bare, 0.0f);
    Lane(rocks, 1.0f);
    InputAction& move = World().GetSubsystem<InputSystem>().AddAction("Move", 0);
    move.AddBinding(InputBinding::Control(kMovePath));
    World().Build([&] {
      SceneObject& o = World().CreateObject("Character");
      o.transform.SetPosition({0.0f, testing_support::kRestHeight, 0.0f});
      o.AddComponent<Animator>();
      Velloran::AddCharacterParts(o, testing_support::TestCharacterParts(move, 0.1f));
      character = o;
    });
    World().RunFrames(6);  // settled on the cell
  }
  void Play() { World().GetSubsystem<content::AutoplayBot>().PlayEveryScene(); }
  void Lane(const Velloran::TileData& kinds, float z) {
    TileGenerator& tile = *World().Instantiate(lane).GetComponent<TileGenerator>();
    tile.GetTransform().SetPosition({0.0f, 0.0f, z});
    tile.SetTileWidth(22);
    tile.GenerateTile();
    tile.SetTileData(&kinds);
    tile.UpdateTileData();  // one kind to draw from: this one
  }

  Velloran::TileData bare, rocks;
  Template rock{.name = "Rock"};
  Ref<SceneObject> character;
};

// Where the character stands over two seconds of the bot's play: whether it ever stood
// on the rock's cell, and whether it got past the rock's lane.
struct Path {
  bool onTheRock = false;
  bool across = false;
};

TEST_F(BotCrossingTest, ObstaclesTheKindSaysBlockAreWalkedRound) {
  Build({.obstaclesBlock = true});
  Play();
  Path path;
  for (int frame = 0; frame < 120 && character.Get(); ++frame) {
    World().RunFrames(1);
    const Vec3 at = character->transform.Position();
    path.onTheRock |= std::fabs(at.x) < 0.5f && std::fabs(at.z - 1.0f) < 0.5f;
    path.across |= at.z >= 1.0f;
  }
  ASSERT_NE(character.Get(), nullptr);
  EXPECT_FALSE(path.onTheRock) << "no hop onto what the kind says blocks";
  EXPECT_TRUE(path.across) << "a step aside, then on past the rock";
}

TEST_F(BotCrossingTest, ObstaclesTheKindSaysDoNotBlockAreHoppedOnto) {
  Build({.obstaclesBlock = false});
  Play();
  World().RunSeconds(0.5);
  ASSERT_NE(character.Get(), nullptr);
  EXPECT_EQ(character->transform.Position().x, 0.0f);
  EXPECT_GE(character->transform.Position().z, 1.0f) << "straight on, onto the rock's cell";
}

class BotTrafficTest : public BotCrossingTest, public testing::WithParamInterface<bool> {};

// A vehicle stands across the middle of the lane ahead; the bot waits only where the kind says there is traffic.
TEST_P(BotTrafficTest, AVehicleAheadIsWaitedForOnlyOnAKindWithTraffic) {
  const bool traffic = GetParam();
  Build({.obstaclesBlock = false, .traffic = traffic});
  // A trip of a thousand seconds: the vehicle stands all but still where it is put.
  MovableObstacleBehaviour& road = testing_support::MakeTraffic(World(), 1.0f, 2, 1000.0f, 1000.0f);
  World().RunFrames(1);
  road.lerpTime = road.duration / 2.0f;  // halfway: across x 0, from the next frame's move
  World().RunFrames(1);
  Play();
  World().RunSeconds(0.4);  // less than the bot waits before it steps aside
  const bool waited = character.Get() && character->transform.Position().z == 0.0f;
  EXPECT_EQ(waited, traffic);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BotTrafficTest, testing::Values(true, false));

}  // namespace
