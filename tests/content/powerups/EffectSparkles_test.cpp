// The power-ups' looks that a player must notice: stars where a pickup is
// taken, and a streak of light left along a teleport that outlasts its hop.
// Both are presentation only, out of the game's state.
#include <gtest/gtest.h>

#include "content/powerups/EffectSparkles.h"
#include "game/powerups/ShurikenBakedMeshEmitter.h"
#include "game/powerups/TeleportBehavior.h"
#include "tests/content/powerups/PowerUpScene.h"

using namespace engine;

namespace {

constexpr float kRest = testing_support::kRestHeight;

class EffectSparklesTest : public testing_support::PowerUpTest {
 protected:
  EffectSparklesTest() {
    World().RegisterScene("Gameplay-Multi", [](engine::World&) {});
    World().OpenScene("Gameplay-Multi");
    BuildFloor(-6, 6, -3, 14);
    player = MakePlayer(1, {0.0f, kRest, 0.0f});
    Settle();
  }
  void Teleport() {
    Velloran::TeleportBehavior t("Teleport");
    t.minDistance = t.maxDistance = 4.0f;
    t.effectPref = &content::TrailTemplate();
    Give(*player, t);
  }
  // The character's streaks: there is one at most, made on its first teleport.
  std::vector<SceneObject*> Streaks() {
    std::vector<SceneObject*> found;
    for (Transform* child : player->transform.Children()) {
      if (child->Object().GetComponent<content::TeleportStreakLight>()) found.push_back(&child->Object());
    }
    return found;
  }
  Ref<SceneObject> player;
};

TEST_F(EffectSparklesTest, ATakenPickupLeavesRisingStarsOutOfTheGamesState) {
  Velloran::BuffPickup& pickup = MakePickup({0.0f, 1.0f, 1.0f});
  ShowEffect(pickup, 0);
  Press(1);
  World().RunFrames(10);
  SceneObject* explosion = nullptr;
  for (Transform* root : World().Roots()) {
    if (root->Object().name == "PickupExplosion(Clone)") explosion = &root->Object();
  }
  ASSERT_NE(explosion, nullptr);
  ASSERT_EQ(explosion->transform.ChildCount(), 1);
  SceneObject& stars = explosion->transform.Children().front()->Object();
  EXPECT_TRUE(stars.presentationOnly);
  EXPECT_FALSE(explosion->presentationOnly);  // the game's own explosion stays in its state
  const auto* particles = stars.GetComponent<ParticleSystem>();
  ASSERT_NE(particles, nullptr);
  EXPECT_GT(particles->ParticleCount(), 0);
  for (const Particle& p : particles->Particles()) EXPECT_GT(p.position.y, 1.0f);  // risen from the icon
}

TEST_F(EffectSparklesTest, ATeleportLeavesAStreakAlongItsPathThatOutlastsTheHop) {
  Teleport();
  World().RunSeconds(Velloran::TeleportBehavior::kHopSeconds + 0.1);
  ASSERT_EQ(player->GetComponentInChildren<Velloran::ShurikenBakedMeshEmitter>(), nullptr) << "the trail is gone";
  ASSERT_EQ(Streaks().size(), 1u);
  SceneObject& streak = *Streaks().front();
  EXPECT_TRUE(streak.presentationOnly);
  const auto* particles = streak.GetComponent<ParticleSystem>();
  ASSERT_NE(particles, nullptr);
  EXPECT_GT(particles->ParticleCount(), 8);
  float nearest = 1e9f, farthest = -1e9f;
  for (const Particle& p : particles->Particles()) {
    nearest = std::min(nearest, p.position.z);
    farthest = std::max(farthest, p.position.z);
  }
  EXPECT_GT(farthest - nearest, 2.0f) << "spread along the path, not in one spot";
  // It stops with the hop: no more light while the character hops on, and what it left fades.
  EXPECT_FALSE(particles->IsPlaying());
  World().RunSeconds(content::PowerUpSettings().streakLifetime + 0.1);
  EXPECT_EQ(particles->ParticleCount(), 0);
  // The next teleport lights the same streak again.
  Teleport();
  World().RunSeconds(0.2);
  EXPECT_EQ(Streaks().size(), 1u);
  EXPECT_TRUE(particles->IsPlaying());
  EXPECT_GT(particles->ParticleCount(), 0);
}

}  // namespace
