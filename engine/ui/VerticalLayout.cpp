/*
 * A cursor runs down from the parent's top edge, and each active child with a RectTransform is
 * hung by its top there.
 */
#include "engine/ui/VerticalLayout.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void VerticalLayout::Arrange() {
  float y = -padding;
  for (Transform* child : Object().transform.Children()) {
    SceneObject& o = child->Object();
    RectTransform* r = o.GetComponent<RectTransform>();
    if (!r || !o.ActiveSelf()) continue;
    r->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    r->pivot = {0.5f, 1.0f};
    r->anchoredPosition = {0.0f, y};
    r->sizeDelta.x = 0.0f;
    // With padding 10, spacing 5 and heights 30 and 20, the tops lie at -10 and -45.
    y -= r->sizeDelta.y + spacing;
  }
}

}  // namespace engine
