#include "engine/ui/CanvasGroup.h"

#include <typeinfo>

#include "engine/core/SceneObject.h"

namespace engine {

namespace {
template <class F>
void ForEachGroup(const SceneObject& object, F&& f) {
  for (const Transform* t = &object.transform; t; t = t->Parent()) {
    for (const auto& c : t->Object().Components()) {
      // The class is final: its exact type is a cheaper test than a cast.
      const Component& component = *c;
      if (&typeid(component) != &typeid(CanvasGroup) || !c->Enabled() || c->IsDestroyed()) continue;
      f(static_cast<const CanvasGroup&>(component));
    }
  }
}
}  // namespace

float EffectiveGroupAlpha(const SceneObject& object) {
  float alpha = 1.0f;
  ForEachGroup(object, [&](const CanvasGroup& g) { alpha *= g.alpha; });
  return alpha;
}

bool GroupsBlockRaycasts(const SceneObject& object) {
  bool blocks = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { blocks = blocks && g.blocksRaycasts; });
  return blocks;
}

bool GroupsAllowInteraction(const SceneObject& object) {
  bool allow = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { allow = allow && g.interactable; });
  return allow;
}

}  // namespace engine
