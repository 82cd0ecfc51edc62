// Pickups in the authored world: the lanes lay them through the pickup
// spawner, a character that reaches one takes its effect, and the pickup goes
// back to the spawner's pool at once.
#include <gmock/gmock.h>

#include "content/world/LayerMatrix.h"
#include "content/world/WorldContent.h"
#include "game/world/PowerUpSpawner.h"
#include "tests/content/powerups/PowerUpScene.h"

using namespace engine;
using Velloran::BuffPickup;

namespace {

class WorldPickupsTest : public testing_support::PowerUpTest {
 protected:
  WorldPickupsTest() {
    content::ApplyLayerMatrix();
    content::BuildWorld(World(), {.pickupTemplate = &content::PickupTemplate()});
    World().RunFrames(1);
  }
  // Lays lanes ahead until one holds a pickup.
  BuffPickup* LayUntilAPickup() {
    for (int hop = 16; hop < 400; ++hop) {
      Velloran::PlayerMovement::OnJump.Raise(hop);
      World().RunFrames(1);
      std::vector<BuffPickup*> out;
      World().FindObjectsOfType(out);
      if (!out.empty()) return out.front();
    }
    return nullptr;
  }
};

TEST_F(WorldPickupsTest, ACharacterThatReachesALaidPickupTakesItsEffectAndThePickupGoesBack) {
  BuffPickup* pickup = LayUntilAPickup();
  ASSERT_NE(pickup, nullptr);
  EXPECT_EQ(pickup->GetEffectBehaviorList(), &content::MultiPlayerEffects());  // not the one-player scene
  EXPECT_EQ(pickup->Object().GetComponentInChildren<SpriteRenderer>()->sprite,
            pickup->GetEffectBehaviorList()->GetEffectSprite(pickup->Index()));
  const Vec3 at = pickup->GetTransform().Position();
  EXPECT_FLOAT_EQ(at.y, 1.0f);
  const std::string effect = pickup->Name();
  const std::string sound = pickup->GetEffectBehaviorList()->GetEffectList()[pickup->Index()]->effectSfx.name;

  MakePlayer(1, {at.x, testing_support::kRestHeight, at.z});
  World().RunFrames(3);
  EXPECT_FALSE(pickup->Object().ActiveSelf());
  EXPECT_FALSE(Velloran::PowerUpSpawner::IsOut(pickup->Object()));
  EXPECT_THAT(Toasts(), testing::ElementsAre("<b><color=#0000FF>Player1</color></b> activate <b><color=green>" +
                                             effect + "</color></b>"));
  EXPECT_EQ(CountNamed("PickupExplosion(Clone)"), 1);
  EXPECT_EQ(Posts(sound.c_str()), 1);  // the effect started
}

}  // namespace
