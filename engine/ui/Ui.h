#pragma once
// The screen-space UI: canvases, rectangles, images, rich-text labels,
// buttons, sliders, canvas groups, an aspect-ratio fitter, and the UI system
// that lays them out every frame and routes pointer events to them. Works
// headless; the window module draws UiSystem::DrawList().
#include "engine/ui/RatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiSystem.h"
