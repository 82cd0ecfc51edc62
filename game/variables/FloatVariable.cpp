#include "game/variables/FloatVariable.h"

namespace Quillmoss::ScriptableVariables {

void FloatVariable::EraseData() {
  ScriptableVariable::EraseData();
  value = 0.0f;  // reset without notifying, file or no file
}

}  // namespace Quillmoss::ScriptableVariables
