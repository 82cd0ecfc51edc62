/*
 * Sets up what a player sees: a real camera drawing into a part of the screen, a separate follow
 * object carrying the virtual camera, its framing and its shake, and a vignette volume hung under
 * the character. BuildPlayerView wires these in one pass, with the screen part worked out by
 * PlayerViewport. One player's pieces meet through the view layer, so the layer given to the
 * follow object and to the volume must agree with the masks on the camera.
 */
#include "content/characters/PlayerCamera.h"

#include <memory>
#include <string>

#include "content/characters/CameraFraming.h"
#include "content/characters/CameraShake.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsQuery.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/PostProcess.h"
#include "engine/render/RenderSystem.h"

namespace content {

namespace {

const engine::Vec3 kFollowDamping{0.35f, 0.25f, 0.3f};  // seconds: smooth, yet a hop is followed at once
const engine::Color kBackground{0.40f, 0.66f, 0.86f, 1.0f};
// Between the halves, and over a half whose player is out until the other view has widened over it.
const engine::Color kUncovered{0.18f, 0.27f, 0.38f, 1.0f};
constexpr float kVignetteSmoothness = 0.45f;

// Clears a single bit, so the playfield's layers stay in the mask: player 0's leaves out layer 14,
// player 1's leaves out layer 13.
std::uint32_t OwnViewMask(int player) {
  const int other = kViewLayers[player == 0 ? 1 : 0];
  return ~engine::LayerBit(other);
}

void AddVignette(engine::World& world, engine::SceneObject& character, int player) {
  auto& volumeObject = world.CreateObject("Vignette", &character.transform);
  volumeObject.layer = kViewLayers[player];
  auto& volume = volumeObject.AddComponent<engine::PostProcessVolume>();
  auto profile = std::make_shared<engine::PostProcessProfile>("PlayerVignette");
  profile->vignette = engine::Vignette{.active = true, .intensity = 0.0f, .smoothness = kVignetteSmoothness};
  volume.SetProfile(std::move(profile));  // its own: darkening one player's view leaves the other's
}

}  // namespace

engine::Rect PlayerViewport(int player, int players, bool upright) {
  if (players <= 1) return {0.0f, 0.0f, 1.0f, 1.0f};
  constexpr float half = 0.5f - kSplitGap;
  if (upright) return {0.0f, player == 0 ? 1.0f - half : 0.0f, 1.0f, half};
  return {player == 0 ? 0.0f : 1.0f - half, 0.0f, half, 1.0f};
}

engine::SceneObject& BuildPlayerView(engine::World& world, engine::SceneObject& character, int player, int players) {
  const std::string number = std::to_string(player + 1);
  auto& cameraObject = world.CreateObject("Camera " + number);
  if (player == 0) cameraObject.tag = "MainCamera";
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  const engine::ScreenState& screen = world.screen;
  // Chosen from the screen's shape at build time; a square screen counts as landscape.
  camera.rect = PlayerViewport(player, players, screen.height > screen.width);
  camera.backgroundColor = kBackground;
  engine::RenderSystem::Of(world).uncoveredColor = kUncovered;
  camera.depth = static_cast<float>(player);
  camera.cullingMask = OwnViewMask(player);
  camera.volumeMask = OwnViewMask(player);
  camera.seeThroughMask = engine::LayerBit(Playfield::Layer::Obstacles) | engine::LayerBit(Playfield::Layer::Vehicles);
  cameraObject.AddComponent<engine::CameraBrain>();
  cameraObject.AddComponent<engine::AudioListener>();

  auto& follow = world.CreateObject("Follow Camera " + number);
  follow.layer = kViewLayers[player];
  auto& virtualCamera = follow.AddComponent<engine::VirtualCamera>();
  virtualCamera.follow = character;
  virtualCamera.damping = kFollowDamping;
  follow.AddComponent<CameraFraming>().camera = camera;
  // AddDeathShows reaches this shake through the virtual camera that follows the character, so
  // both must stand on the same object.
  follow.AddComponent<CameraShake>().SetEnabled(false);  // until its character dies
  AddVignette(world, character, player);
  return cameraObject;
}

}  // namespace content
