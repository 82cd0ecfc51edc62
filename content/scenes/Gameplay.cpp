#include "content/scenes/Gameplay.h"

#include <algorithm>

#include "content/audio/GameAudio.h"
#include "content/characters/Character.h"
#include "content/characters/PlayerCamera.h"
#include "content/powerups/PowerUps.h"
#include "content/world/LayerMatrix.h"
#include "content/world/WorldContent.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/ui/Canvas.h"

namespace content {

namespace {

// The sun stands high behind the players and to their left, so trees,
// vehicles and characters throw their shadows forward and to the right, onto
// the lanes the players look at.
const engine::Vec3 kSunDirection{0.45f, -1.0f, 0.5f};

std::vector<GameplayPart>& Parts() {
  static std::vector<GameplayPart> parts;
  return parts;
}

// One player's skin is the avatar chosen in the player selection ("player":
// 1 for the first avatar, anything else the second); with two, each wears its own.
int SkinOf(int player, int players, const engine::World& world) {
  if (players > 1) return player;
  return world.preferences.GetInt("player") == 1 ? 0 : 1;
}

void BuildSun(engine::World& world) {
  auto& sun = world.CreateObject("Sun");
  sun.transform.SetRotation(engine::LookRotation(glm::normalize(kSunDirection)));
  sun.AddComponent<engine::DirectionalLight>();
}

engine::SceneObject& BuildCanvas(engine::World& world) {
  auto& canvasObject = world.CreateObject("Canvas");
  auto& canvas = canvasObject.AddComponent<engine::Canvas>();
  canvas.referenceResolution = {1280, 720};
  return canvasObject;
}

void BuildGameplay(engine::World& world, int players) {
  ApplyLayerMatrix();  // before any collider is made
  engine::AudioEngine::Current().LoadBank(Sounds().bank);
  BuildWorld(world, {.pickupTemplate = &PickupTemplate()});
  BuildSun(world);
  GameplayScene scene{world, players, {}, {}, nullptr};
  for (int p = 0; p < players; ++p) {
    auto& character = BuildCharacter(world, {.player = p, .players = players, .skin = SkinOf(p, players, world)});
    scene.characters.push_back(&character);
    scene.cameras.push_back(&BuildPlayerView(world, character, p, players));
  }
  scene.canvas = &BuildCanvas(world);
  for (GameplayPart part : Parts()) part(scene);
}

}  // namespace

void AddGameplayPart(GameplayPart part) {
  auto& parts = Parts();
  if (part && std::find(parts.begin(), parts.end(), part) == parts.end()) parts.push_back(part);
}

void RegisterGameplay(engine::World& world) {
  world.RegisterScene("Gameplay-Single", [](engine::World& w) { BuildGameplay(w, 1); });
  world.RegisterScene("Gameplay-Multi", [](engine::World& w) { BuildGameplay(w, 2); });
}

}  // namespace content
