#include "content/Playground.h"

#include <string>

#include "engine/core/Core.h"

namespace content {

namespace {

constexpr int kLanes = 7;
constexpr int kCellsPerLane = 9;  // x from -4 to 4; the character starts on the middle cell

// Lane kinds of the playground, drawn from the seed so that each run is its own
// but a seeded run repeats.
const char* LaneKind(int lane) {
  if (lane == 0) return "Grass";  // the starting lane is always safe
  static constexpr const char* kKinds[] = {"Grass", "Road", "Grass", "Water"};
  return kKinds[engine::Random::Range(0, 4)];
}

void BuildLanes(engine::World& world) {
  auto& lanes = world.CreateObject("Lanes");
  for (int z = 0; z < kLanes; ++z) {
    auto& lane = world.CreateObject(std::string(LaneKind(z)) + " Lane " + std::to_string(z), &lanes.transform);
    lane.transform.SetLocalPosition({0.0f, 0.0f, static_cast<float>(z)});
    for (int x = -kCellsPerLane / 2; x <= kCellsPerLane / 2; ++x) {
      auto& cell = world.CreateObject("Cell", &lane.transform);
      cell.transform.SetLocalPosition({static_cast<float>(x), 0.0f, 0.0f});
    }
  }
}

void BuildPlayground(engine::World& world) {
  BuildLanes(world);
  auto& tree = world.CreateObject("Tree");
  tree.transform.SetPosition({2.0f, 0.5f, 0.0f});
  auto& player = world.CreateObject("Player");
  player.tag = "Player";
  player.transform.SetPosition({0.0f, 0.5f, 0.0f});
  auto& camera = world.CreateObject("Main Camera");
  camera.tag = "MainCamera";
  camera.transform.SetPosition({2.0f, 9.0f, -6.0f});
  world.CreateObject("Canvas");
}

}  // namespace

void RegisterPlayground(engine::World& world) { world.RegisterScene("Playground", BuildPlayground); }

}  // namespace content
