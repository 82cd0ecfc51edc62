// The gameplay scenes, built headless: their build indices, the characters
// (tag, names, parts), one view per player with its viewport and vignette, and
// the parts that other pieces of the game add to them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Content.h"
#include "content/characters/CharacterLooks.h"
#include "content/characters/PlayerCamera.h"
#include "content/scenes/Gameplay.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/ui/Canvas.h"
#include "game/match/GroundDetector.h"
#include "game/match/HeighChecker.h"
#include "game/match/PlayerMovement.h"
#include "game/world/Playfield.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

struct SceneCase {
  const char* scene;
  int buildIndex;
  std::vector<std::string> names;
};

const SceneCase kScenes[] = {
    {"Gameplay-Single", 1, {"Player 2"}},  // no avatar chosen yet: the second skin, as the skin changer has it
    {"Gameplay-Multi", 2, {"Player 1", "Player 2"}},
};

class GameplaySceneTest : public testing_support::WorldTest, public testing::WithParamInterface<SceneCase> {
 protected:
  GameplaySceneTest() { content::RegisterAll(World()); }

  std::vector<SceneObject*> Players() {
    std::vector<SceneObject*> players;
    World().FindAllWithTag("Player", players);
    return players;
  }
};

TEST_P(GameplaySceneTest, BuildsItsCharactersWithEverythingAHopNeeds) {
  const SceneCase& c = GetParam();
  World().OpenScene(c.scene);
  EXPECT_EQ(World().ActiveSceneIndex(), c.buildIndex);
  World().RunFrames(3);
  const std::vector<SceneObject*> players = Players();
  ASSERT_EQ(players.size(), c.names.size());
  for (std::size_t i = 0; i < players.size(); ++i) {
    SceneObject& p = *players[i];
    EXPECT_EQ(p.name, c.names[i]);
    EXPECT_EQ(p.layer, Playfield::Layer::Characters);
    EXPECT_NE(p.GetComponent<RigidBody>(), nullptr);
    EXPECT_NE(p.GetComponent<BoxCollider>(), nullptr);
    EXPECT_NE(p.GetComponent<Animator>(), nullptr);
    EXPECT_NE(p.GetComponent<Velloran::GroundDetector>(), nullptr);
    EXPECT_NE(p.GetComponent<Velloran::HeighChecker>(), nullptr);
    auto* movement = p.GetComponent<Velloran::PlayerMovement>();
    ASSERT_NE(movement, nullptr);
    ASSERT_NE(movement->MoveAction(), nullptr);
    EXPECT_TRUE(movement->MoveAction()->Enabled());
    EXPECT_EQ(movement->obstacleMask, LayerBit(Playfield::Layer::Obstacles));
    EXPECT_TRUE(p.GetComponent<Velloran::GroundDetector>()->OnGround()) << p.name << " stands on the ground";
  }
}

TEST_P(GameplaySceneTest, EachPlayerHasACameraOfItsOwnAndAVignetteUnderItsCharacter) {
  const SceneCase& c = GetParam();
  World().OpenScene(c.scene);
  World().RunFrames(2);
  const std::vector<SceneObject*> players = Players();
  std::vector<CameraBrain*> brains;
  World().FindObjectsOfType(brains);
  ASSERT_EQ(brains.size(), players.size());
  for (std::size_t i = 0; i < brains.size(); ++i) {
    // Each brain follows its own player's character.
    VirtualCamera* v = brains[i]->ActiveVirtualCamera();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->Follow(), players[i]);
    // Its camera covers the player's part of the (landscape) screen.
    const Camera& camera = *brains[i]->OutputCamera();
    const Rect part = content::PlayerViewport(static_cast<int>(i), static_cast<int>(players.size()), false);
    EXPECT_FLOAT_EQ(camera.rect.x, part.x);
    EXPECT_FLOAT_EQ(camera.rect.y, part.y);
    EXPECT_FLOAT_EQ(camera.rect.width, part.width);
    EXPECT_FLOAT_EQ(camera.rect.height, part.height);
    // The player's volume is a child of its character, seen by its own camera only.
    int seen = 0;
    for (PostProcessVolume* volume : RenderSystem::Of(World()).Volumes()) {
      const bool own = volume->GetTransform().Parent() == &players[i]->transform;
      const bool sees = (camera.volumeMask >> volume->Object().layer) & 1u;
      EXPECT_EQ(own, sees) << "camera " << i << ", volume under " << volume->GetTransform().Parent()->Object().name;
      if (own) {
        ++seen;
        ASSERT_NE(volume->Profile()->TryGetVignette(), nullptr);
        EXPECT_EQ(volume->Profile()->TryGetVignette()->intensity, 0.0f);
      }
    }
    EXPECT_EQ(seen, 1);
  }
  EXPECT_EQ(RenderSystem::Of(World()).Volumes().size(), players.size());
  EXPECT_NE(RenderSystem::Of(World()).Sun(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Scenes, GameplaySceneTest, testing::ValuesIn(kScenes),
                         [](const auto& param) { return std::to_string(param.param.buildIndex); });

// The viewports: the whole screen for one; halves for two, side by side on a
// landscape screen, one above the other on an upright one.
TEST(PlayerViewportTest, SplitsTheScreenByPlayersAndShape) {
  struct Case {
    int player, players;
    bool upright;
    Rect rect;
  };
  constexpr float g = content::kSplitGap;  // a thin line between the halves
  const Case cases[] = {
      {0, 1, false, {0, 0, 1, 1}},
      {0, 1, true, {0, 0, 1, 1}},
      {0, 2, false, {0, 0, 0.5f - g, 1}},
      {1, 2, false, {0.5f + g, 0, 0.5f - g, 1}},
      {0, 2, true, {0, 0.5f + g, 1, 0.5f - g}},
      {1, 2, true, {0, 0, 1, 0.5f - g}},
  };
  for (const Case& c : cases) {
    const Rect r = content::PlayerViewport(c.player, c.players, c.upright);
    EXPECT_FLOAT_EQ(r.x, c.rect.x);
    EXPECT_FLOAT_EQ(r.y, c.rect.y);
    EXPECT_FLOAT_EQ(r.width, c.rect.width);
    EXPECT_FLOAT_EQ(r.height, c.rect.height);
  }
}

// Parts see the scene as built: its characters and cameras by player and its canvas.
struct Seen {
  int calls = 0;
  int players = 0;
  std::vector<std::string> characters, cameras;
  bool canvas = false;
};
Seen seen;
void RecordingPart(content::GameplayScene& scene) {
  ++seen.calls;
  seen.players = scene.players;
  seen.characters.clear();
  seen.cameras.clear();
  for (auto* c : scene.characters) seen.characters.push_back(c->name);
  for (auto* c : scene.cameras) seen.cameras.push_back(c->name);
  seen.canvas = scene.canvas && scene.canvas->GetComponent<Canvas>();
}

class GameplayPartTest : public testing_support::WorldTest {};

TEST_F(GameplayPartTest, RunsOnceForEachSceneBuiltAndSeesItsPlayers) {
  content::AddGameplayPart(RecordingPart);
  content::AddGameplayPart(RecordingPart);  // a second registration adds nothing
  content::RegisterAll(World());
  seen = {};
  World().OpenScene("Gameplay-Multi");
  EXPECT_EQ(seen.calls, 1);
  EXPECT_EQ(seen.players, 2);
  EXPECT_EQ(seen.characters, (std::vector<std::string>{"Player 1", "Player 2"}));
  EXPECT_EQ(seen.cameras, (std::vector<std::string>{"Camera 1", "Camera 2"}));
  EXPECT_TRUE(seen.canvas);
  World().OpenScene("Gameplay-Single");
  EXPECT_EQ(seen.calls, 2);
  EXPECT_EQ(seen.players, 1);
  EXPECT_EQ(seen.cameras, (std::vector<std::string>{"Camera 1"}));
}

}  // namespace

// The one player wears the avatar chosen in the player selection and is named after it,
// so its toasts show its own colour.
TEST(GameplaySkinTest, TheOnePlayerWearsTheChosenAvatar) {
  struct Case {
    int stored;  // -1: never chosen
    const char* name;
    int skin;
  };
  for (const Case& c : {Case{-1, "Player 2", 1}, Case{1, "Player 1", 0}, Case{2, "Player 2", 1}}) {
    SCOPED_TRACE(c.stored);
    testing_support::TempDir dir;
    World world(WorldOptions{.dataDir = dir.Path(), .echoLog = false});
    content::RegisterAll(world);
    if (c.stored >= 0) world.preferences.SetInt("player", c.stored);
    world.OpenScene("Gameplay-Single");
    SceneObject* player = world.FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->name, c.name);
    auto* renderer = content::FindLook(*player)->GetComponent<SkinnedMeshRenderer>();
    EXPECT_EQ(renderer->materials.front(), content::CharacterAssets().skins[c.skin]);
    world.Shutdown();
  }
}
