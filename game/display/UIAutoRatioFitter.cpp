/*
 * Creation ensures a fitter, the first frame looks up that fitter and the parent's rectangle, and
 * each late update copies the ratio across before the layout pass applies it.
 */
#include "game/display/UIAutoRatioFitter.h"

#include "engine/core/SceneObject.h"

using namespace engine;

void UIAutoRatioFitter::OnCreate() {
  // The fitter this component drives comes with it.
  if (!Object().GetComponent<RatioFitter>()) Object().AddComponent<RatioFitter>();
}

void UIAutoRatioFitter::BeforeFirstFrame() {
  // Looked up only here: a later change of parent is not followed.
  if (Transform* parent = GetTransform().Parent()) parentRectTransform = parent->Object().GetComponent<RectTransform>();
  aspectRatioFitter = Object().GetComponent<RatioFitter>();
  Fit();
}

void UIAutoRatioFitter::LateUpdate() { Fit(); }

void UIAutoRatioFitter::Fit() {
  RectTransform* parent = parentRectTransform.Get();
  RatioFitter* fitter = aspectRatioFitter.Get();
  if (!parent || !fitter) return;
  const Vec2 size = parent->Size();
  if (size.y <= 0.0f) return;  // no ratio of a flat parent
  // A parent of 1600 by 800 gives 2.
  if (aspectRatio != size.x / size.y) aspectRatio = size.x / size.y;
  fitter->aspectMode = aspectMode;
  fitter->aspectRatio = aspectRatio;
}
