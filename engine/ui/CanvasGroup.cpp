#include "engine/ui/CanvasGroup.h"

#include <typeinfo>

#include "engine/core/SceneObject.h"

namespace engine {

namespace {
// Calls `f` on every enabled group from the object up, while it returns true.
template <class F>
void ForEachGroup(const SceneObject& object, F&& f) {
  for (const Transform* t = &object.transform; t; t = t->Parent()) {
    for (const auto& c : t->Object().Components()) {
      // The class is final: its exact type is a cheaper test than a cast.
      const Component& component = *c;
      if (&typeid(component) != &typeid(CanvasGroup) || !c->Enabled() || c->IsDestroyed()) continue;
      if (!f(static_cast<const CanvasGroup&>(component))) return;
    }
  }
}
}  // namespace

float EffectiveGroupAlpha(const SceneObject& object) {
  float alpha = 1.0f;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    alpha *= g.alpha;
    return true;
  });
  return alpha;
}

// The first group that says no settles it: the walk up stops there.
bool GroupsBlockRaycasts(const SceneObject& object) {
  bool blocks = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { return blocks = g.blocksRaycasts; });
  return blocks;
}

bool GroupsAllowInteraction(const SceneObject& object) {
  bool allow = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { return allow = g.interactable; });
  return allow;
}

}  // namespace engine
