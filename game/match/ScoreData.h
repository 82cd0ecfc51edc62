#pragma once
// One player's entry on the live score board: the score variable, the
// character whose forward position is the score, and the label showing it.
#include <cstdint>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/TextLabel.h"
#include "game/variables/UIntVariable.h"

class ScoreData {
 public:
  Quillmoss::ScriptableVariables::UIntVariable* score = nullptr;  // an asset, owned by content
  engine::Ref<engine::SceneObject> player;                        // the character
  engine::Ref<engine::TextLabel> textMesh;

  std::uint32_t Score() const { return score ? score->Value() : 0u; }
  // Writes the character's forward cell (rounded, halves to even, never below
  // 0) into the variable and the label. A destroyed character leaves both as
  // they were.
  void UpdateScore();
  void SetScaleText(engine::Vec3 scale);
};
