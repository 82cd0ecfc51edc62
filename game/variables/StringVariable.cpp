#include "game/variables/StringVariable.h"

namespace Quillmoss::ScriptableVariables {

void StringVariable::EraseData() {
  ScriptableVariable::EraseData();
  value.clear();  // reset without notifying, file or no file
}

}  // namespace Quillmoss::ScriptableVariables
