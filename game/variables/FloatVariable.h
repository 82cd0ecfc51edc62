#pragma once
// A persistent variable holding a 32-bit float.
#include <cstdint>
#include <string>

#include "game/variables/ScriptableVariable.h"

namespace Quillmoss::ScriptableVariables {

class FloatVariable final : public ScriptableVariable<float> {
 public:
  static constexpr const char* kCreateMenuEntry = "Quillmoss/ Scriptable Variables/ Float Variable";
  FloatVariable() { name = "New Float Variable"; }
  void EraseData() override;
};

}  // namespace Quillmoss::ScriptableVariables
