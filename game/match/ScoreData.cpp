#include "game/match/ScoreData.h"

#include <charconv>
#include <cmath>
#include <string_view>

using namespace engine;

void ScoreData::UpdateScore() {
  SceneObject* character = player.Get();
  if (!character || !score) return;
  // nearbyint rounds half to even under the default rounding mode.
  const double cell = std::nearbyint(static_cast<double>(character->transform.Position().z));
  constexpr double kMax = 4294967295.0;
  const std::uint32_t value = !(cell > 0.0) ? 0u : cell >= kMax ? 4294967295u : static_cast<std::uint32_t>(cell);
  score->SetValue(value);
  if (TextLabel* label = textMesh.Get()) {
    char digits[16];  // formatted on the stack: no allocation per frame
    const auto end = std::to_chars(digits, digits + sizeof digits, score->Value()).ptr;
    label->SetText(std::string_view(digits, static_cast<std::size_t>(end - digits)));
  }
}

void ScoreData::SetScaleText(Vec3 scale) {
  TextLabel* label = textMesh.Get();
  if (!label) return;
  // Set every frame; only a change marks the label's placement for recomputing.
  if (Transform& t = label->GetTransform(); t.LocalScale() != scale) t.SetLocalScale(scale);
}
