/*
 * Gives a graphic's object a RectTransform on creation, but only if it lacks one, and clamps an
 * image's fill amount.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::GetRectTransform() const { return Object().GetComponent<RectTransform>(); }

void Graphic::OnCreate() {
  if (!Object().GetComponent<RectTransform>()) Object().AddComponent<RectTransform>();
}

void Image::SetFillAmount(float amount) { fillAmount_ = Clamp01(amount); }

}  // namespace engine
