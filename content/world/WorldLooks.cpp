#include "content/world/WorldLooks.h"

#include <glm/gtc/matrix_transform.hpp>

#include "content/world/WorldTuning.h"
#include "engine/render/MeshBuilder.h"

namespace content {

namespace {

using engine::Color;
using engine::MeshBuilder;
using engine::Vec3;

const Color kGrassLight{0.55f, 0.80f, 0.36f, 1.0f};
const Color kGrassDark{0.47f, 0.72f, 0.30f, 1.0f};
const Color kRoad{0.30f, 0.31f, 0.34f, 1.0f};
const Color kDash{0.90f, 0.89f, 0.84f, 1.0f};
const Color kWater{0.26f, 0.58f, 0.92f, 1.0f};
const Color kWaterDeep{0.22f, 0.52f, 0.88f, 1.0f};
const Color kRipple{0.55f, 0.78f, 0.98f, 1.0f};
// Deep water is far darker than the water that holds a character, so it reads on a small screen.
const Color kDeep{0.09f, 0.25f, 0.58f, 1.0f};
const Color kDeepCore{0.04f, 0.13f, 0.38f, 1.0f};
const Color kGravel{0.50f, 0.47f, 0.44f, 1.0f};
const Color kGravelEdge{0.34f, 0.31f, 0.29f, 1.0f};
const Color kSleeper{0.45f, 0.29f, 0.17f, 1.0f};
const Color kRail{0.72f, 0.73f, 0.78f, 1.0f};
const Color kTrunk{0.48f, 0.32f, 0.20f, 1.0f};
const Color kLeaves{0.24f, 0.56f, 0.24f, 1.0f};
const Color kLeavesLight{0.33f, 0.66f, 0.28f, 1.0f};
const Color kLeavesDark{0.18f, 0.46f, 0.22f, 1.0f};
const Color kBark{0.55f, 0.36f, 0.21f, 1.0f};
const Color kLogEnd{0.80f, 0.64f, 0.42f, 1.0f};
const Color kPad{0.28f, 0.62f, 0.30f, 1.0f};
const Color kFlower{0.96f, 0.66f, 0.82f, 1.0f};
const Color kPaint{1.0f, 0.0f, 0.0f, 1.0f};  // pure red: replaced by the material's paint
const Color kGlass{0.72f, 0.88f, 0.96f, 1.0f};
const Color kTyre{0.12f, 0.12f, 0.14f, 1.0f};
const Color kCargo{0.93f, 0.92f, 0.88f, 1.0f};
const Color kLight{1.0f, 0.93f, 0.60f, 1.0f};
const Color kLava{1.0f, 0.34f, 0.08f, 1.0f};
const Color kLavaCrust{0.78f, 0.16f, 0.05f, 1.0f};
const Color kLavaGlow{0.9f, 0.28f, 0.04f, 1.0f};
const Color kPaints[4] = {
    {0.86f, 0.20f, 0.18f, 1.0f}, {0.20f, 0.45f, 0.85f, 1.0f}, {0.96f, 0.76f, 0.16f, 1.0f}, {0.55f, 0.30f, 0.75f, 1.0f}};

std::shared_ptr<engine::Mesh> GrassCell(Color c, const char* name) {
  return MeshBuilder().Box({0, 0, 0}, Vec3(1.0f), c).Build(name);
}

std::shared_ptr<engine::Mesh> RoadCell() {
  return MeshBuilder()
      .Box({0, 0, 0}, Vec3(1.0f), kRoad)
      .Box({0, 0.505f, 0}, {0.45f, 0.01f, 0.1f}, kDash)  // a dash every cell: a dashed line across the lane
      .Build("RoadCell");
}

// The water's surface stands 0.15 below the bank; what floats on it reaches the bank's height.
std::shared_ptr<engine::Mesh> WaterCell(Color c, bool ripple, const char* name) {
  MeshBuilder b;
  b.Box({0, -0.075f, 0}, {1.0f, 0.85f, 1.0f}, c);
  if (ripple) b.Box({0.2f, 0.355f, -0.2f}, {0.3f, 0.01f, 0.06f}, kRipple);
  return b.Build(name);
}

// Deep water: the same surface, darker, with a darker hollow in its middle.
std::shared_ptr<engine::Mesh> DeepWaterCell() {
  return MeshBuilder()
      .QuadUp({0, 0.352f, 0}, {0.72f, 0.72f}, kDeepCore)
      .Box({0, -0.075f, 0}, {1.0f, 0.85f, 1.0f}, kDeep)
      .Build("DeepWaterCell");
}

// The ballast bed is narrower than the lane over a darker base: a groove parts
// each rail lane from the next, so two tracks side by side read as two. Highest
// first: what lies under is then covered before it would be shaded.
std::shared_ptr<engine::Mesh> RailsCell() {
  return MeshBuilder()
      .Box({0, 0.53f, -0.28f}, {1.0f, 0.06f, 0.07f}, kRail)
      .Box({0, 0.53f, 0.28f}, {1.0f, 0.06f, 0.07f}, kRail)
      .Box({0, 0.46f, 0}, {0.28f, 0.08f, 0.78f}, kSleeper)
      .Box({0, -0.04f, 0}, {1.0f, 0.92f, 0.8f}, kGravel)
      .Box({0, -0.06f, 0}, {1.0f, 0.88f, 1.0f}, kGravelEdge)
      .Build("RailsCell");
}

// Trees stand on their origin, placed 0.05 above the cell's top.
std::shared_ptr<engine::Mesh> SmallTree() {
  return MeshBuilder()
      .Box({0, 0.15f, 0}, {0.25f, 0.4f, 0.25f}, kTrunk)
      .Box({0, 0.6f, 0}, {0.75f, 0.55f, 0.75f}, kLeaves)
      .Box({0, 1.0f, 0}, {0.5f, 0.3f, 0.5f}, kLeavesLight)
      .Build("TreeSmall");
}

std::shared_ptr<engine::Mesh> TallTree() {
  return MeshBuilder()
      .Box({0, 0.2f, 0}, {0.25f, 0.5f, 0.25f}, kTrunk)
      .Box({0, 0.7f, 0}, {0.8f, 0.6f, 0.8f}, kLeavesDark)
      .Box({0, 1.2f, 0}, {0.6f, 0.5f, 0.6f}, kLeaves)
      .Box({0, 1.6f, 0}, {0.35f, 0.35f, 0.35f}, kLeavesLight)
      .Build("TreeTall");
}

std::shared_ptr<engine::Mesh> RoundTree() {
  return MeshBuilder()
      .Box({0, 0.12f, 0}, {0.22f, 0.35f, 0.22f}, kTrunk)
      .Prism({0, 0.28f, 0}, 0.42f, 0.55f, 6, kLeavesLight)
      .Pyramid({0, 0.83f, 0}, 0.42f, 0.35f, 6, kLeavesLight)
      .Build("TreeRound");
}

// Three cells wide, centred on its origin: a broad trunk under a wide, stepped crown.
std::shared_ptr<engine::Mesh> BigTree() {
  return MeshBuilder()
      .Box({0, 0.25f, 0}, {0.5f, 0.6f, 0.5f}, kTrunk)
      .Box({0, 0.8f, 0}, {2.8f, 0.6f, 0.9f}, kLeavesDark)
      .Box({0, 1.3f, 0}, {2.2f, 0.5f, 0.8f}, kLeaves)
      .Box({0, 1.75f, 0}, {1.2f, 0.4f, 0.6f}, kLeavesLight)
      .Build("Arbol1");
}

// Two cells long along its own z (the lane turns it across), its top at the bank's height.
std::shared_ptr<engine::Mesh> Log() {
  MeshBuilder b;
  b.SetTransform(glm::rotate(engine::Mat4(1.0f), engine::kPi / 2.0f, Vec3(1, 0, 0)));
  b.Prism({0, -0.9f, 0}, 0.28f, 1.8f, 7, kBark);
  b.Prism({0, -0.92f, 0}, 0.2f, 0.02f, 7, kLogEnd);
  b.Prism({0, 0.9f, 0}, 0.2f, 0.02f, 7, kLogEnd);
  return b.Build("Tronco");
}

// A broad lily pad floating on the surface, placed 0.44 below the lane.
std::shared_ptr<engine::Mesh> LilyPad() {
  return MeshBuilder()
      .Prism({0, 0.8f, 0}, 0.42f, 0.12f, 9, kPad)
      .Box({0.12f, 0.96f, 0.1f}, {0.12f, 0.08f, 0.12f}, kFlower)
      .Build("LilyPad");
}

// Vehicles face +x and sit on y 0 of their road (the cells' tops are at 0.5).
std::shared_ptr<engine::Mesh> Car() {
  MeshBuilder b;
  for (float x : {-0.5f, 0.5f}) {
    for (float z : {-0.36f, 0.36f}) b.Box({x, 0.64f, z}, {0.3f, 0.28f, 0.12f}, kTyre);
  }
  b.Box({0, 0.82f, 0}, {1.6f, 0.36f, 0.8f}, kPaint);
  b.Box({-0.1f, 1.14f, 0}, {0.9f, 0.28f, 0.72f}, kPaint);
  b.Box({-0.1f, 1.14f, 0}, {0.92f, 0.2f, 0.74f}, kGlass);  // windows all round
  b.Box({0.81f, 0.86f, 0.25f}, {0.02f, 0.1f, 0.14f}, kLight);
  b.Box({0.81f, 0.86f, -0.25f}, {0.02f, 0.1f, 0.14f}, kLight);
  return b.Build("Car");
}

std::shared_ptr<engine::Mesh> Truck() {
  MeshBuilder b;
  for (float x : {-0.9f, -0.3f, 0.85f}) {
    for (float z : {-0.38f, 0.38f}) b.Box({x, 0.66f, z}, {0.34f, 0.32f, 0.12f}, kTyre);
  }
  b.Box({0.85f, 1.0f, 0}, {0.7f, 0.7f, 0.82f}, kPaint);     // the cab
  b.Box({0.95f, 1.15f, 0}, {0.52f, 0.24f, 0.84f}, kGlass);  // side windows
  b.Box({1.21f, 1.15f, 0}, {0.02f, 0.24f, 0.66f}, kGlass);  // windscreen
  b.Box({-0.45f, 1.15f, 0}, {1.8f, 0.9f, 0.86f}, kCargo);   // the box
  b.Box({-0.45f, 0.72f, 0}, {1.8f, 0.06f, 0.88f}, kPaint);  // a stripe of paint
  b.Box({1.21f, 0.86f, 0.28f}, {0.02f, 0.1f, 0.14f}, kLight);
  b.Box({1.21f, 0.86f, -0.28f}, {0.02f, 0.1f, 0.14f}, kLight);
  return b.Build("Truck");
}

// A glowing strip across the whole lane width, reaching back from its origin (the front edge).
std::shared_ptr<engine::Mesh> LavaStrip() {
  const WorldTuning& t = kWorldTuning;
  const float width = static_cast<float>(t.laneWidth) + 2.0f;
  const float center = 0.5f;  // the cells span -16..17 around x 0.5
  MeshBuilder b;
  // The surface in cell-sized squares: its flow is worked out at their corners. They
  // come before the slab under them, whose top then fails the depth test unshaded.
  constexpr float kStep = 1.0f;
  for (float z = -kStep / 2.0f; z > -t.lavaDepth; z -= kStep) {
    for (float x = center - width / 2.0f + kStep / 2.0f; x < center + width / 2.0f; x += kStep) {
      b.QuadUp({x, t.lavaTopY + 0.005f, z}, {kStep, kStep}, kLava);
    }
  }
  b.Box({center, t.lavaTopY / 2.0f - 0.3f, -t.lavaDepth / 2.0f}, {width, t.lavaTopY + 0.6f, t.lavaDepth}, kLava);
  // Crusts and bright cracks, so the strip reads as molten rock rather than a flat slab.
  for (int i = 0; i < 9; ++i) {
    const float x = -14.0f + static_cast<float>(i) * 3.7f;
    const float z = -0.8f - static_cast<float>((i * 5) % 7);
    b.Box({x, t.lavaTopY + 0.01f, z}, {1.4f, 0.04f, 0.8f}, kLavaCrust);
  }
  b.Box({center, t.lavaTopY + 0.02f, -0.08f}, {width, 0.05f, 0.16f}, kLavaGlow);
  return b.Build("Lava");
}

// Spans the lane's cells (x -16.5 to 17.5 for 34 cells) just over the bank's
// top and the road's dashes. Over water it lies above the surface, where what
// floats reaches.
std::shared_ptr<engine::Mesh> LaneShadowSheet() {
  const float width = static_cast<float>(kWorldTuning.laneWidth);
  return MeshBuilder().QuadUp({0.5f, 0.52f, 0}, {width, 1.0f}, engine::Color::White()).Build("LaneShadowSheet");
}

WorldLooks MakeLooks() {
  WorldLooks l;
  l.world = engine::Material::Make("World");
  l.shadowCatcher = engine::Material::Make("LaneShadow");
  l.shadowCatcher->shadowCatcher = true;
  l.shadowCatcher->blend = engine::BlendMode::Transparent;
  l.laneShadowSheet = LaneShadowSheet();
  l.lavaGlow = engine::Material::Make("Lava");
  l.lavaGlow->unlit = true;
  l.lavaGlow->motion = engine::SurfaceMotion::Flow;
  l.waterSurface = engine::Material::Make("Water");
  l.waterSurface->motion = engine::SurfaceMotion::Shimmer;
  l.lavaGlow->SetColor(engine::Material::kEmissionColor, {0.35f, 0.08f, 0.0f, 1.0f});
  for (int i = 0; i < 4; ++i) {
    l.paints[i] = engine::Material::Make("VehiclePaint");
    l.paints[i]->SetColor(engine::Material::kRedChannelColor, kPaints[i]);
  }
  l.grass[0] = GrassCell(kGrassLight, "GrassCell");
  l.grass[1] = GrassCell(kGrassDark, "GrassCellDark");
  l.road = RoadCell();
  l.water[0] = WaterCell(kWater, false, "WaterCell");
  l.water[1] = WaterCell(kWaterDeep, true, "WaterCellRipple");
  l.deepWater = DeepWaterCell();
  l.rails = RailsCell();
  l.treeSmall = SmallTree();
  l.treeTall = TallTree();
  l.treeRound = RoundTree();
  l.bigTree = BigTree();
  l.log = Log();
  l.lilyPad = LilyPad();
  l.car = Car();
  l.truck = Truck();
  return l;
}

}  // namespace

const WorldLooks& GetWorldLooks() {
  static const WorldLooks looks = MakeLooks();
  return looks;
}

const std::shared_ptr<engine::Mesh>& LavaLook() {
  static const std::shared_ptr<engine::Mesh> lava = LavaStrip();
  return lava;
}

}  // namespace content
