// The power-ups in the real gameplay scenes: the pickups laid there use the
// scene's catalogue, and the effects act on the scenes' own characters (their
// names, their vignettes, their skins).
#include <gmock/gmock.h>

#include "content/Content.h"
#include "game/powerups/InkBehavior.h"
#include "game/powerups/ShurikenBakedMeshEmitter.h"
#include "game/powerups/SwapPositionsBehavior.h"
#include "game/powerups/TeleportBehavior.h"
#include "tests/content/powerups/PowerUpScene.h"

using namespace engine;
using Velloran::BuffPickup;

namespace {

// Runs the complete content in its real scenes and gives catalogue effects straight to the scene's
// own characters, without a pickup being taken. Open has to come first: it loads the scene and
// fills players, which the tests then index to read positions, vignettes and trails.
class GameplayEffectsTest : public testing_support::WorldTest {
 protected:
  GameplayEffectsTest() { content::RegisterAll(World()); }
  void Open(const char* scene) {
    World().OpenScene(scene);
    World().RunFrames(3);
    World().FindAllWithTag("Player", players);
  }
  // Searches below each root and includes inactive objects, so a pickup that is switched off is
  // checked like a visible one.
  std::vector<BuffPickup*> Pickups() {
    std::vector<BuffPickup*> all;
    for (Transform* root : World().Roots()) {
      std::vector<BuffPickup*> found;
      root->Object().GetComponentsInChildren(found, /*includeInactive=*/true);
      all.insert(all.end(), found.begin(), found.end());
    }
    return all;
  }
  static const Velloran::EffectBehavior& Effect(int index) {
    return *content::MultiPlayerEffects().GetEffectList()[static_cast<std::size_t>(index)];
  }
  static Velloran::EffectBehaviorComponent& Give(SceneObject& player, const Velloran::EffectBehavior& effect) {
    auto& holder = player.AddComponent<Velloran::EffectBehaviorComponent>();
    // The holder runs a clone, so the catalogue's shared entry is not the object the effect works
    // on.
    holder.SetBehavior(effect.Clone());
    return holder;
  }
  static float Vignette(SceneObject& player) {
    return player.GetComponentInChildren<PostProcessVolume>()->Profile()->TryGetVignette()->intensity;
  }
  std::vector<SceneObject*> players;
};

TEST_F(GameplayEffectsTest, EachSceneLaysPickupsWithItsOwnCatalogue) {
  const std::pair<const char*, const Velloran::EffectBehaviorList*> cases[] = {
      {"Gameplay-Single", &content::SinglePlayerEffects()},
      {"Gameplay-Multi", &content::MultiPlayerEffects()},
  };
  for (const auto& [scene, list] : cases) {
    Open(scene);
    const std::vector<BuffPickup*> pickups = Pickups();
    // An empty result would let the loop below pass without comparing anything.
    ASSERT_FALSE(pickups.empty()) << scene;
    for (BuffPickup* p : pickups) EXPECT_EQ(p->GetEffectBehaviorList(), list) << scene;
  }
}

TEST_F(GameplayEffectsTest, PlayerOnesInkDarkensOnlyPlayerTwosView) {
  Open("Gameplay-Multi");
  ASSERT_EQ(players.size(), 2u);
  ASSERT_EQ(players[0]->name, "Player 1");
  Give(*players[0], Effect(1));
  // The fade-in takes about one second, so at 1.2 s the ink is already in its hold and the
  // darkened view is read near its peak.
  World().RunSeconds(1.2);
  EXPECT_FLOAT_EQ(Vignette(*players[0]), 0.0f);
  EXPECT_GT(Vignette(*players[1]), 0.95f);
  // The scene's characters have a space in their names, and "Player 2" must still get the second
  // player's red.
  EXPECT_EQ(BuffPickup::ActivateMessage(players[1]->name, "Ink"),
            "<b><color=#FF0000>Player 2</color></b> activate <b><color=green>Ink</color></b>");
}

TEST_F(GameplayEffectsTest, TheSwapTradesTheTwoCharactersAndTheTeleportTrailsTheSkin) {
  Open("Gameplay-Multi");
  ASSERT_EQ(players.size(), 2u);
  // Both positions are saved before the swap, because each is compared with the other character
  // afterwards.
  const Vec3 a = players[0]->GetComponent<RigidBody>()->Position();
  const Vec3 b = players[1]->GetComponent<RigidBody>()->Position();
  Give(*players[0], Effect(3));
  World().RunFrames(3);
  EXPECT_NEAR(glm::distance(players[0]->GetComponent<RigidBody>()->Position(), b), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::distance(players[1]->GetComponent<RigidBody>()->Position(), a), 0.0f, 1e-3f);

  Give(*players[1], Effect(4));
  auto* trail = players[1]->GetComponentInChildren<Velloran::ShurikenBakedMeshEmitter>();
  ASSERT_NE(trail, nullptr);
  ASSERT_NE(trail->skin.Get(), nullptr);
  World().RunFrames(1);
  ASSERT_NE(trail->Baked(), nullptr);
  // The bake is read only after a frame has run; equal vertex counts tie it to the mesh of the
  // character's own skin.
  EXPECT_EQ(trail->Baked()->VertexCount(), trail->skin->sharedMesh->VertexCount());
}

}  // namespace
