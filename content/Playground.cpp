#include "content/Playground.h"

#include <algorithm>
#include <memory>
#include <string>

#include "content/audio/GameAudio.h"
#include "content/characters/Character.h"
#include "content/world/LayerMatrix.h"
#include "engine/audio/Audio.h"
#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/world/Playfield.h"

namespace content {

namespace {

using engine::Color;
using engine::Vec3;

constexpr int kFirstLane = -3;  // grass behind the start, so the ground fills the view
constexpr int kLastLane = 6;
constexpr int kFirstColumn = Playfield::kFirstColumn;  // the character starts on column 0
constexpr int kLastColumn = Playfield::kLastColumn;
constexpr int kGroundLayer = Playfield::Layer::Cells;
constexpr int kObstacleLayer = Playfield::Layer::Obstacles;

const Color kGrassLight{0.55f, 0.80f, 0.36f, 1.0f};
const Color kGrassDark{0.47f, 0.72f, 0.30f, 1.0f};
const Color kRoad{0.30f, 0.31f, 0.34f, 1.0f};
const Color kDash{0.90f, 0.89f, 0.84f, 1.0f};
const Color kTrunk{0.48f, 0.32f, 0.20f, 1.0f};
const Color kLeaves{0.24f, 0.56f, 0.24f, 1.0f};

// The meshes and the material of one playground, made once when it is built.
struct Looks {
  std::shared_ptr<engine::Mesh> grass[2], road, tree;
  std::shared_ptr<engine::Material> material = engine::Material::Make("Playground");
};

Looks MakeLooks() {
  Looks l;
  l.grass[0] = engine::MeshBuilder().Box({0, 0, 0}, Vec3(1.0f), kGrassLight).Build("GrassCell");
  l.grass[1] = engine::MeshBuilder().Box({0, 0, 0}, Vec3(1.0f), kGrassDark).Build("GrassCellDark");
  l.road = engine::MeshBuilder()
               .Box({0, -0.02f, 0}, {1.0f, 0.96f, 1.0f}, kRoad)
               .Box({0, 0.47f, 0}, {0.4f, 0.02f, 0.08f}, kDash)
               .Build("RoadCell");
  l.tree = engine::MeshBuilder()
               .Box({0, 0.25f, 0}, {0.3f, 0.5f, 0.3f}, kTrunk)
               .Box({0, 0.75f, 0}, {0.8f, 0.5f, 0.8f}, kLeaves)
               .Box({0, 1.15f, 0}, {0.55f, 0.3f, 0.55f}, kLeaves)
               .Build("Tree");
  return l;
}

void AddLook(engine::SceneObject& o, const std::shared_ptr<engine::Mesh>& mesh, const Looks& looks) {
  o.AddComponent<engine::MeshHolder>(mesh);
  o.AddComponent<engine::MeshRenderer>(looks.material);
}

// Lane kinds are drawn from the seed: each run is its own, a seeded run repeats.
void BuildLanes(engine::World& world, const Looks& looks) {
  auto& lanes = world.CreateObject("Lanes");
  for (int z = kFirstLane; z <= kLastLane; ++z) {
    const bool road = z > 0 && engine::Random::Range(0, 3) == 0;  // the start and the lanes behind are grass
    auto& lane = world.CreateObject((road ? "Road " : "Grass ") + std::to_string(z), &lanes.transform);
    lane.transform.SetLocalPosition({0.0f, 0.0f, static_cast<float>(z)});
    for (int x = kFirstColumn; x <= kLastColumn; ++x) {
      auto& cell = world.CreateObject("Cell", &lane.transform);
      cell.layer = kGroundLayer;
      cell.transform.SetLocalPosition({static_cast<float>(x), 0.0f, 0.0f});
      AddLook(cell, road ? looks.road : looks.grass[(x + z) & 1], looks);
      cell.AddComponent<engine::BoxCollider>();
    }
  }
}

void BuildTree(engine::World& world, const Looks& looks) {
  auto& tree = world.CreateObject("Tree");
  tree.layer = kObstacleLayer;
  tree.transform.SetPosition({2.0f, 0.5f, 0.0f});  // standing on the cell right of the start
  AddLook(tree, looks.tree, looks);
  tree.AddComponent<engine::BoxCollider>(engine::BoxColliderDef{.center = {0, 0.5f, 0}, .size = {0.8f, 1.0f, 0.8f}});
}

void BuildCamera(engine::World& world, engine::SceneObject& player) {
  auto& camera = world.CreateObject("Main Camera");
  camera.tag = "MainCamera";
  camera.AddComponent<engine::Camera>();
  camera.AddComponent<engine::CameraBrain>();
  camera.AddComponent<engine::AudioListener>();
  auto& follow = world.CreateObject("Follow Camera");
  // Down on the character from behind and a little to the side.
  follow.transform.SetRotation(engine::LookRotation(glm::normalize(Vec3(-0.9f, -6.8f, 6.8f))));
  auto& virtualCamera = follow.AddComponent<engine::VirtualCamera>();
  virtualCamera.follow = player;
  virtualCamera.followOffset = {0.9f, 6.5f, -4.8f};  // looking two lanes ahead of the character
  auto& sun = world.CreateObject("Sun");
  sun.transform.SetRotation(engine::LookRotation(engine::DirectionalLight::DefaultDirection()));
  sun.AddComponent<engine::DirectionalLight>();
}

// The label spans the top of the screen below any notch, wrapping if it is too
// narrow. Matching the width keeps its letters the same share of any screen's width.
void BuildLabel(engine::World& world) {
  auto& canvasObject = world.CreateObject("Canvas");
  auto& canvas = canvasObject.AddComponent<engine::Canvas>();
  canvas.referenceResolution = {1280, 720};
  canvas.matchWidthOrHeight = 0.0f;
  const engine::ScreenState& screen = world.screen;
  const float notch = std::max(0.0f, static_cast<float>(screen.height) - (screen.safeArea.y + screen.safeArea.height));
  auto& label = world.CreateObject("Label", &canvasObject.transform);
  auto& rect = label.AddComponent<engine::RectTransform>();
  rect.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
  rect.pivot = {0.5f, 1.0f};
  rect.anchoredPosition = {0.0f, -24.0f - notch / canvas.ScaleFactor()};
  rect.sizeDelta = {-80.0f, 120.0f};  // 40 units clear of either side; room for two lines
  auto& text = label.AddComponent<engine::TextLabel>();
  text.fontSize = 40.0f;
  text.alignment = engine::TextAlignment::Top;
  text.color = Color::White();
  text.SetText("<b>Playground</b>: hop with W A S D or a gamepad");
}

void BuildPlayground(engine::World& world) {
  engine::AudioEngine::Current().LoadBank(Sounds().bank);
  ApplyLayerMatrix();
  const Looks looks = MakeLooks();
  BuildLanes(world, looks);
  BuildTree(world, looks);
  auto& player = BuildCharacter(world, {});
  BuildCamera(world, player);
  BuildLabel(world);
}

}  // namespace

void RegisterPlayground(engine::World& world) { world.RegisterScene("Playground", BuildPlayground); }

}  // namespace content
