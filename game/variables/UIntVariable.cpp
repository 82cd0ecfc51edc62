#include "game/variables/UIntVariable.h"

namespace Quillmoss::ScriptableVariables {

void UIntVariable::EraseData() {
  ScriptableVariable::EraseData();
  value = 0u;  // reset without notifying, file or no file
}

}  // namespace Quillmoss::ScriptableVariables
