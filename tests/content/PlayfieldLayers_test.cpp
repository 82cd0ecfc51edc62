// The match's collision matrix as content sets it: vehicles and pickups meet
// only characters, and traffic never pairs with the cells it drives over.
#include <gmock/gmock.h>

#include <utility>
#include <vector>

#include "content/world/LayerMatrix.h"
#include "engine/physics/Physics.h"
#include "game/world/Playfield.h"
#include "tests/support/TestWorld.h"

using namespace engine;
namespace L = Playfield::Layer;

namespace {

constexpr int kLayers[] = {L::Cells, L::Obstacles, L::Characters, L::Vehicles, L::Pickups};

// Drives its object along the lane, as traffic does.
class Drive : public Component {
 protected:
  void Update() override {
    Vec3 p = GetTransform().Position();
    p.x += 6.0f * Time::DeltaTime();
    GetTransform().SetPosition(p);
  }
};

class PlayfieldLayersTest : public testing_support::WorldTest {
 protected:
  PlayfieldLayersTest() { content::ApplyLayerMatrix(); }
  SceneObject& Make(const char* name, int layer, Vec3 at, BoxColliderDef box = {}) {
    SceneObject& o = World().CreateObject(name);
    o.layer = layer;
    o.transform.SetPosition(at);
    o.AddComponent<BoxCollider>(box);
    return o;
  }
  SceneObject& WithBody(SceneObject& o) {
    o.AddComponent<RigidBody>(RigidBodyDef{.constraints = Freeze::Rotation, .sleepThreshold = 0});
    return o;
  }
  std::vector<std::pair<int, int>> Pairs() {
    std::vector<std::pair<int, int>> pairs;
    World().GetSubsystem<PhysicsWorld>().OverlappingLayerPairs(pairs);
    return pairs;
  }
};

TEST_F(PlayfieldLayersTest, VehiclesAndPickupsMeetOnlyCharacters) {
  for (int moving : {L::Vehicles, L::Pickups}) {
    for (int other : kLayers) {
      EXPECT_EQ(Physics::GetIgnoreLayerCollision(moving, other), other != L::Characters)
          << "layer " << moving << " with layer " << other;
    }
  }
  // Characters stand on cells and are blocked by obstacles.
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(L::Characters, L::Cells));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(L::Characters, L::Obstacles));
}

// A lane of cells with a tree, a car driving across it over a pickup, and a
// character resting on it; a loose vehicle with a body of its own falls onto
// the cells. Every pair the broadphase ever holds has a character in it: the
// loose vehicle falls through the cells it never meets.
TEST_F(PlayfieldLayersTest, TrafficNeverPairsWithCellsAndOnlyCharactersMakePairs) {
  for (int x = 1 - Playfield::kLaneWidth / 2; x <= Playfield::kLaneWidth / 2; ++x) {
    Make("cell", L::Cells, {static_cast<float>(x), 0.0f, 0.0f});
  }
  Make("tree", L::Obstacles, {2.0f, 1.0f, 0.0f}, {.size = Vec3(0.8f)});
  Make("pickup", L::Pickups, {-4.0f, 1.0f, 0.0f}, {.size = Vec3(0.5f), .isTrigger = true});
  Make("car", L::Vehicles, {-12.0f, 1.0f, 0.0f}, {.size = {1.5f, 0.7f, 0.75f}, .isTrigger = true})
      .AddComponent<Drive>();
  SceneObject& character = WithBody(Make("character", L::Characters, {6.0f, 0.8f, 0.0f}, {.size = Vec3(0.6f)}));
  SceneObject& loose = WithBody(Make("loose vehicle", L::Vehicles, {-8.0f, 2.0f, 0.0f}));
  bool characterOnCells = false;
  for (int frame = 0; frame < 120; ++frame) {
    World().RunFrames(1);
    for (const auto& [a, b] : Pairs()) {
      EXPECT_TRUE(a == L::Characters || b == L::Characters) << "layers " << a << " and " << b << " paired";
      characterOnCells |= a == L::Cells && b == L::Characters;
    }
  }
  EXPECT_TRUE(characterOnCells) << "the pairs are seen at all";
  EXPECT_NEAR(character.GetComponent<RigidBody>()->Position().y, 0.8f, 1e-3f) << "the character stands";
  EXPECT_LT(loose.GetComponent<RigidBody>()->Position().y, -1.0f) << "a vehicle never meets the cells";
}

}  // namespace
