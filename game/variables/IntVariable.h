#pragma once
// A persistent variable holding a signed 32-bit integer.
#include <cstdint>
#include <string>

#include "game/variables/ScriptableVariable.h"

namespace Quillmoss::ScriptableVariables {

class IntVariable final : public ScriptableVariable<std::int32_t> {
 public:
  static constexpr const char* kCreateMenuEntry = "Quillmoss/ Scriptable Variables/ Int Variable";
  IntVariable() { name = "New Int Variable"; }
  void EraseData() override;
};

}  // namespace Quillmoss::ScriptableVariables
