#pragma once
// A persistent variable holding an unsigned 32-bit integer.
#include <cstdint>
#include <string>

#include "game/variables/ScriptableVariable.h"

namespace Quillmoss::ScriptableVariables {

class UIntVariable final : public ScriptableVariable<std::uint32_t> {
 public:
  static constexpr const char* kCreateMenuEntry = "Quillmoss/ Scriptable Variables/ UInt Variable";
  UIntVariable() { name = "New UInt Variable"; }
  void EraseData() override;
};

}  // namespace Quillmoss::ScriptableVariables
