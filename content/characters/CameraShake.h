#pragma once
// A short shake of a player's view, on real time so that it plays while the
// game stands still (the end of a match). It sits on the player's virtual
// camera and moves that camera's object around where it stood, once the
// camera no longer follows anyone (its character is gone): a shake is for a
// death. Switched off between shakes, so it costs no frame.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace content {

inline constexpr float kShakeSeconds = 0.3f;
inline constexpr float kShakeAmplitude = 0.18f;  // world units at the start, easing out to 0

class CameraShake final : public engine::Component {
 public:
  // Starts a shake (or starts it again) from where the camera stands now.
  void Shake();
  bool Shaking() const { return Enabled(); }

 protected:
  void LateUpdate() override;

 private:
  engine::Vec3 base_{0.0f};
  float elapsed_ = 0.0f;
};

}  // namespace content
