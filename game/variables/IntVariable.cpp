#include "game/variables/IntVariable.h"

namespace Quillmoss::ScriptableVariables {

void IntVariable::EraseData() {
  ScriptableVariable::EraseData();
  value = 0;  // reset without notifying, file or no file
}

}  // namespace Quillmoss::ScriptableVariables
