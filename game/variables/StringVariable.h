/*
 * Narrows the string instantiation of ScriptableVariable to a concrete asset with its own erase.
 */
#pragma once
// A persistent variable holding a text.
#include <cstdint>
#include <string>

#include "game/variables/ScriptableVariable.h"

namespace Quillmoss::ScriptableVariables {

class StringVariable final : public ScriptableVariable<std::string> {
 public:
  static constexpr const char* kCreateMenuEntry = "Quillmoss/ Scriptable Variables/ String Variable";
  // The name decides the save path, so instances keeping this default and the same extension share
  // one file.
  StringVariable() { name = "New String Variable"; }
  void EraseData() override;
};

}  // namespace Quillmoss::ScriptableVariables
