#pragma once
// Frames a player's character in its camera's picture: looking down on it
// from behind and a little to the side, with the character low in the
// picture and the lanes ahead filling the rest. The framing follows the
// picture's shape: a landscape window shows a dozen columns, a half of a
// split screen or a phone held upright fewer, with a steeper look so that the
// top of the picture still falls on the lanes laid ahead, never on the sky.
//
// It sits on a virtual camera's object and sets that camera's offset, turn
// and field of view late in each frame, before the camera brains apply them,
// whenever the real camera's shape changed (a resized window, a split
// viewport widening to the whole screen).
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
}

namespace content {

struct Framing {
  engine::Vec3 followOffset{0.0f};  // camera minus character, in world axes
  engine::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float fieldOfView = 60.0f;     // vertical, degrees
  float characterHeight = 0.0f;  // where the character shows, 0 (bottom) to 1 (top)
  float lanesAhead = 0.0f;       // how far ahead of the character the top of the picture reaches the ground

  // The framing for a picture of width / height `aspect`.
  static Framing For(float aspect);
};

class CameraFraming final : public engine::Component {
 public:
  engine::Ref<engine::Camera> camera;  // the real camera whose shape is followed

 protected:
  void LateUpdate() override;

 private:
  float aspect_ = -1.0f;  // the shape the virtual camera was last framed for
};

}  // namespace content
