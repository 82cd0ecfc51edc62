#include "engine/ui/CanvasGroup.h"

#include "engine/core/SceneObject.h"

namespace engine {

namespace {
template <class F>
void ForEachGroup(const SceneObject& object, F&& f) {
  for (const Transform* t = &object.transform; t; t = t->Parent()) {
    for (const auto& c : t->Object().Components()) {
      if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->Enabled() && !g->IsDestroyed()) f(*g);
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
