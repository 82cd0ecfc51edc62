#include "content/characters/CameraFraming.h"

#include <algorithm>
#include <cmath>

#include "content/characters/CharacterTuning.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"

namespace content {

namespace {

constexpr float kWantedWidthDegrees = 54.0f;  // across a narrow picture, before the limits below
constexpr float kMinFieldOfView = 40.0f;      // vertical, degrees
constexpr float kMaxFieldOfView = 55.0f;
// From a little to the right, looking a little left; less so on upright
// pictures, whose steeper look would show the lanes askew.
constexpr float kYawDegrees = -12.0f;
constexpr float kMinPitchDegrees = 44.0f;
constexpr float kMaxPitchDegrees = 65.0f;
// The world keeps the lanes up to 14 ahead of the leading character laid:
// the top of the picture stays within them.
constexpr float kMaxLanesAhead = 13.5f;
constexpr float kSkyMarginDegrees = 6.0f;

// Columns across the picture at the character's depth, and its height in the
// picture: wide views show more of the lane; upright ones keep the character
// in the lower third so the lanes ahead fill the picture.
float ColumnsAcross(float aspect) { return std::clamp(5.5f + 3.0f * aspect, 7.0f, 16.0f); }
constexpr float kMinColumns = 5.0f;
float CharacterHeight(float aspect) { return aspect < 1.0f ? 0.27f : 0.32f; }

}  // namespace

Framing Framing::For(float aspect) {
  using engine::kDegToRad;
  const float a = std::clamp(aspect, 0.2f, 5.0f);
  Framing f;
  f.fieldOfView = std::clamp(2.0f * std::atan(std::tan(0.5f * kWantedWidthDegrees * kDegToRad) / a) / kDegToRad,
                             kMinFieldOfView, kMaxFieldOfView);
  f.characterHeight = CharacterHeight(a);
  const float halfV = 0.5f * f.fieldOfView * kDegToRad;
  const float halfH = std::atan(std::tan(halfV) * a);
  const float below = (0.5f - f.characterHeight) * 2.0f * std::tan(halfV);  // the ray to it, below the middle
  // Steepen the look, and then come closer, until the top of the picture falls on the lanes ahead.
  float pitch = 0.0f, depth = 0.0f, height = 0.0f, back = 0.0f;
  for (float columns = ColumnsAcross(a); columns >= kMinColumns; columns -= 0.25f) {
    depth = columns / (2.0f * std::tan(halfH));  // the character's distance along the view
    for (pitch = std::max(kMinPitchDegrees, f.fieldOfView * 0.5f + kSkyMarginDegrees) * kDegToRad;;
         pitch += kDegToRad) {
      height = depth * (below * std::cos(pitch) + std::sin(pitch));
      back = depth * (std::cos(pitch) - below * std::sin(pitch));
      f.lanesAhead = (height + kBodySize * 0.5f) / std::tan(pitch - halfV) - back;
      if (f.lanesAhead <= kMaxLanesAhead || pitch >= kMaxPitchDegrees * kDegToRad) break;
    }
    if (f.lanesAhead <= kMaxLanesAhead) break;
  }
  const float yaw = kYawDegrees * std::clamp(a, 0.5f, 1.0f) * kDegToRad;
  const engine::Vec3 forward(std::sin(yaw) * std::cos(pitch), -std::sin(pitch), std::cos(yaw) * std::cos(pitch));
  f.rotation = engine::LookRotation(forward);
  f.followOffset = -(f.rotation * engine::Vec3(0.0f, -below, 1.0f)) * depth;
  return f;
}

void CameraFraming::LateUpdate() {
  const engine::Camera* c = camera.Get();
  auto* virtualCamera = Object().GetComponent<engine::VirtualCamera>();
  if (!c || !virtualCamera) return;
  const engine::ScreenState& screen = GetWorld().screen;
  const float aspect = c->Aspect(screen.width, screen.height);
  if (aspect == aspect_) return;
  aspect_ = aspect;
  const Framing f = Framing::For(aspect);
  virtualCamera->followOffset = f.followOffset;
  virtualCamera->fieldOfView = f.fieldOfView;
  GetTransform().SetRotation(f.rotation);
}

}  // namespace content
