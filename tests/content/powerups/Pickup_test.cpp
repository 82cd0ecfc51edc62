// Pickups: the catalogue of the scene, a random effect on every activation,
// taking one by hopping onto it, the duplicate rule, the fallback to the
// one-player catalogue after a death, and a pickup with nothing to give.
#include <gmock/gmock.h>

#include "game/powerups/FreezingBehavior.h"
#include "game/powerups/InkBehavior.h"
#include "tests/content/powerups/PowerUpScene.h"

using namespace engine;
using Velloran::BuffPickup;
using Velloran::EffectBehaviorComponent;

namespace {

// Puts a character onto a pickup and checks what comes of it: holders, toasts, the explosion, the
// onPickup event and whether the pickup stays active. A scene has to be open before a pickup is
// made, since the scene's name decides the catalogue at creation. Setup then builds the floor,
// player 1 and a pickup with a fixed effect, and HopOnto sends that player one cell ahead. Tests
// that need other characters or several pickups build their own and leave the shared player unset.
class PickupTest : public testing_support::PowerUpTest {
 protected:
  void OpenScene(const char* name) {
    // The scene is registered empty, so its name is the only thing that can influence the pickups
    // made in it.
    World().RegisterScene(name, [](engine::World&) {});
    World().OpenScene(name);
  }
  // Player 1 on the floor at z 0 and a pickup one hop ahead.
  BuffPickup& Setup(int index) {
    BuildFloor();
    player = MakePlayer(1, {0.0f, testing_support::kRestHeight, 0.0f});
    Settle();
    BuffPickup& pickup = MakePickup({0.0f, 1.0f, 1.0f});
    // Activation draws an effect at random, so the wanted index is set afterwards to make the test
    // repeatable.
    ShowEffect(pickup, index);
    return pickup;
  }
  void HopOnto() {
    Press(1);
    World().RunFrames(10);
  }
  Ref<SceneObject> player;
};

TEST_F(PickupTest, TheSceneChoosesTheCatalogueOnCreation) {
  // "Playground" is neither gameplay scene and still expects the multiplayer list, which makes
  // that list the default and the single-player one the special case.
  const std::pair<const char*, const Velloran::EffectBehaviorList*> cases[] = {
      {"Gameplay-Single", &content::SinglePlayerEffects()},
      {"Gameplay-Multi", &content::MultiPlayerEffects()},
      {"Playground", &content::MultiPlayerEffects()},
  };
  for (const auto& [scene, list] : cases) {
    OpenScene(scene);
    BuffPickup& pickup = MakePickup({0, 1, 5});
    EXPECT_EQ(pickup.GetEffectBehaviorList(), list) << scene;
    EXPECT_TRUE(pickup.Object().GetComponent<SphereCollider>()->IsTrigger());
    EXPECT_EQ(pickup.Object().layer, Playfield::Layer::Pickups);
  }
}

TEST_F(PickupTest, EveryActivationShowsARandomEffectOfTheCatalogueWithItsIcon) {
  OpenScene("Gameplay-Multi");
  BuffPickup& pickup = MakePickup({0, 1, 5});
  auto* icon = pickup.Object().GetComponentInChildren<SpriteRenderer>();
  ASSERT_NE(icon, nullptr);
  const auto& list = content::MultiPlayerEffects();
  std::vector<int> seen(static_cast<std::size_t>(list.Count()), 0);
  for (int i = 0; i < 200; ++i) {
    // Switching off and on again counts as a new activation, so each pass draws once more.
    pickup.Object().SetActive(false);
    pickup.Object().SetActive(true);
    // These two bounds are hard assertions because the index is used on the seen vector just
    // below.
    ASSERT_GE(pickup.Index(), 0);
    ASSERT_LT(pickup.Index(), list.Count());
    ++seen[static_cast<std::size_t>(pickup.Index())];
    EXPECT_EQ(pickup.Name(), list.GetNameByIndex(pickup.Index()));
    EXPECT_EQ(icon->sprite, list.GetEffectSprite(pickup.Index()));
  }
  // With five entries, 200 draws average 40 each with a deviation of about 5.7, so a limit of 20
  // leaves more than three deviations of room while still catching an entry that is hardly ever
  // drawn.
  for (int n : seen) EXPECT_GT(n, 20);  // about 40 each
}

TEST_F(PickupTest, TakingOneStartsTheEffectInANewHolderWithAToastAndAnExplosion) {
  OpenScene("Gameplay-Multi");
  BuffPickup& pickup = Setup(0);  // freezing
  int raised = 0;
  SceneObject* raisedWith = nullptr;
  // The listener has to join before the hop, as the event is raised while the frames of HopOnto
  // run.
  pickup.onPickup.Join([&](SceneObject& o) {
    ++raised;
    raisedWith = &o;
  });
  HopOnto();
  auto* holder = player->GetComponent<EffectBehaviorComponent>();
  ASSERT_NE(holder, nullptr);
  ASSERT_NE(dynamic_cast<Velloran::FreezingBehavior*>(holder->Behavior()), nullptr);
  EXPECT_EQ(holder->Behavior()->name, "Freezing");
  EXPECT_EQ(Posts("Play_Freeze"), 1);
  EXPECT_THAT(Toasts(), testing::ElementsAre(
                            "<b><color=#0000FF>Player1</color></b> activate <b><color=green>Freezing</color></b>"));
  EXPECT_EQ(CountNamed("PickupExplosion(Clone)"), 1);
  // The character stays on the pickup's cell for the rest of the ten frames, yet the event comes
  // once.
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(raisedWith, &pickup.Object());
  // The explosion clears itself away once its particles have died.
  World().RunSeconds(1.5);
  EXPECT_EQ(CountNamed("PickupExplosion(Clone)"), 0);
}

TEST_F(PickupTest, ASlowMotionTakenInAPhysicsStepSlowsTheGame) {
  OpenScene("Gameplay-Single");
  BuffPickup& pickup = Setup(1);  // slow motion, in the one-player list
  // Index 1 is slow motion here but ink in the multiplayer list, so the name confirms the right
  // catalogue before the hop.
  ASSERT_EQ(pickup.Name(), "Slow Motion");
  HopOnto();
  EXPECT_FLOAT_EQ(Time::Scale(), 0.1f);
  EXPECT_TRUE(player->GetComponent<Velloran::PlayerMovement>()->SlowMotion());
  EXPECT_THAT(Toasts(), testing::ElementsAre(
                            "<b><color=#0000FF>Player1</color></b> activate <b><color=green>Slow Motion</color></b>"));
}

TEST_F(PickupTest, AHeldEffectOfTheSameKindMakesThePickupVanishWithADuplicateToast) {
  OpenScene("Gameplay-Multi");
  BuffPickup& pickup = Setup(0);
  // Held from another asset of the same kind: the kind counts, not the asset.
  Velloran::FreezingBehavior other("Chill");
  // Three inputs leave room for the one pressed below: the counter goes from 3 to 2 and the freeze
  // still holds.
  other.interactionAmount = 3;
  auto& held = Give(*player, other);
  Press(1);  // counts one of the three inputs; the freeze keeps the character where it is
  ASSERT_EQ(static_cast<Velloran::FreezingBehavior*>(held.Behavior())->Counter(), 2);
  int raised = 0;
  pickup.onPickup.Join([&](SceneObject&) { ++raised; });
  // Carried onto the pickup by something other than its own hop.
  player->transform.SetPosition({0.0f, testing_support::kRestHeight, 1.0f});
  World().RunFrames(4);
  // The toast names the pickup's effect, "Freezing", and not the held one, "Chill".
  EXPECT_THAT(Toasts(), testing::ElementsAre(
                            "<b><color=#0000FF>Player1</color></b> destroy <b><color=green>Freezing</color></b>"));
  EXPECT_FALSE(pickup.Object().ActiveSelf());
  // A duplicate switches the pickup off without raising onPickup, so listeners cannot count on the
  // event to learn of every pickup that disappears.
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(CountNamed("PickupExplosion(Clone)"), 0);
  EXPECT_EQ(Holders(*player), 1);
  // Still 2: the held freeze was neither restarted nor counted down by the pickup.
  EXPECT_EQ(static_cast<Velloran::FreezingBehavior*>(held.Behavior())->Counter(), 2);
}

TEST_F(PickupTest, OnlyTheFirstHolderIsComparedWithThePickup) {
  OpenScene("Gameplay-Multi");
  Setup(0);
  // The order matters: ink is added first and is the one compared. With freezing first, the pickup
  // would be a duplicate and no third holder would appear.
  Give(*player, Velloran::InkBehavior("Ink"));
  Give(*player, static_cast<const Velloran::FreezingBehavior&>(*content::MultiPlayerEffects().GetEffectList()[0]));
  // The character is frozen, so a press would only be counted; it is moved onto the pickup
  // directly instead.
  player->transform.SetPosition({0.0f, testing_support::kRestHeight, 1.0f});
  World().RunFrames(4);
  EXPECT_EQ(Holders(*player), 3);  // ink, freezing and a second freezing
  EXPECT_THAT(Toasts(), testing::Contains(testing::HasSubstr("activate <b><color=green>Freezing")));
}

TEST_F(PickupTest, ASwapsHolderCountsAsHeldUntilTheEndOfItsFrame) {
  OpenScene("Gameplay-Multi");
  BuffPickup& first = Setup(3);  // swap
  // The second character gives the swap someone to trade places with.
  MakePlayer(2, {4.0f, testing_support::kRestHeight, 3.0f});
  BuffPickup& second = MakePickup({0.0f, 1.0f, 1.0f});  // on the same cell: entered in the same step
  ShowEffect(second, 3);
  for (BuffPickup* p : {&first, &second})
    p->onPickup.Join([](SceneObject& o) { o.SetActive(false); });  // as the spawner does
  // Whichever pickup is entered first starts the swap. Its holder is still attached when the other
  // is entered in the same step, so that one is a duplicate. The order of the two is not fixed,
  // hence the unordered match.
  HopOnto();
  EXPECT_THAT(Toasts(), testing::UnorderedElementsAre(
                            "<b><color=#0000FF>Player1</color></b> activate <b><color=green>Swap</color></b>",
                            "<b><color=#0000FF>Player1</color></b> destroy <b><color=green>Swap</color></b>"));
  EXPECT_FALSE(first.Object().ActiveSelf());
  EXPECT_FALSE(second.Object().ActiveSelf());
  EXPECT_EQ(Holders(*player), 0);
}

TEST_F(PickupTest, PlayerTwoIsNamedInRed) {
  OpenScene("Gameplay-Multi");
  BuildFloor();
  SceneObject& p2 = MakePlayer(2, {0.0f, testing_support::kRestHeight, 0.0f});
  Settle();
  BuffPickup& pickup = MakePickup({0.0f, 1.0f, 1.0f});
  ShowEffect(pickup, 4);  // teleport
  Press(2);
  // Only three frames, so that the teleport is still under way and its holder can be counted.
  World().RunFrames(3);
  EXPECT_EQ(Holders(p2), 1);
  EXPECT_THAT(Toasts(), testing::ElementsAre(
                            "<b><color=#FF0000>Player2</color></b> activate <b><color=green>Teleport</color></b>"));
}

TEST_F(PickupTest, ADeathTurnsEveryPickupToTheOnePlayerCatalogue) {
  OpenScene("Gameplay-Multi");
  BuildFloor();
  SceneObject& p1 = MakePlayer(1, {-3.0f, testing_support::kRestHeight, 0.0f});
  Settle();
  const auto& single = content::SinglePlayerEffects();
  BuffPickup& keeps = MakePickup({0, 1, 3});  // freezing: index 0 in both catalogues
  ShowEffect(keeps, 0);
  BuffPickup& pooled = MakePickup({2, 1, 3});  // ink: index 1 names slow motion in the one-player list
  ShowEffect(pooled, 1);
  pooled.Object().SetActive(false);
  BuffPickup& beyond = MakePickup({4, 1, 3});  // swap: index 3 is past the one-player list
  ShowEffect(beyond, 3);
  // The icon is kept from before the death, to show that an index meaning the same effect in both
  // lists leaves the picture as it was.
  const auto keptIcon = keeps.Object().GetComponentInChildren<SpriteRenderer>()->sprite;

  World().Destroy(p1);
  World().RunFrames(1);

  // The three cover an index that fits both lists, one that fits but names another effect on an
  // inactive pickup, and one beyond the shorter list's end.
  for (BuffPickup* p : {&keeps, &pooled, &beyond}) {
    EXPECT_EQ(p->GetEffectBehaviorList(), &single);
    // This has to hold before the lookups below, which use the index on the single-player list.
    // For the swap pickup it means that index 3 was replaced.
    ASSERT_LT(p->Index(), single.Count());
    EXPECT_EQ(p->Name(), single.GetNameByIndex(p->Index()));
    // The search includes inactive objects because the pooled pickup is switched off, and its icon
    // must be right before it is shown again.
    EXPECT_EQ(p->Object().GetComponentInChildren<SpriteRenderer>(true)->sprite, single.GetEffectSprite(p->Index()));
  }
  EXPECT_EQ(keeps.Index(), 0);
  EXPECT_EQ(keeps.Object().GetComponentInChildren<SpriteRenderer>()->sprite, keptIcon);
  // One made later (a pool that grows) starts with its scene's catalogue again.
  EXPECT_EQ(MakePickup({6, 1, 3}).GetEffectBehaviorList(), &content::MultiPlayerEffects());
}

TEST_F(PickupTest, InTheOnePlayerSceneADeathChangesNothing) {
  OpenScene("Gameplay-Single");
  BuildFloor();
  SceneObject& p1 = MakePlayer(1, {-3.0f, testing_support::kRestHeight, 0.0f});
  std::vector<BuffPickup*> pickups;
  for (int i = 0; i < 3; ++i) {
    pickups.push_back(&MakePickup({static_cast<float>(i), 1, 3}));
    ShowEffect(*pickups.back(), i);
  }
  const std::uint32_t before = World().random.NextUInt();
  // Seeding the generator with a known value gives it a state that can be compared later. It comes
  // after the pickups are made, since their activation draws numbers too.
  World().random.InitState(before);
  World().Destroy(p1);
  World().RunFrames(1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(pickups[static_cast<std::size_t>(i)]->Index(), i);
  // Unchanged indices alone could be luck, as a redraw may land on the same entry. A fresh
  // generator with the same seed gives the same next number only if the death used none.
  EXPECT_EQ(World().random.NextUInt(), RandomGenerator(before).NextUInt());  // nothing drawn
}

TEST_F(PickupTest, APickupWithAnEmptyCatalogueShowsNothingAndDoesNothing) {
  // The list and the template are static, so the build function can use the list without capturing
  // it and the pickup's pointers to it stay valid.
  static const Velloran::EffectBehaviorList empty("Empty");
  static const engine::Template hollow{
      .name = "Hollow", .layer = Playfield::Layer::Pickups, .build = [](SceneObject& r) {
        // There is no sprite below this root, so the pickup also has to manage without an icon.
        r.AddComponent<SphereCollider>(SphereColliderDef{.radius = 0.4f});
        auto& p = r.AddComponent<BuffPickup>();
        p.singleplayerEffectBehaviorList = &empty;
        p.multiplayerEffectBehaviorList = &empty;
        p.explodeFvx = &content::ExplosionTemplate();
      }};
  BuildFloor();
  player = MakePlayer(1, {0.0f, testing_support::kRestHeight, 0.0f});
  Settle();
  BuffPickup& pickup = MakePickup({0.0f, 1.0f, 1.0f}, hollow);
  EXPECT_TRUE(Logged("has no effect to give"));
  int raised = 0;
  pickup.onPickup.Join([&](SceneObject&) { ++raised; });
  // The event is raised by hand so that the catalogue change runs while the player stays alive to
  // hop afterwards. The single-player list is empty as well, so the name stays empty.
  Velloran::PlayerMovement::OnDeath.Raise();
  EXPECT_EQ(pickup.Name(), "");
  HopOnto();
  EXPECT_EQ(Holders(*player), 0);
  EXPECT_TRUE(Toasts().empty());
  EXPECT_EQ(raised, 0);
  // Unlike a duplicate, a pickup with nothing to give stays active after being entered.
  EXPECT_TRUE(pickup.Object().ActiveSelf());
  EXPECT_EQ(CountNamed("PickupExplosion(Clone)"), 0);
}

}  // namespace
