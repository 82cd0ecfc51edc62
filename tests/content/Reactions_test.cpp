// The game answering a player's acts, for the eyes and ears alone: each death
// shown by its cause before the game-over screen comes in (what is left, a
// burst, a sound, a shake of the view, all on real time while the game stands
// still), a refused hop's bump, the dust of a landing.
#include <gmock/gmock.h>

#include "content/Content.h"
#include "content/characters/CameraShake.h"
#include "content/characters/CharacterLooks.h"
#include "content/characters/CharacterReactions.h"
#include "content/match/DeathShow.h"
#include "content/match/MatchTuning.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Physics.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Ui.h"
#include "game/match/PlayerMovement.h"
#include "game/results/UIGameOver.h"
#include "game/world/Playfield.h"
#include "tests/content/MenuDriver.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using content::DeathCause;

namespace {

// ---- the cause, from where the character was --------------------------------------

struct CauseCase {
  Vec3 at;
  DeathCause cause;
};

class DeathCauseTest : public testing_support::WorldTest, public testing::WithParamInterface<CauseCase> {
 protected:
  DeathCauseTest() {
    Cell(5.0f, true);   // deep water
    Cell(7.0f, false);  // a solid cell
    World().RunFrames(1);
  }
  void Cell(float z, bool deep) {
    SceneObject& cell = World().CreateObject("Cell");
    cell.layer = Playfield::Layer::Cells;
    cell.transform.SetPosition({0.0f, 0.0f, z});
    cell.AddComponent<BoxCollider>(BoxColliderDef{.size = Vec3(1.0f), .isTrigger = deep});
  }
};

TEST_P(DeathCauseTest, TheCauseIsReadFromWhereTheCharacterWent) {
  EXPECT_EQ(content::ClassifyDeath(GetParam().at, -0.2f, -0.5f), GetParam().cause);
}

INSTANTIATE_TEST_SUITE_P(Places, DeathCauseTest,
                         testing::Values(CauseCase{{0.0f, 0.8f, 5.0f}, DeathCause::Vehicle},  // taken on the ground
                                         CauseCase{{0.0f, -0.5f, -2.0f}, DeathCause::Lava},
                                         CauseCase{{0.0f, -0.5f, -0.2f}, DeathCause::Lava},  // at its edge
                                         CauseCase{{0.0f, -0.5f, 5.0f}, DeathCause::DeepWater},
                                         CauseCase{{0.0f, -0.5f, 7.0f}, DeathCause::Fall},
                                         CauseCase{{0.0f, -0.5f, 12.0f}, DeathCause::Fall}));

// ---- in a match --------------------------------------------------------------------

class ReactionsTest : public testing_support::WorldTest {
 protected:
  void Open(const char* scene) {
    content::RegisterAll(World());
    World().OpenScene(scene);
    World().RunFrames(2);
    World().FindAllWithTag("Player", players);
  }
  int Posts(const char* event) { return World().GetSubsystem<AudioEngine>().recorder.Count(AudioCall::Post, event); }
  content::DeathShow& Show(std::size_t player) {
    std::vector<content::DeathShow*> shows;
    World().FindObjectsOfType(shows);
    return *shows.at(player);
  }
  float GameOverAlpha() {
    return World().FindObjectOfType<UIGameOver>()->Object().GetComponent<CanvasGroup>()->alpha;
  }
  std::vector<SceneObject*> players;
};

TEST_F(ReactionsTest, TheLastDeathIsShownOnRealTimeBeforeTheGameOverScreenComesIn) {
  Open("Gameplay-Single");
  content::DeathShow& show = Show(0);
  content::CameraShake* shake = show.shake.Get();
  ASSERT_NE(shake, nullptr);
  const Vec3 viewBefore = shake->GetTransform().Position();
  World().Destroy(*players[0]);  // taken where it stands: a vehicle's doing
  World().RunFrames(2);
  EXPECT_EQ(Time::Scale(), 0.0f);
  EXPECT_TRUE(show.Played());
  EXPECT_EQ(show.Cause(), DeathCause::Vehicle);
  EXPECT_EQ(Posts("Play_Flattened"), 1);
  SceneObject* remains = show.remains.Get();
  ASSERT_NE(remains, nullptr);
  EXPECT_TRUE(remains->ActiveSelf());
  EXPECT_LT(remains->transform.LocalScale().y, 0.5f);  // flattened
  EXPECT_GT(show.burst->ParticleCount(), 0);
  EXPECT_TRUE(shake->Shaking());
  EXPECT_NE(shake->GetTransform().Position(), viewBefore);
  EXPECT_EQ(GameOverAlpha(), 0.0f);  // the death first

  World().RunSeconds(content::match::kDeathRevealSeconds + 0.5);
  EXPECT_EQ(GameOverAlpha(), 1.0f);
  EXPECT_FALSE(shake->Shaking());
  EXPECT_EQ(shake->GetTransform().Position(), viewBefore);  // the view settles where it stood
  EXPECT_EQ(show.burst->ParticleCount(), 0);                // the burst played out, game time stopped or not
  World().RunSeconds(content::match::kRemainsSeconds);
  EXPECT_FALSE(remains->ActiveSelf());
}

TEST_F(ReactionsTest, ClosingTheSceneShowsNoDeath) {
  Open("Gameplay-Multi");
  World().LoadScene("MainMenu");
  World().RunFrames(2);
  for (const char* sound : {"Play_Flattened", "Play_Sunk", "Play_Burnt", "Play_Fell"}) EXPECT_EQ(Posts(sound), 0);
}

TEST_F(ReactionsTest, ARefusedHopBumpsSoftlyAndEachLandingRaisesDust) {
  Open("Gameplay-Single");
  SceneObject& character = *players[0];
  SceneObject* look = content::FindLook(character);
  ASSERT_NE(look, nullptr);
  auto* bump = look->GetComponent<content::HopBump>();
  ParticleSystem* dust = nullptr;
  for (Transform* child : character.transform.Children()) {
    if (child->Object().name == "Dust") dust = child->Object().GetComponent<ParticleSystem>();
  }
  ASSERT_NE(bump, nullptr);
  ASSERT_NE(dust, nullptr);
  const Vec3 rest = look->transform.LocalPosition();
  int landedDust = 0;
  // Left to the playfield's edge, and once more.
  for (int column = 0; column > Playfield::kFirstColumn; --column) {
    testing_support::Tap(World(), Key::A);
    World().RunSeconds(0.2);
    landedDust += dust->ParticleCount() > 0;
    World().RunSeconds(0.4);  // the dust settles
  }
  EXPECT_EQ(landedDust, -Playfield::kFirstColumn);
  EXPECT_EQ(Posts("Play_Bump"), 0);
  EXPECT_FALSE(bump->Bumping());
  const float x = character.transform.Position().x;
  testing_support::Tap(World(), Key::A);
  EXPECT_EQ(character.transform.Position().x, x);  // refused, as before
  EXPECT_EQ(Posts("Play_Bump"), 1);
  EXPECT_TRUE(bump->Bumping());
  EXPECT_GT(look->transform.LocalPosition().z, rest.z);  // leaning into the edge
  World().RunSeconds(content::kBumpSeconds);
  EXPECT_FALSE(bump->Bumping());
  EXPECT_EQ(look->transform.LocalPosition(), rest);
}

}  // namespace
