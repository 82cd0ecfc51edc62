#include "content/characters/CameraShake.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace content {

void CameraShake::Shake() {
  if (!Enabled()) base_ = GetTransform().Position();
  elapsed_ = 0.0f;
  SetEnabled(true);
}

void CameraShake::LateUpdate() {
  elapsed_ += engine::Time::UnscaledDeltaTime();
  if (elapsed_ >= kShakeSeconds) {
    GetTransform().SetPosition(base_);
    SetEnabled(false);
    return;
  }
  // Two wobbles of unrelated rates, fading out: no random draw, the same shake each time.
  const float fade = 1.0f - elapsed_ / kShakeSeconds;
  const float a = kShakeAmplitude * fade * fade;
  const engine::Vec3 right = GetTransform().Right(), up = GetTransform().Up();
  GetTransform().SetPosition(base_ + right * (a * std::sin(elapsed_ * 71.0f)) +
                             up * (a * 0.7f * std::sin(elapsed_ * 53.0f + 1.3f)));
}

}  // namespace content
