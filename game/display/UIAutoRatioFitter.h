#pragma once
// Makes a UI element take its parent rectangle's proportions: before the
// first frame and late in every frame it hands the parent's width-to-height
// ratio and the authored mode to the aspect-ratio fitter on its object.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/RatioFitter.h"
#include "engine/ui/RectTransform.h"

class UIAutoRatioFitter : public engine::Component {
 public:
  float aspectRatio = 1.0f;  // replaced by the parent's ratio
  engine::AspectMode aspectMode = engine::AspectMode::FitInParent;

 protected:
  void OnCreate() override;
  void BeforeFirstFrame() override;
  void LateUpdate() override;

 private:
  void Fit();

  engine::Ref<engine::RatioFitter> aspectRatioFitter;
  engine::Ref<engine::RectTransform> parentRectTransform;
};
