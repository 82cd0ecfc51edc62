#pragma once
// A floor of unit-cube cells on the playfield's ground layer (tops at y = 0.5)
// in a headless world, with its input and recorded sounds at hand: the ground
// the lanes' and the characters' tests stand things on.
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "game/world/Playfield.h"
#include "tests/support/ScopedJoin.h"
#include "tests/support/TestWorld.h"

namespace testing_support {

inline constexpr int kGroundLayer = Playfield::Layer::Cells;
inline constexpr int kObstacleLayer = Playfield::Layer::Obstacles;
inline constexpr int kPlayerLayer = Playfield::Layer::Characters;
inline constexpr float kRestHeight = 0.8f;  // a 0.6 box on cells whose tops are at 0.5

class FloorTest : public WorldTest {
 protected:
  engine::InputSystem& In() { return World().GetSubsystem<engine::InputSystem>(); }
  engine::AudioRecorder& Sounds() { return World().GetSubsystem<engine::AudioEngine>().recorder; }

  // Cells at x = xMin..xMax, z = zMin..zMax: by default the playfield and a
  // column beyond either edge, so that a refused hop is refused by the rule.
  void BuildFloor(int xMin = Playfield::kLeftBorderColumn - 1, int xMax = Playfield::kRightBorderColumn, int zMin = -3,
                  int zMax = 3) {
    for (int z = zMin; z <= zMax; ++z) {
      for (int x = xMin; x <= xMax; ++x) AddCell(engine::Vec3(static_cast<float>(x), 0.0f, static_cast<float>(z)));
    }
  }
  engine::BoxCollider& AddCell(engine::Vec3 at, int layer = kGroundLayer) {
    engine::SceneObject& cell = World().CreateObject("cell");
    cell.layer = layer;
    cell.transform.SetPosition(at);
    return cell.AddComponent<engine::BoxCollider>();
  }
  int Posts(const char* event) { return Sounds().Count(engine::AudioCall::Post, event); }
};

}  // namespace testing_support
