// Swap: two players trade places in the frame of the pickup. Teleport: one
// fast hop forward with a trail of pose snapshots. And the trail on its own.
#include <gmock/gmock.h>

#include "game/powerups/ShurikenBakedMeshEmitter.h"
#include "game/powerups/SwapPositionsBehavior.h"
#include "game/powerups/TeleportBehavior.h"
#include "tests/content/powerups/PowerUpScene.h"

using namespace engine;
using Velloran::SwapPositionsBehavior;
using Velloran::TeleportBehavior;

namespace {

constexpr float kRest = testing_support::kRestHeight;

class SwapTest : public testing_support::PowerUpTest {
 protected:
  SwapTest() {
    BuildFloor(-11, 11, -3, 12);
    p1 = MakePlayer(1, {-2.0f, kRest, 0.0f}, 0.5f);
    p2 = MakePlayer(2, {3.0f, kRest, 4.0f}, 0.5f);
    Settle();
  }
  static SwapPositionsBehavior Swap() {
    SwapPositionsBehavior s("Swap");
    s.effectPref = &content::SwapPuffTemplate();
    s.effectSfx = content::Sounds().swap;
    return s;
  }
  static TeleportBehavior Teleport(float min = 4.0f, float max = 10.0f) {
    TeleportBehavior t("Teleport");
    t.minDistance = min;
    t.maxDistance = max;
    t.effectPref = &content::TrailTemplate();
    t.effectSfx = content::Sounds().teleport;
    return t;
  }
  static Vec3 At(SceneObject& o) { return o.GetComponent<RigidBody>()->Position(); }
  std::vector<Vec3> Puffs() {
    std::vector<Vec3> at;
    for (Transform* root : World().Roots()) {
      if (root->Object().name == "SwapPuff(Clone)") at.push_back(root->Position());
    }
    return at;
  }
  Ref<SceneObject> p1, p2;
};

TEST_F(SwapTest, ThePlayersTradePlacesAndPuffsStandWhereTheyWere) {
  const Vec3 a = At(*p1), b = At(*p2);
  auto& holder = Give(*p1, Swap());
  EXPECT_EQ(Posts("Play_Swap"), 1);
  EXPECT_TRUE(holder.IsDestroyed());  // goes at the end of this frame; until then it still counts as held
  EXPECT_EQ(p1->transform.Position(), b);
  EXPECT_EQ(p2->transform.Position(), a);
  EXPECT_THAT(Puffs(), testing::UnorderedElementsAre(a, b));
  World().RunFrames(3);
  EXPECT_EQ(Holders(*p1), 0);
  EXPECT_NEAR(glm::distance(At(*p1), b), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::distance(At(*p2), a), 0.0f, 1e-3f);
  World().RunSeconds(1.5);
  EXPECT_TRUE(Puffs().empty());
}

TEST_F(SwapTest, TheRandomNumbersAfterwardsDependOnlyOnTheRoundedGameTime) {
  World().RunSeconds(2.6 - Time::Now());  // game time near 2.5: 2 once rounded, halves to even
  const int seed = RoundToEven(Time::Now());
  Give(*p1, Swap());
  RandomGenerator expected(static_cast<std::uint32_t>(seed));
  expected.Range(0, 1);  // the draw of the one candidate
  EXPECT_EQ(World().random.NextUInt(), expected.NextUInt());
}

TEST_F(SwapTest, WithMoreCandidatesTheDrawAfterTheReseedChooses) {
  SceneObject& p3 = MakePlayer(3, {6.0f, kRest, 8.0f}, 0.5f);
  Settle();
  int chosen[2] = {0, 0};
  for (int i = 0; i < 16; ++i) {
    World().RunSeconds(1.0);                       // a new rounded game time each time
    const Vec3 candidates[2] = {At(*p2), At(p3)};  // in creation order
    const int expected = RandomGenerator(static_cast<std::uint32_t>(RoundToEven(Time::Now()))).Range(0, 2);
    Give(*p1, Swap());
    World().RunFrames(2);
    EXPECT_NEAR(glm::distance(At(*p1), candidates[expected]), 0.0f, 1e-3f) << i;
    ++chosen[expected];
  }
  EXPECT_GT(chosen[0], 0);
  EXPECT_GT(chosen[1], 0);
}

TEST_F(SwapTest, WithNoOtherPlayerNothingMovesAndTheEffectEnds) {
  World().Destroy(*p2);
  World().RunFrames(1);
  const Vec3 a = At(*p1);
  const std::uint32_t state = World().random.NextUInt();
  World().random.InitState(state);
  Give(*p1, Swap());
  World().RunFrames(2);
  EXPECT_EQ(Holders(*p1), 0);
  EXPECT_NEAR(glm::distance(At(*p1), a), 0.0f, 1e-4f);
  EXPECT_TRUE(Puffs().empty());
  EXPECT_EQ(World().random.NextUInt(), RandomGenerator(state).NextUInt());  // not reseeded
}

TEST_F(SwapTest, AHopInProgressStopsWhereItIsAndIsMovedFromThere) {
  Press(2);  // player 2 sets off forward on a hop of half a second
  World().RunSeconds(0.2);
  const Vec3 midHop = At(*p2);
  ASSERT_GT(midHop.y, kRest + 0.05f);  // up in the air
  Give(*p1, Swap());
  World().RunSeconds(1.0);
  // Player 1 stands (after falling) where player 2 was mid-hop, not where that hop was going.
  EXPECT_NEAR(At(*p1).z, midHop.z, 1e-3f);
  EXPECT_NEAR(At(*p1).x, midHop.x, 1e-3f);
  EXPECT_NEAR(At(*p2).z, 0.0f, 1e-3f);
}

TEST_F(SwapTest, ATeleportLandsStraightAheadAtItsStartingHeight) {
  for (int i = 0; i < 6; ++i) {
    const Vec3 start = At(*p1);
    Give(*p1, Teleport());
    EXPECT_EQ(Posts("Play_Teleport"), i + 1);
    World().RunSeconds(0.7);
    const Vec3 end = At(*p1);
    EXPECT_GE(end.z - start.z, 4.0f - 1e-3f);
    EXPECT_LE(end.z - start.z, 10.0f + 1e-3f);
    EXPECT_NEAR(end.x, start.x, 1e-3f);
    EXPECT_EQ(Holders(*p1), 0);
    p1->transform.SetPosition({-2.0f, kRest, 0.0f});
    World().RunFrames(2);
  }
}

TEST_F(SwapTest, AFixedDistanceLandsThereExactlyAndTheTrailGoesAtTheEnd) {
  auto& holder = Give(*p1, Teleport(3.0f, 3.0f));
  const auto& teleport = static_cast<TeleportBehavior&>(*holder.Behavior());
  EXPECT_NEAR(glm::distance(teleport.Destination(), Vec3(-2.0f, kRest, 3.0f)), 0.0f, 1e-4f);
  auto* trail = p1->GetComponentInChildren<Velloran::ShurikenBakedMeshEmitter>();
  ASSERT_NE(trail, nullptr);
  EXPECT_TRUE(trail->Emit());
  auto* skin = p1->GetComponentInChildren<SkinnedMeshRenderer>();
  EXPECT_EQ(trail->skin.Get(), skin);
  EXPECT_EQ(trail->GetTransform().Position(), skin->GetTransform().Position());  // the copies line up with the skin
  World().RunFrames(1);
  EXPECT_NE(trail->Baked(), nullptr);  // the first snapshot in its first emitting frame
  World().RunSeconds(0.3);
  EXPECT_GT(p1->transform.Position().y, kRest + 0.1f);  // one hop, high in the middle
  World().RunSeconds(0.4);
  EXPECT_EQ(p1->GetComponentInChildren<Velloran::ShurikenBakedMeshEmitter>(), nullptr);
  EXPECT_EQ(Holders(*p1), 0);
  EXPECT_NEAR(glm::distance(At(*p1), Vec3(-2.0f, kRest, 3.0f)), 0.0f, 1e-3f);
}

TEST_F(SwapTest, ATeleportStoppedByASwapNeverRunsItsEnd) {
  Give(*p1, Teleport(6.0f, 6.0f));
  World().RunSeconds(0.2);
  Give(*p2, Swap());
  World().RunSeconds(1.0);
  EXPECT_EQ(Holders(*p1), 1);  // the teleport's holder and trail stay: the hop that would end them was stopped
  auto* trail = p1->GetComponentInChildren<Velloran::ShurikenBakedMeshEmitter>();
  ASSERT_NE(trail, nullptr);
  EXPECT_TRUE(trail->Emit());
}

TEST_F(SwapTest, ATeleportWithoutAMovementWarnsAndEnds) {
  SceneObject& crate = World().CreateObject("Crate");
  crate.transform.SetPosition({5.0f, 3.0f, 5.0f});
  Give(crate, Teleport());
  EXPECT_TRUE(Logged("No tiene el componente!!!"));
  World().RunFrames(1);
  EXPECT_EQ(Holders(crate), 0);
  EXPECT_EQ(crate.transform.Position(), Vec3(5.0f, 3.0f, 5.0f));
  EXPECT_EQ(crate.transform.ChildCount(), 0);
}

TEST_F(SwapTest, ADeathDuringTheTeleportTakesHopTrailAndHolderWithIt) {
  auto& holder = Give(*p1, Teleport());
  const Ref<Velloran::EffectBehaviorComponent> held = holder;
  const Ref<SceneObject> trail = p1->GetComponentInChildren<Velloran::ShurikenBakedMeshEmitter>()->Object();
  World().RunSeconds(0.2);
  World().Destroy(*p1);
  World().RunSeconds(1.0);
  EXPECT_FALSE(p1);
  EXPECT_FALSE(trail);
  EXPECT_FALSE(held);
}

// ---- the trail on its own

class TrailTest : public testing_support::WorldTest {
 protected:
  TrailTest() {
    World().Build([&] {
      SceneObject& body = World().CreateObject("Body");
      skin = body.AddComponent<SkinnedMeshRenderer>();
      skin->sharedMesh = MeshBuilder().Box(Vec3(0.0f), Vec3(1.0f), Color::White()).Build("B");
    });
    emitter = World().Instantiate(content::TrailTemplate()).GetComponent<Velloran::ShurikenBakedMeshEmitter>();
    emitter->SetSkin(skin.Get());
  }
  std::uint32_t Version() { return emitter->Baked() ? emitter->Baked()->Version() : 0; }
  Ref<SkinnedMeshRenderer> skin;
  Ref<Velloran::ShurikenBakedMeshEmitter> emitter;
};

TEST_F(TrailTest, ASnapshotAtOnceThenOneEachCoolDownWhileEmitting) {
  EXPECT_FALSE(emitter->Emit());  // authored off: the teleport switches it on before its first frame
  emitter->SetEmit(true);
  World().RunFrames(1);
  ASSERT_NE(emitter->Baked(), nullptr);
  const Mesh* mesh = emitter->Baked().get();
  const auto* renderer = emitter->Object().GetComponent<ParticleSystemRenderer>();
  EXPECT_EQ(renderer->mesh.get(), mesh);
  EXPECT_EQ(mesh->VertexCount(), skin->sharedMesh->VertexCount());
  std::uint32_t v = Version();
  World().RunFrames(29);  // not yet past the cool-down of 0.5 s
  EXPECT_EQ(Version(), v);
  World().RunFrames(2);
  EXPECT_GT(Version(), v);
  EXPECT_EQ(emitter->Baked().get(), mesh);  // baked over in place
  // Off and on again: a full cool-down before the next.
  v = Version();
  emitter->SetEmit(false);
  World().RunFrames(1);
  emitter->SetEmit(true);
  World().RunFrames(29);
  EXPECT_EQ(Version(), v);
  World().RunFrames(2);
  EXPECT_GT(Version(), v);
}

TEST_F(TrailTest, OneThatRanSwitchedOffWaitsAFullCoolDownForItsFirst) {
  World().RunFrames(3);
  emitter->SetEmit(true);
  World().RunFrames(29);
  EXPECT_EQ(emitter->Baked(), nullptr);
  World().RunFrames(2);
  EXPECT_NE(emitter->Baked(), nullptr);
}

TEST_F(TrailTest, SnapshotsFollowGameTime) {
  emitter->SetEmit(true);
  World().RunFrames(1);
  const std::uint32_t v = Version();
  Time::SetScale(0.0f);
  World().RunFrames(120);
  EXPECT_EQ(Version(), v);
}

}  // namespace
