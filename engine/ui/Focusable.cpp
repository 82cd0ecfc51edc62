/*
 * Lists the component with the focus navigator from its creation until its destruction.
 */
#include "engine/ui/Focusable.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/FocusNavigator.h"

namespace engine {

void Focusable::OnCreate() { FocusNavigator::AddTarget(*this); }
void Focusable::OnDestroy() { FocusNavigator::RemoveTarget(*this); }

}  // namespace engine
